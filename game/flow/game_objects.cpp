// init_game_objects: one translation unit, so that the objects are built in
// the order they are defined here.
#include "game/flow/game_objects.h"

#include "game/booth/booth_terminal.h"
#include "game/pad/pad.h"
#include "game/universe/universe.h"
#include "space/world/space_world.h"

IFF_FILE gameflow_reader;
IFF_FILE scene_reader;
IFF_FILE isets_reader;
BOOTH_TERMINAL booth_terminal;
PAD global_pad;
SPACE_WORLD space_world;
IFF_FILE universe_reader;

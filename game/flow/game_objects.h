// The game's static objects, built before the program's main function in
// this order (init_game_objects): the GAMEFLOW.IFF reader, the SETS.IFF scene
// reader, the ISETS.IFF archive reader, the booth terminal, the pad of the
// message boxes and the area map, the space world and the universe reader.
#pragma once

#include "engine/data/iff_file.h"

extern IFF_FILE gameflow_reader;
extern IFF_FILE scene_reader;
extern IFF_FILE isets_reader;

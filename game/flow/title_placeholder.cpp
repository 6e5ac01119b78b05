// Placeholder of the title screen until it is built: the call is logged and
// a new game starts.
#include "engine/core/directories.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/settings.h"
#include "game/flow/title.h"

int32_t do_load_scr() {
  ves::placeholder_call("do_load_scr");
  change_dir(game_settings.cd_path.c_str());
  return TITLE_NEW_GAME;
}

/*
 * Turns a script number and slot into a mission file and an index in it, then opens that file with
 * form BOOT entered, where find_mission_chunk searches.
 */
#include "game/script/mission_file.h"

#include <string>

#include "engine/core/directories.h"
#include "engine/core/fatal_error.h"
#include "engine/core/settings.h"
#include "engine/data/iff_file.h"
#include "game/script/mission_script.h"

namespace {

constexpr IFF_ID ID_BOOT = ves::make_id("BOOT");

}  // namespace

const char* const mission_file_table[MISSION_FILE_COUNT] = {
    "missionm.iff", "missionr.iff", "mission0.iff", "mission1.iff", "mission2.iff", "mission3.iff",
    "mission4.iff", "mission5.iff", "mission6.iff", "mission7.iff", "mission8.iff", "mission9.iff",
};

// Script 115 of slot 2 is 43 past the first 72, so it is in entry 2 + 43 / 40 = 3, mission1.iff,
// at index 3. From 472 on the entry is 12 or more, past the table; get_mission_text checks that
// before opening.
MISSION_SCRIPT_PLACE mission_script_place(int32_t n, int32_t slot) {
  if (slot < 2) return {0, n};
  if (n < RANDOM_MISSION_SCRIPTS) return {1, n};
  return {2 + (n - RANDOM_MISSION_SCRIPTS) / BOARD_SCRIPTS_PER_FILE, (n - RANDOM_MISSION_SCRIPTS) % BOARD_SCRIPTS_PER_FILE};
}

void open_mission_file(IFF_FILE* f, int32_t file) {
  // The mission files live in the install directory, whichever is current.
  const std::string before = get_current_dir();
  change_dir(game_settings.install_path.c_str());
  f->iff_open_read(mission_file_table[file]);
  change_dir(before.c_str());
  if (!f->iff_find_form(ID_BOOT, 0)) fatal_error("SCRIPT IFF - form %s", iff_id_text(ID_BOOT).text);
}

void find_mission_chunk(IFF_FILE* f, uint32_t id) {
  if (!f->iff_find_chunk(id, 0)) fatal_error("SCRIPT IFF - chunk %s", iff_id_text(id).text);
}

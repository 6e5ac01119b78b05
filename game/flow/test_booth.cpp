/*
 * Finds a booth entry by its name in a small table and runs it on the shared booth object, with
 * the current directory and audio saved before and put back after.
 */
#include "game/flow/test_booth.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/directories.h"
#include "engine/core/settings.h"
#include "engine/sound/audio.h"
#include "engine/sound/sound.h"
#include "game/booth/booth_entries.h"

namespace {

constexpr int TEST_AUDIO_VOICES = 8;  // as a pass opens audio

struct TEST_ENTRY {
  const char* m_Name;
  void (*m_Run)(BOOTH_TERMINAL* booth);
};

constexpr TEST_ENTRY TEST_ENTRIES[] = {
    {"main", booth_main},
    {"commodities", booth_commodities},
    {"repair", booth_repair},
    {"equipment", booth_equipment},
};

}  // namespace

void run_test_booth(const char* entry) {
  const std::string dir = get_current_dir();
  // One open output is enough to count audio as open; it is then neither opened nor closed here.
  const bool audio_was_open = digital_output_open() || midi_output_open();
  change_dir(game_settings.install_path.c_str());
  if (!audio_was_open) audio_open(game_settings.install_path.c_str(), 1, TEST_AUDIO_VOICES, 0);
  for (const TEST_ENTRY& e : TEST_ENTRIES) {
    // An unknown name matches no row, so just the setup and its undoing happen.
    if (std::strcmp(e.m_Name, entry) != 0) continue;
    e.m_Run(&booth_terminal);
    std::printf("booth %s\n", entry);
    std::fflush(stdout);
  }
  change_dir(dir.c_str());
  if (!audio_was_open) audio_close();
}

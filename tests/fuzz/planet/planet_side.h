// The planet side for the fuzz targets that run game code on a fuzzed file:
// the headless display, the heaps, an install directory and a CD directory
// that mirror the demo's (a link to each of its files, so that a target
// writes its own file in place of one), GAMEFLOW.IFF's resources, a new
// game's state and the sound (on the headless null output). Scripts run with the opcode table of the game but for the
// screens that wait for the player: the booths (and, unless a target keeps
// them, the movies and the choice scenes) only take their operands. After
// each input what a caught fatal exit left (open readers, the scene) is put
// away and the heaps are held against those before it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/directories.h"
#include "engine/core/disc_prompt.h"
#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/program.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "engine/sound/sound.h"
#include "game/flow/game_objects.h"
#include "game/flow/game_thread.h"
#include "game/flow/take_off.h"
#include "game/pad/pad_map.h"
#include "game/flow/planet_screen.h"
#include "game/scenes/scenes.h"
#include "game/script/script_interpreter.h"
#include "game/script/script_ops.h"
#include "game/state/game_state.h"
#include "tests/fuzz/fuzz_heaps.h"
#include "tools/common/scratch_dir.h"

namespace ves::fuzz {

// A scratch directory holding a link to every entry of another directory
// but those named.
class MirrorDir {
 public:
  MirrorDir(const std::string& of, std::initializer_list<const char*> leave_out) : m_Dir(false) {
    for (const auto& e : std::filesystem::directory_iterator(of)) {
      const std::string name = e.path().filename().string();
      bool left = false;
      for (const char* l : leave_out) left = left || name == l;
      if (!left) std::filesystem::create_symlink(e.path(), m_Dir.file(name));
    }
  }
  const std::string& path() const { return m_Dir.path(); }
  // The file in place of the link of that name, if any.
  void write(const std::string& name, const uint8_t* data, size_t size) const {
    std::filesystem::remove(m_Dir.file(name));
    m_Dir.write(name, tools::Bytes(data, data + size));
  }

 private:
  tools::ScratchDir m_Dir;
};

// The tokens of the screens that wait for the player.
constexpr uint16_t TOKEN_MOVIE = 0x0001, TOKEN_CHOICE = 0x0004;
constexpr uint16_t BOOTH_TOKENS[] = {0x0014, 0x001D, 0x001E, 0x001F};

inline int32_t takes_nothing(SCRIPT_CURSOR&) { return 0; }
inline int32_t takes_movie_operands(SCRIPT_CURSOR& c) {
  c.next_word();
  c.next_word();
  return 0;
}
inline int32_t takes_choice_operand(SCRIPT_CURSOR& c) {
  c.next_word();
  return 0;
}

// The game's opcode table with the screens that wait replaced; the handlers
// given for a token stand in for the game's.
struct HANDLER_FOR {
  uint16_t m_Token;
  SCRIPT_HANDLER m_Handler;
};
inline void use_fuzz_opcodes(std::initializer_list<HANDLER_FOR> own) {
  static SCRIPT_OPCODE table[SCRIPT_OPCODE_COUNT + 1];
  for (int32_t i = 0; i <= SCRIPT_OPCODE_COUNT; ++i) {
    table[i] = script_opcode_table[i];
    const uint32_t t = table[i].m_Token;
    if (t == TOKEN_MOVIE) table[i].m_Handler = takes_movie_operands;
    if (t == TOKEN_CHOICE) table[i].m_Handler = takes_choice_operand;
    for (uint16_t b : BOOTH_TOKENS)
      if (t == b) table[i].m_Handler = takes_nothing;
    for (const HANDLER_FOR& h : own)
      if (t == h.m_Token) table[i].m_Handler = h.m_Handler;
  }
  script_opcodes = table;
}

struct PLANET_SIDE {
  std::unique_ptr<MirrorDir> m_pInstall;
  std::unique_ptr<MirrorDir> m_pCd;
  std::set<const void*> m_Before;  // heap blocks in use between inputs
};

// Once, from LLVMFuzzerInitialize. The CD mirror leaves the movies out: a
// movie a list names is then not found and plays nothing.
inline PLANET_SIDE& start_planet_side() {
  static PLANET_SIDE side = [] {
    setenv("VESSARION_HEADLESS", "1", 1);
    start_engine_reads();
    if (start_display() != 0) std::abort();
    const std::string demo = VES_DEMO_DIR;
    PLANET_SIDE s{std::make_unique<MirrorDir>(demo + "/install", std::initializer_list<const char*>{}),
                  std::make_unique<MirrorDir>(demo + "/disc1", std::initializer_list<const char*>{"movies"}), {}};
    game_settings.install_path = s.m_pInstall->path();
    game_settings.cd_path = s.m_pCd->path();
    alloc_screen_buffers();
    load_gameflow_resources();
    init_new_game();
    current_disc = 1;
    // Sound open, so that scenes play their samples (on the null output).
    audio_startup();
    audio_open(nullptr, 0, AMBIENT_CHANNEL_COUNT, 0);
    // The disc prompt does not wait for a disc: the program is ending.
    quit_flag.store(1);
    use_fuzz_opcodes({});
    // The take-off's message boxes wait for the player: answered at once as
    // their exit ring answers.
    set_take_off_doubles(nullptr, [](PAD*, int32_t, int32_t) { return int32_t{0}; });
    // So does the area map: it takes the current place at once.
    set_pad_map_double([](PAD*, int32_t, int32_t place) { return place; });
    // The game's messages go on by the thousand: not to the terminal.
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
    s.m_Before = heap_blocks_in_use();
    return s;
  }();
  return side;
}

// After each input: the readers a fatal exit left open are closed, the
// scene is freed, and every other block taken since is a leak, or after a
// refusal given back.
inline void end_input(PLANET_SIDE& side, bool refused) {
  for (IFF_FILE* f : {&gameflow_reader, &scene_reader, &isets_reader}) {
    f->iff_close();
    f->iff_close_archive();
  }
  free_scene();
  free_scene_sound_bank();
  clear_placeholder_calls();
  clear_keys();
  settle_heaps(side.m_Before, refused);
  change_dir(game_settings.cd_path.c_str());
}

// One input played: play runs, a named fatal exit it ends in is caught as a
// refusal, and what it left is put away.
template <typename PLAY>
void play_input(PLANET_SIDE& side, PLAY&& play) {
  bool refused = false;
  try {
    play();
  } catch (const FATAL_EXIT&) {
    refused = true;
  }
  end_input(side, refused);
}

}  // namespace ves::fuzz

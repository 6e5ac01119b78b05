// Helpers of the game state tests: an install directory with GAMEFLOW.IFF
// and the ten slot files, the saved records' bytes, and states filled from
// the seeded generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/scratch_dir.h"
#include "tools/writers/game/save_writer.h"
#include "tools/writers/game/start_state_writer.h"

namespace ves::test {

// GAMEFLOW.IFF with a form of the type holding BITS and VARS of the start
// state (each left out when its flag is false).
tools::Bytes gameflow_file(const tools::StartState& start, bool bits = true, bool vars = true,
                           const char* form = "INIT");

// The demo's start: location 3, scene 1, flag 19, gamevar 20 at -1.
tools::StartState test_start();

// A scratch install directory (with a "disc" directory as the CD path) made
// the game's install path, with the engine heaps built for the file object;
// GAMEFLOW.IFF holds test_start() and the ten slots hold its new game as
// "EMPTY".
class INSTALL {
 public:
  INSTALL();
  ~INSTALL();
  const std::string& dir() const { return m_Dir.path(); }
  std::string path(const std::string& name) const { return m_Dir.file(name); }
  void write(const std::string& name, const tools::Bytes& bytes) const { m_Dir.write(name, bytes); }
  tools::Bytes read(const std::string& name) const;
  // The names of the regular files in it.
  std::vector<std::string> files() const;

 private:
  tools::ScratchDir m_Dir{false};
};

// The 23 saved records of the game state back to back, in table order.
std::vector<uint8_t> records_image();

// A new game as the pass builds it: the start state, the universe's reset,
// the timed events and the clock from 0.
void new_game();

// A state with every field drawn from the generator seeded with seed, the
// fields the load checks kept inside their ranges and names NUL-terminated.
tools::SaveState random_state(uint32_t seed);

}  // namespace ves::test

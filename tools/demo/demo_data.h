// The demo data builder: each tools/demo_<area>.cpp registers a step that
// writes its part of the demo install and disc directories.
#pragma once

#include <string>

#include "tools/common/file_bytes.h"

namespace ves::demo {

struct Paths {
  std::string root;     // the demo directory
  std::string install;  // root/install: settings, saved games, install-side data
  std::string saves;    // root/saves: the demo's own saved games, as built each time
  std::string disc[3];  // root/disc1 .. root/disc3
};

using Step = void (*)(const Paths&);

// Steps run in the order of their names.
bool register_step(const char* name, Step step);

// Writes a file that the player's game changes (a saved game, the settings)
// only where none is, so that a rebuild keeps what the player made of it.
void write_player_file(const std::string& path, const tools::Bytes& bytes);

}  // namespace ves::demo

#define DEMO_STEP(ident, name, fn) \
  static const bool demo_registered_##ident = ves::demo::register_step(name, fn)

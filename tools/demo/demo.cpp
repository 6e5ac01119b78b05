// make_demo DIR [STEP...]: builds the demo install and disc directories
// under DIR, or only the steps named.
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"

namespace ves::demo {

// A function-local static is built on the first call, so steps registered by static initialisers
// in other source files find the table ready, whatever order those initialisers run in.
static std::map<std::string, Step>& steps() {
  static std::map<std::string, Step> table;
  return table;
}

// Returns a value only so that DEMO_STEP can call it from a static's initialiser, before main. A
// second step of the same name replaces the first.
bool register_step(const char* name, Step step) {
  steps()[name] = step;
  return true;
}

void write_player_file(const std::string& path, const tools::Bytes& bytes) {
  if (!std::filesystem::exists(path)) tools::write_file(path, bytes);
}

}  // namespace ves::demo

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_demo DIR [STEP...]\n");
    return 2;
  }
  const std::set<std::string> only(argv + 2, argv + argc);
  // The names are checked before any directory is made, so a misspelt step leaves the disk as it
  // was.
  for (const std::string& name : only)
    if (!ves::demo::steps().count(name)) {
      std::fprintf(stderr, "make_demo: no step %s\n", name.c_str());
      return 2;
    }
  namespace fs = std::filesystem;
  ves::demo::Paths paths;
  paths.root = fs::absolute(argv[1]).lexically_normal().string();
  if (!paths.root.empty() && paths.root.back() == '/') paths.root.pop_back();
  paths.install = paths.root + "/install";
  paths.saves = paths.root + "/saves";
  fs::create_directories(paths.install);
  fs::create_directories(paths.saves);
  for (int i = 0; i < 3; ++i) {
    paths.disc[i] = paths.root + "/disc" + std::to_string(i + 1);
    fs::create_directories(paths.disc[i]);
  }
  // The map sorts by name, so the order of the names on the command line has no effect.
  for (const auto& [name, step] : ves::demo::steps())
    if (only.empty() || only.count(name)) step(paths);
  return 0;
}

// make_demo DIR: builds the demo install and disc directories under DIR.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tools/demo/demo_data.h"

namespace ves::demo {

static std::map<std::string, Step>& steps() {
  static std::map<std::string, Step> table;
  return table;
}

bool register_step(const char* name, Step step) {
  steps()[name] = step;
  return true;
}

}  // namespace ves::demo

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  ves::demo::Paths paths;
  paths.root = fs::absolute(argv[1]).lexically_normal().string();
  if (!paths.root.empty() && paths.root.back() == '/') paths.root.pop_back();
  paths.install = paths.root + "/install";
  fs::create_directories(paths.install);
  for (int i = 0; i < 3; ++i) {
    paths.disc[i] = paths.root + "/disc" + std::to_string(i + 1);
    fs::create_directories(paths.disc[i]);
  }
  for (const auto& [name, step] : ves::demo::steps()) step(paths);
  return 0;
}

// vdata: inspects every data format the game reads.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "tools/vdata/vdata_command.h"

namespace ves::vdata {

static std::map<std::string, Command>& commands() {
  // Built on the first call, so a register_command that runs while another source file's globals
  // are being initialised still finds it ready.
  static std::map<std::string, Command> table;
  return table;
}

bool register_command(const Command& command) {
  // A second command of the same name replaces the first.
  commands()[command.name] = command;
  return true;
}

}  // namespace ves::vdata

static int usage(std::FILE* out) {
  std::fprintf(out, "usage: vdata COMMAND ARGS...\n\ncommands:\n");
  for (const auto& [name, c] : ves::vdata::commands()) std::fprintf(out, "  %s %s\n", c.name, c.usage);
  return out == stdout ? 0 : 2;
}

int main(int argc, char** argv) {
  if (argc < 2) return usage(stderr);
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) return usage(stdout);
  auto it = ves::vdata::commands().find(argv[1]);
  if (it == ves::vdata::commands().end()) {
    std::fprintf(stderr, "vdata: unknown command '%s'\n", argv[1]);
    return usage(stderr);
  }
  // The command's name becomes its argv[0]: for "vdata big --json X" run gets an argc of 3, with
  // "--json" at index 1.
  int rc = it->second.run(argc - 1, argv + 1);
  std::fflush(stdout);
  return rc;
}

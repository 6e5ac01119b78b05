// Subcommands of vdata register themselves here; each lives in a file
// tools/vdata_<name>.cpp.
#pragma once

namespace ves::vdata {

struct Command {
  const char* name;
  const char* usage;  // the arguments after the name, for the help text
  int (*run)(int argc, char** argv);  // argv[0] is the subcommand's name
};

bool register_command(const Command& command);

}  // namespace ves::vdata

#define VDATA_COMMAND(ident, name, usage, fn) \
  static const bool vdata_registered_##ident = ves::vdata::register_command({name, usage, fn})

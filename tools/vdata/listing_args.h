// The arguments of vdata's listing subcommands: "[--json] NAME".
#pragma once

class IFF_FILE;

namespace ves::tools {

// The name, with *json set when --json was given; null, after the usage line
// "usage: vdata COMMAND [--json] NAME" on the standard error, when the
// arguments are not that (argv[0] is the subcommand's name).
const char* listing_args(int argc, char** argv, bool* json);

// Opens the data a name stands for in f and stands at it as the current
// chunk (tools/vdata/data_names.h); false, after "vdata COMMAND: NAME: why"
// on the standard error, when the name is malformed or no chunk starts at
// its offset.
bool open_listing_chunk(IFF_FILE& f, const char* command, const char* name);

// Opens the whole file or archive member a name stands for in f; false,
// after "vdata COMMAND: NAME: why" on the standard error, when the name is
// malformed or names a chunk. A missing file ends as the game's open does.
bool open_listing_file(IFF_FILE& f, const char* command, const char* name);

}  // namespace ves::tools

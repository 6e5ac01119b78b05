/*
 * Reads the arguments of a listing subcommand and opens what its NAME stands for, printing the
 * reason for a refusal so that the caller has only to return.
 */
#include "tools/vdata/listing_args.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/vdata/data_names.h"

namespace ves::tools {

const char* listing_args(int argc, char** argv, bool* json) {
  *json = false;
  const char* name = nullptr;
  bool bad = false;
  // The option may stand before or after NAME and may repeat; a second other argument spoils the
  // line.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--json"))
      *json = true;
    else if (!name)
      name = argv[i];
    else
      bad = true;
  }
  if (bad || !name) {
    std::fprintf(stderr, "usage: vdata %s [--json] NAME\n", argv[0]);
    return nullptr;
  }
  return name;
}

bool open_listing_chunk(IFF_FILE& f, const char* command, const char* name) {
  std::string error;
  const auto parsed = parse_data_name(name, &error);
  if (parsed && open_data_chunk(f, *parsed, &error)) return true;
  std::fprintf(stderr, "vdata %s: %s: %s\n", command, name, error.c_str());
  return false;
}

bool open_listing_file(IFF_FILE& f, const char* command, const char* name) {
  std::string error;
  const auto parsed = parse_data_name(name, &error);
  // A parsed name with an offset means a chunk; parsing succeeded then, so the message is a fixed
  // one.
  if (!parsed || parsed->offset) {
    std::fprintf(stderr, "vdata %s: %s: %s\n", command, name, parsed ? "a whole file, not a chunk" : error.c_str());
    return false;
  }
  open_data(f, *parsed);
  return true;
}

}  // namespace ves::tools

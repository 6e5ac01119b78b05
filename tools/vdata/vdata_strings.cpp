// vdata strings [--json] NAME: the strings of a Huffman-coded table, decoded
// one by one as the game does.
#include <cstdio>
#include <string>

#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/listing_args.h"
#include "tools/vdata/vdata_command.h"

namespace {

int run(int argc, char** argv) {
  bool json = false;
  const char* name = ves::tools::listing_args(argc, argv, &json);
  if (!name) return 2;
  IFF_FILE f;
  if (!ves::tools::open_listing_chunk(f, "strings", name)) return 2;
  // Decoding the string past the last checks the table as a whole.
  mem_free(iff_read_huffman_string(&f, UINT32_MAX));
  const int64_t at = f.m_Logical;
  f.m_Logical = at + 4;
  const uint32_t count = f.iff_read_u32();
  f.m_Logical = at;
  if (json) std::printf("{\"name\": %s, \"count\": %u, \"strings\": [", ves::tools::json_string(name).c_str(), count);
  for (uint32_t n = 0; n < count; ++n) {
    char* s = iff_read_huffman_string(&f, n);
    if (json)
      std::printf("%s%s", n ? ", " : "", ves::tools::json_string(s).c_str());
    else
      std::printf("%u: %s\n", n, ves::tools::latin1_text(s).c_str());
    mem_free(s);
  }
  if (json) std::printf("]}\n");
  return 0;
}

}  // namespace

VDATA_COMMAND(strings, "strings", "[--json] NAME", run);

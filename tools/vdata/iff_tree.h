// The FORM and chunk tree of an IFF file, walked with the file object as the
// game walks it: every chunk in file order with its depth, so that any
// nesting is listed without recursion.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/iff_file.h"

namespace ves::tools {

struct IffEntry {
  int depth;       // 0 for the top level
  IFF_ID id;
  int64_t offset;  // of the chunk's header
  int32_t size;    // the size field as stored
  IFF_ID type;     // FORMs only
  bool cut;        // the chunk runs past the end of its FORM or of the data
  bool operator==(const IffEntry&) const = default;
};

// Walks the file open in f from its start; f is left at the top level.
std::vector<IffEntry> iff_tree(IFF_FILE& f);

}  // namespace ves::tools

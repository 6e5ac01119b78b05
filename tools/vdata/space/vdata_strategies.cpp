// vdata strategies [--json] NAME: the strategy programs of a space.iff's
// MAN_ form, or of one chunk FILE@OFFSET, in the source form of
// tools/writers/space/strategy_source.h.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/vdata/data_names.h"
#include "tools/vdata/iff_tree.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/listing_args.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/space/strategy_source.h"

namespace {

using ves::tools::StrategyProgram;

constexpr IFF_ID ID_MAN_ = ves::make_id("MAN_");

void print_json(const std::vector<StrategyProgram>& programs, int first) {
  using ves::tools::json_string;
  std::printf("{\"strategies\": [");
  // The lines come back as one flat list over all the programs, so `at` runs on from program to
  // program while s starts again at 0. With programs of 3 and 2 instructions, the second program
  // begins at lines[3]. This needs exactly one line per instruction, in program order.
  const auto lines = ves::tools::disassemble_strategy_lines(programs, first);
  size_t at = 0;
  for (size_t p = 0; p < programs.size(); ++p) {
    std::printf("%s{\"number\": %d, \"instructions\": [", p ? ", " : "", first + int(p));
    for (size_t s = 0; s < programs[p].size(); ++s, ++at) {
      const auto& l = lines[at];
      const auto& i = l.instruction;
      std::printf("%s{\"stage\": %d, \"opcode\": %d, \"operands\": [%d, %d, %d], ", s ? ", " : "", l.stage, i.opcode, i.a1,
                  i.a2, i.a3);
      // The label member is left out when there is none, so a reader must treat it as optional.
      if (!l.label.empty()) std::printf("\"label\": %s, ", json_string(l.label).c_str());
      std::printf("\"text\": %s}", json_string(l.text).c_str());
    }
    std::printf("]}");
  }
  std::printf("]}\n");
}

// The chunks of the file's MAN_ form, in order.
bool read_form(const char* name, std::vector<StrategyProgram>* programs) {
  IFF_FILE f;
  std::string error;
  const auto data_name = ves::tools::parse_data_name(name, &error);
  if (!data_name) {
    std::fprintf(stderr, "vdata strategies: %s: %s\n", name, error.c_str());
    return false;
  }
  ves::tools::open_data(f, *data_name);
  const std::vector<ves::tools::IffEntry> tree = ves::tools::iff_tree(f);
  f.iff_close();
  // The tree only says where the chunks lie; their contents are cut out of these bytes by the
  // tree's offsets.
  const auto bytes = ves::tools::load_data(name, &error);
  if (!bytes) {
    std::fprintf(stderr, "vdata strategies: %s: %s\n", name, error.c_str());
    return false;
  }
  for (size_t k = 0; k < tree.size(); ++k) {
    if (tree[k].id != ID_FORM || tree[k].type != ID_MAN_) continue;
    // The tree is a flat list with a depth on each entry, so the form's contents are the entries
    // after it, up to the first that is no deeper than the form itself. The first MAN_ form found
    // settles the result; later ones are not read.
    for (size_t c = k + 1; c < tree.size() && tree[c].depth > tree[k].depth; ++c) {
      const ves::tools::IffEntry& e = tree[c];
      if (e.depth != tree[k].depth + 1) continue;
      // An IFF chunk starts with a four-byte ID and a four-byte length, so the contents of a chunk
      // at 100 begin at 108.
      const int64_t start = e.offset + 8;
      // This must come before the pointer into bytes is formed: a chunk at 100 with 40 bytes of
      // contents needs a file of at least 148 bytes.
      if (e.cut || e.id == ID_FORM || e.size < 0 || start + e.size > int64_t(bytes->size())) {
        std::fprintf(stderr, "vdata strategies: %s: chunk at %lld is not a strategy\n", name, (long long)e.offset);
        return false;
      }
      auto program = ves::tools::strategy_from_chunk(bytes->data() + start, size_t(e.size));
      if (!program) {
        std::fprintf(stderr, "vdata strategies: %s: chunk at %lld is not whole instructions\n", name,
                     (long long)e.offset);
        return false;
      }
      programs->push_back(std::move(*program));
    }
    return true;
  }
  std::fprintf(stderr, "vdata strategies: %s: no FORM MAN_\n", name);
  return false;
}

int run(int argc, char** argv) {
  bool json = false;
  const char* name = ves::tools::listing_args(argc, argv, &json);
  if (!name) return 2;
  std::string error;
  const auto data_name = ves::tools::parse_data_name(name, &error);
  if (!data_name) {
    std::fprintf(stderr, "vdata strategies: %s: %s\n", name, error.c_str());
    return 2;
  }
  std::vector<StrategyProgram> programs;
  // Programs read from a form keep this 0, so they are numbered by their place in the form and not
  // by their chunk IDs.
  int first = 0;
  if (data_name->offset) {
    const auto bytes = ves::tools::load_data(name, &error);
    if (!bytes) {
      std::fprintf(stderr, "vdata strategies: %s: %s\n", name, error.c_str());
      return 2;
    }
    auto program = ves::tools::strategy_from_chunk(bytes->data(), bytes->size());
    if (!program) {
      std::fprintf(stderr, "vdata strategies: %s: not whole instructions\n", name);
      return 2;
    }
    programs.push_back(std::move(*program));
    // A chunk alone is numbered by its ID when that is a number.
    IFF_FILE f;
    // The chunk is opened again only to learn its ID; if that fails, the number stays 0 and the
    // listing still goes ahead.
    if (ves::tools::open_data_chunk(f, *data_name, &error)) {
      const auto id = iff_id_text(f.m_ChunkId);
      char* end = nullptr;
      const long n = std::strtol(id.text, &end, 10);
      // The number must run to the end of the four-character ID: "0012" gives 12, while "12AB"
      // stops after two characters and leaves 0.
      if (end == id.text + 4 && n >= 0) first = int(n);
    }
  } else if (!read_form(name, &programs)) {
    return 2;
  }
  if (json)
    print_json(programs, first);
  else
    std::fputs(ves::tools::disassemble_strategies(programs, first).c_str(), stdout);
  return 0;
}

}  // namespace

VDATA_COMMAND(strategies, "strategies", "[--json] NAME", run);

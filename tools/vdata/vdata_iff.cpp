// vdata iff [--json] NAME: the FORM and chunk tree of an IFF file.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/vdata/data_names.h"
#include "tools/vdata/iff_tree.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/vdata_command.h"

namespace {

using ves::tools::IffEntry;

std::string id_text(IFF_ID id) { return iff_id_text(id).text; }

void print_text(const std::vector<IffEntry>& tree) {
  std::printf("%10s %10s  %s\n", "offset", "size", "chunk");
  for (const auto& e : tree) {
    std::string line(size_t(e.depth) * 2, ' ');
    line += ves::tools::latin1_text(id_text(e.id));
    if (e.id == ID_FORM) line += " " + ves::tools::latin1_text(id_text(e.type));
    if (e.cut) line += "  (cut short)";
    std::printf("%10lld %10d  %s\n", (long long)e.offset, e.size, line.c_str());
  }
}

void print_json(const std::string& name, int64_t size, const std::vector<IffEntry>& tree) {
  std::printf("{\"name\": %s, \"size\": %lld, \"chunks\": [", ves::tools::json_string(name).c_str(),
              (long long)size);
  // The entries come as a flat list with a depth each, so the nesting is rebuilt here: depth
  // counts the chunk arrays of FORMs still open, and first says whether the next entry goes
  // without a comma before it.
  int depth = 0;
  bool first = true;
  for (const auto& e : tree) {
    // An entry shallower than the open arrays ends them first. After a FORM at depth 0 with
    // children at depth 1, the next entry at depth 0 prints one "]}" and then its own comma.
    for (; depth > e.depth; --depth) {
      std::printf("]}");
      first = false;
    }
    std::printf("%s{\"id\": %s, \"offset\": %lld, \"size\": %d, \"cut\": %s", first ? "" : ", ",
                ves::tools::json_string(id_text(e.id)).c_str(), (long long)e.offset, e.size,
                e.cut ? "true" : "false");
    if (e.id == ID_FORM) {
      std::printf(", \"type\": %s, \"chunks\": [", ves::tools::json_string(id_text(e.type)).c_str());
      ++depth;
      first = true;
    } else {
      std::printf("}");
      first = false;
    }
  }
  // FORMs that run to the end of the list have no later entry to close them.
  for (; depth > 0; --depth) std::printf("]}");
  std::printf("]}\n");
}

int run(int argc, char** argv) {
  bool json = false;
  const char* name = nullptr;
  // A second name clears the first and ends the loop, so it gets the usage text just as no name
  // does.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--json"))
      json = true;
    else if (!name)
      name = argv[i];
    else
      name = nullptr, i = argc;
  }
  if (!name) {
    std::fprintf(stderr, "usage: vdata iff [--json] NAME\n");
    return 2;
  }
  std::string error;
  auto parsed = ves::tools::parse_data_name(name, &error);
  if (!parsed) {
    std::fprintf(stderr, "vdata iff: %s: %s\n", name, error.c_str());
    return 2;
  }
  IFF_FILE f;
  ves::tools::open_data(f, *parsed);
  auto tree = ves::tools::iff_tree(f);
  if (parsed->offset) {
    // Only the chunk named and what lies inside it.
    size_t i = 0;
    while (i < tree.size() && tree[i].offset != *parsed->offset) ++i;
    if (i == tree.size()) {
      std::fprintf(stderr, "vdata iff: no chunk starts at offset %lld of %s\n", (long long)*parsed->offset,
                   parsed->file.c_str());
      return 1;
    }
    // A FORM's contents follow it directly at greater depths, so the run ends at the first entry
    // as shallow as the one named.
    size_t j = i + 1;
    while (j < tree.size() && tree[j].depth > tree[i].depth) ++j;
    const int base = tree[i].depth;
    tree = std::vector<IffEntry>(tree.begin() + long(i), tree.begin() + long(j));
    // Depths start again from 0 because print_json counts its open arrays from 0; with the old
    // base it would not close a FORM before the next sibling.
    for (auto& e : tree) e.depth -= base;
  }
  if (json)
    print_json(name, f.m_Size, tree);
  else
    print_text(tree);
  f.iff_close();
  return 0;
}

}  // namespace

VDATA_COMMAND(iff, "iff", "[--json] NAME    the FORM and chunk tree of an IFF file", run);

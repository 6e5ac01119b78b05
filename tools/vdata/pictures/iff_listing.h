// The walk and the source-form printer that vdata pad and vdata booth share:
// each FORM and each chunk of an IFF file in order, every chunk read whole
// and listed by the command's own reading of it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/iff_file.h"
#include "tools/common/file_bytes.h"
#include "tools/vdata/iff_tree.h"

namespace ves::vdata {

inline std::string listing_id_text(IFF_ID id) { return iff_id_text(id).text; }

[[noreturn]] inline void refuse_chunk(const std::string& file, const std::string& id, const char* what,
                                      const std::string& why) {
  iff_fatal("Bad %s %s in file: %s (%s)\n", what, id.c_str(), file.c_str(), why.c_str());
}

// The tree walked as the listing visits it: each FORM and each chunk with
// what it holds.
template <class LISTED>
struct LISTING_VISITOR {
  std::function<void(const tools::IffEntry&)> form_begin;
  std::function<void()> form_end;
  std::function<void(const tools::IffEntry&, const LISTED&)> chunk;
};

// The chunk in each form after which its chunks are counted: from the first
// such chunk only, or afresh at each.
struct LISTING_MARK {
  const char* id;
  bool each;
};

// Walks the file, listing each chunk with list(form type, chunk ID, chunks
// since the form's mark or -1, bytes, offset).
template <class LISTED, class LIST>
void walk_listing(IFF_FILE& f, const std::string& file, LISTING_MARK mark, const LIST& list,
                  const LISTING_VISITOR<LISTED>& visit) {
  const std::vector<tools::IffEntry> tree = tools::iff_tree(f);
  struct OPEN_FORM {
    std::string type;
    int32_t after_mark;  // chunks since its mark; -1 before it
  };
  std::vector<OPEN_FORM> forms;
  for (const tools::IffEntry& e : tree) {
    for (; int(forms.size()) > e.depth; forms.pop_back()) visit.form_end();
    if (e.cut)
      iff_fatal("Chunk %s runs past the end of its FORM in file: %s\n", listing_id_text(e.id).c_str(), file.c_str());
    if (e.id == ID_FORM) {
      visit.form_begin(e);
      forms.push_back({listing_id_text(e.type), -1});
      continue;
    }
    OPEN_FORM none{"", -1};
    OPEN_FORM& form = forms.empty() ? none : forms.back();
    const std::string id = listing_id_text(e.id);
    if (form.after_mark >= 0) ++form.after_mark;
    if (id == mark.id && (mark.each || form.after_mark < 0)) form.after_mark = 0;
    f.read_header(e.offset);
    tools::Bytes bytes(size_t(std::max(e.size, 0)));
    if (!bytes.empty()) f.iff_read(bytes.data(), int32_t(bytes.size()));
    visit.chunk(e, list(form.type, id, form.after_mark, bytes, e.offset));
  }
  for (; !forms.empty(); forms.pop_back()) visit.form_end();
}

// One chunk in source form: "ID WORD OPERAND  # NOTE" on one line, or as a
// block "ID WORD  # NOTE", its lines indented once more, and END.
struct SOURCE_CHUNK {
  std::string word;
  std::string operand;
  bool block;
  std::vector<std::string> lines;
};

// Prints the source form, walk(visitor) walking the file and source(listed)
// giving each chunk's lines; a listed chunk's note goes in its comment.
template <class LISTED, class WALK, class SOURCE>
void print_listing_source(const WALK& walk, const SOURCE& source) {
  int depth = 0;
  auto indent = [&] { return std::string(size_t(depth) * 2, ' '); };
  walk(LISTING_VISITOR<LISTED>{
      [&](const tools::IffEntry& e) {
        std::printf("%sFORM %s  # %d bytes\n", indent().c_str(), listing_id_text(e.type).c_str(), e.size);
        ++depth;
      },
      [&] {
        --depth;
        std::printf("%sEND\n", indent().c_str());
      },
      [&](const tools::IffEntry& e, const LISTED& l) {
        const std::string id = listing_id_text(e.id);
        const SOURCE_CHUNK s = source(l);
        if (!s.block) {
          std::printf("%s%s %s %s  # %s\n", indent().c_str(), id.c_str(), s.word.c_str(), s.operand.c_str(),
                      l.note.c_str());
          return;
        }
        std::printf("%s%s %s  # %s\n", indent().c_str(), id.c_str(), s.word.c_str(), l.note.c_str());
        const std::string inner = indent() + "  ";
        for (const std::string& line : s.lines) std::printf("%s%s\n", inner.c_str(), line.c_str());
        std::printf("%sEND\n", indent().c_str());
      }});
}

}  // namespace ves::vdata

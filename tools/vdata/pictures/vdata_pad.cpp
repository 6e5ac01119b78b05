// vdata pad [--json] FILE: pad.iff in the source form of
// tools/writers/game/pad_writer.h, from which the writer builds the same
// file: every form and chunk with its size, text lists and map places in
// full, and shape sets, fonts and sound banks named by their chunk
// (FILE@OFFSET) with their entries, heights or sounds in a comment.
// vdata pad FILE PAGE OUT.png [--texts GAMEFLOW.IFF] draws page 0-3 (status,
// ship, cargo, options) as its background with its text lists, and
// vdata pad FILE map K OUT.png [--texts GAMEFLOW.IFF] [--known all|none]
// the area map K after its build-up with its places (vdata_pad_page.cpp).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/sound/sound_bank.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/iff_tree.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/pictures/iff_listing.h"
#include "tools/vdata/pictures/vdata_pad.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/game/pad_writer.h"
#include "tools/writers/packing/lz_pack.h"

namespace {

using ves::tools::Bytes;
using ves::tools::IffEntry;
using ves::tools::PAD_CHUNK_KIND;
using ves::tools::PadRecord;

// Printed by run after "usage: vdata pad " and also handed to VDATA_COMMAND, so the text leaves
// out the command's own name.
const char USAGE[] =
    "[--json] FILE | FILE PAGE OUT.png [--texts GAMEFLOW.IFF] | FILE map K OUT.png [--texts GAMEFLOW.IFF] "
    "[--known all|none]";

using ves::vdata::listing_id_text;
using ves::vdata::refuse_chunk;

// One chunk as the listing gives it.
struct LISTED {
  // Decides which fields below carry meaning. list_chunk leaves the lists empty for a kind without
  // records, and the data empty for a kind other than DATA.
  PAD_CHUNK_KIND kind;
  std::string name;  // shapes, font, bank: FILE@OFFSET
  // Starts with the chunk's size in bytes as stored, before unpacking; a count of entries, sounds
  // or records, or a font's height, follows where the kind has one.
  std::string note;
  std::vector<std::vector<PadRecord>> lists;  // texts: one or two; places: one
  Bytes data;
};

// A guess at an unknown chunk, so a stream that does not unpack is a plain "no" here, while the
// same failure in list_chunk refuses the chunk.
bool is_shape_set(const Bytes& bytes) {
  const auto plain = ves::tools::lz_unpack_bytes(bytes);
  return plain && shape_set_problem(plain->data(), plain->size()).empty();
}

// The kind the game reads a chunk as, by its form, its ID and, in TMAP, its
// place after DAT1 (the records, then a picture, then the next map's
// records). Others: a shape set when the bytes unpack to one, else data.
PAD_CHUNK_KIND kind_of(const std::string& form, const std::string& id, int32_t after_dat1, const Bytes& bytes) {
  using K = PAD_CHUNK_KIND;
  // The order of the tests matters: the form FONT wins over the chunk's ID, and an SHP1 in SCRN or
  // TMAP is a shape set before the rules of those forms are tried.
  if (form == "FONT") return K::FONT;
  if (form == "STD_" && id == "SMP1") return K::BANK;
  if (id == "SHP1") return K::SHAPES;
  if (form == "SCRN") return K::TEXTS;
  // Places and pictures alternate: 0 is the first map's places, 1 its picture, 2 the second map's
  // places. A negative count, for a chunk not after DAT1, falls through to the test of the bytes.
  if (form == "TMAP" && after_dat1 >= 0) return after_dat1 % 2 == 0 ? K::PLACES : K::SHAPES;
  return is_shape_set(bytes) ? K::SHAPES : K::DATA;
}

// Relies on refuse_chunk not returning, since the result is dereferenced right after it. The file
// and ID serve only that message.
Bytes unpacked(const Bytes& packed, const std::string& file, const std::string& id) {
  auto plain = ves::tools::lz_unpack_bytes(packed);
  if (!plain) refuse_chunk(file, id, "packed chunk", "a bad LZ stream");
  return std::move(*plain);
}

// Decodes a chunk far enough to describe it and refuses one that does not fit its kind. A shape
// set of 120 packed bytes with 3 entries at offset 64 of pad.iff gets the name "pad.iff@64" and
// the note "120 bytes, 3 entries".
LISTED list_chunk(PAD_CHUNK_KIND kind, const Bytes& bytes, const std::string& file, const std::string& id,
                  int64_t offset) {
  using K = PAD_CHUNK_KIND;
  LISTED l{kind, file + "@" + std::to_string(offset), std::to_string(bytes.size()) + " bytes", {}, {}};
  switch (kind) {
    case K::SHAPES: {
      const Bytes set = unpacked(bytes, file, id);
      const std::string problem = shape_set_problem(set.data(), set.size());
      if (!problem.empty()) refuse_chunk(file, id, "shape set", problem);
      // The entry count is the little-endian word at byte 4 of the unpacked set, read only once
      // shape_set_problem has accepted the set.
      l.note += ", " + std::to_string(ves::read_le32(set.data() + 4)) + " entries";
      break;
    }
    case K::FONT: {
      const Bytes font = unpacked(bytes, file, id);
      if (!font_data_valid(font.data(), uint32_t(font.size()))) refuse_chunk(file, id, "font", "malformed");
      // FONT_DATA takes a mutable pointer, hence the cast. It points into the local buffer, so it
      // is used only within this case.
      const FONT_DATA data{const_cast<uint8_t*>(font.data()), uint32_t(font.size())};
      l.note += ", height " + std::to_string(font_height(&data));
      break;
    }
    case K::BANK: {
      const Bytes bank = unpacked(bytes, file, id);
      l.note += ", " + std::to_string(sound_entry_count(SOUND_BANK{bank.data(), uint32_t(bank.size())})) + " sounds";
      break;
    }
    case K::DATA:
      l.data = bytes;
      break;
    // TEXTS and PLACES, the two kinds made of records; read_pad_records tells them apart by the
    // kind.
    default: {
      std::string why;
      auto lists = ves::tools::read_pad_records(kind, bytes, &why);
      if (!lists) iff_fatal("Pad IFF - chunk %s in file: %s (%s)\n", id.c_str(), file.c_str(), why.c_str());
      l.lists = std::move(*lists);
      size_t records = 0;
      for (const auto& list : l.lists) records += list.size();
      // The count sums both lists of a text chunk: lists of 3 and 4 records give "7 records".
      l.note += ", " + std::to_string(records) + " records";
    }
  }
  return l;
}

using VISITOR = ves::vdata::LISTING_VISITOR<LISTED>;

// The one route from file to output: each chunk is classified, decoded and then given to the
// visitor. Both the source and the JSON listing go through it, so they agree on kinds and on what
// is refused.
void walk(IFF_FILE& f, const std::string& file, const VISITOR& visit) {
  ves::vdata::walk_listing(
      f, file, {"DAT1", false},
      [&](const std::string& form, const std::string& id, int32_t after_dat1, const Bytes& bytes, int64_t offset) {
        return list_chunk(kind_of(form, id, after_dat1, bytes), bytes, file, id, offset);
      },
      visit);
}

// Turns a chunk into its source statement: packed kinds refer to their bytes by name, data is
// quoted in place, and records become a body of lines.
ves::vdata::SOURCE_CHUNK source_of(const LISTED& l) {
  using K = PAD_CHUNK_KIND;
  const char* word = ves::tools::pad_kind_word(l.kind);
  if (l.kind == K::SHAPES || l.kind == K::FONT || l.kind == K::BANK) return {word, l.name, false, {}};
  if (l.kind == K::DATA) return {"data", ves::tools::quoted_literal(l.data), false, {}};
  ves::vdata::SOURCE_CHUNK s{word, "", true, {}};
  for (size_t n = 0; n < l.lists.size(); ++n) {
    // The separator goes between the lists, so a chunk with one list has none.
    if (n) s.lines.emplace_back(ves::tools::PAD_SECOND_LIST);
    for (const PadRecord& r : l.lists[n]) s.lines.push_back(ves::tools::pad_record_line(l.kind, r));
  }
  return s;
}

// The walk is passed as a function so that the shared printer can supply its own visitor, while
// source_of gives the text of each chunk.
void print_source(IFF_FILE& f, const std::string& file) {
  ves::vdata::print_listing_source<LISTED>([&](const VISITOR& visit) { walk(f, file, visit); }, source_of);
}

// Continues an object that print_json has opened, so the output starts with a comma. Field names
// and record values run in parallel: fields[k] names list[i][k].
void print_records_json(const LISTED& l) {
  const std::vector<std::string>& fields = ves::tools::pad_record_fields(l.kind);
  auto list_json = [&](const std::vector<PadRecord>& list) {
    std::printf("[");
    for (size_t i = 0; i < list.size(); ++i) {
      std::printf("%s{", i ? ", " : "");
      for (size_t k = 0; k < fields.size(); ++k) std::printf("%s\"%s\": %d", k ? ", " : "", fields[k].c_str(), list[i][k]);
      std::printf("}");
    }
    std::printf("]");
  };
  // Places have exactly one list and are written flat as "records"; texts are written as an array
  // of lists even when there is only one.
  if (l.kind == PAD_CHUNK_KIND::PLACES) {
    std::printf(", \"records\": ");
    list_json(l.lists.front());
    return;
  }
  std::printf(", \"lists\": [");
  for (size_t n = 0; n < l.lists.size(); ++n) {
    std::printf("%s", n ? ", " : "");
    list_json(l.lists[n]);
  }
  std::printf("]");
}

void print_json(IFF_FILE& f, const std::string& file) {
  using ves::tools::json_string;
  std::printf("{\"name\": %s, \"size\": %lld, \"chunks\": [", json_string(file).c_str(), (long long)f.m_Size);
  // One flag per open JSON array, true until its first element is written. After the first form
  // opens the stack is {false, true}: its first chunk gets no comma, its second does, and closing
  // the form pops back to {false}, so the next form gets one.
  std::vector<bool> first{true};
  auto comma = [&] {
    std::printf("%s", first.back() ? "" : ", ");
    first.back() = false;
  };
  walk(f, file,
       {[&](const IffEntry& e) {
          // Must come before the push below, because the comma belongs to the array that holds
          // this form and not to the form's own chunks.
          comma();
          std::printf("{\"form\": %s, \"offset\": %lld, \"size\": %d, \"chunks\": [",
                      json_string(listing_id_text(e.type)).c_str(), (long long)e.offset, e.size);
          first.push_back(true);
        },
        [&] {
          first.pop_back();
          std::printf("]}");
        },
        [&](const IffEntry& e, const LISTED& l) {
          comma();
          std::printf("{\"id\": %s, \"kind\": \"%s\", \"offset\": %lld, \"size\": %d, \"note\": %s",
                      json_string(listing_id_text(e.id)).c_str(), ves::tools::pad_kind_word(l.kind), (long long)e.offset,
                      e.size, json_string(l.note).c_str());
          if (l.kind == PAD_CHUNK_KIND::DATA)
            std::printf(", \"data\": %s", json_string(std::string(l.data.begin(), l.data.end())).c_str());
          if (l.kind == PAD_CHUNK_KIND::TEXTS || l.kind == PAD_CHUNK_KIND::PLACES) print_records_json(l);
          std::printf("}");
        }});
  std::printf("]}\n");
}

// Gathers options in any position, then picks the action by the number of names: one lists, three
// draw a page, four with "map" draw a map. Misuse returns 2.
int run(int argc, char** argv) {
  bool json = false, bad = false;
  std::vector<std::string> names;
  std::string texts, known;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--json"))
      json = true;
    else if (!std::strcmp(argv[i], "--texts") && i + 1 < argc)
      texts = argv[++i];
    else if (!std::strcmp(argv[i], "--known") && i + 1 < argc)
      known = argv[++i];
    else if (argv[i][0] == '-')
      bad = true;
    else
      names.emplace_back(argv[i]);
  }
  int32_t page = -1, map = -1;
  const bool drawn_map = names.size() == 4 && names[1] == "map";
  // With three names the second must be a page, so "FILE map K" without an output fails here and
  // gets the usage text.
  if (names.size() == 3) bad |= json || !known.empty() || !ves::vdata::parse_pad_page(names[1].c_str(), &page);
  if (drawn_map) bad |= json || !ves::vdata::parse_pad_map(names[2].c_str(), &map);
  bad |= !known.empty() && known != "all" && known != "none";
  // Options that affect only drawing are refused for a listing instead of being ignored.
  if (bad || (names.size() != 1 && names.size() != 3 && !drawn_map) ||
      (names.size() == 1 && (!texts.empty() || !known.empty()))) {
    std::fprintf(stderr, "usage: vdata pad %s\n", USAGE);
    return 2;
  }
  // The map number keeps its default of -1, which makes render_pad_page draw the page.
  if (names.size() == 3) return ves::vdata::render_pad_page({names[0], page, names[2], texts});
  // Page 0 only fills the position, as a map number of 0 or more takes precedence. Without --known
  // the places are shown.
  if (drawn_map) return ves::vdata::render_pad_page({names[0], 0, names[3], texts, map, known != "none"});
  IFF_FILE f;
  ves::tools::DataName name;
  name.file = names[0];
  ves::tools::open_data(f, name);
  if (json)
    print_json(f, names[0]);
  else
    print_source(f, names[0]);
  f.iff_close();
  return 0;
}

}  // namespace

VDATA_COMMAND(pad, "pad", USAGE, run);

// vdata booth [--json] [--texts] FILE: booth.iff in the source form of
// tools/writers/game/booth_writer.h, from which the writer builds the same file:
// every form and chunk with its size, record and text chunks in full, and
// shape sets, fonts and sound banks named by their chunk (FILE@OFFSET) with
// their entries, heights or sounds in a comment. --texts lists the booth
// texts alone. vdata booth FILE PANEL OUT.png renders a panel or a menu
// page (vdata_booth_panel.cpp).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/data/huffman_strings.h"
#include "engine/data/lz_unpack.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/sound/sound_bank.h"
#include "game/booth/panel/panel_records.h"
#include "game/flow/texts/text_table.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/iff_tree.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/pictures/iff_listing.h"
#include "tools/vdata/pictures/vdata_booth.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/game/booth_writer.h"

namespace {

using ves::tools::BOOTH_CHUNK_KIND;
using ves::tools::BoothRecord;
using ves::tools::Bytes;
using ves::tools::IffEntry;

const char USAGE[] = "[--json] [--texts] FILE | FILE PANEL OUT.png [--variant N] [--hotspots] | FILE MEN0-MEN2 OUT.png [--location N] [--hotspots]";

using ves::vdata::listing_id_text;
using ves::vdata::refuse_chunk;

// In RECD, the label chunks of categories 1-3 follow TXT1.
constexpr int32_t RECORDS_LABEL_CHUNKS = 3;

// One chunk as the listing gives it.
struct LISTED {
  // Decides which of the members below are filled: texts, records or data, at most one of them.
  // For SHAPES, FONT and BANK all three stay empty and the name stands for the contents.
  BOOTH_CHUNK_KIND kind;
  std::string name;                  // shapes, font, bank: FILE@OFFSET
  std::string note;                  // what the comment says
  std::vector<std::string> texts;    // text kinds
  std::vector<BoothRecord> records;  // record kinds
  Bytes data;
};

// The kind the game reads a chunk as, by its form, its ID and, in RECD, the
// chunks before it. Others: a shape set when the bytes unpack to one, else
// plain data.
BOOTH_CHUNK_KIND kind_of(const std::string& form, const std::string& id, int32_t after_txt1, const Bytes& bytes) {
  using K = BOOTH_CHUNK_KIND;
  // The order of these tests matters, as the first match wins. TXT1 is STRINGS in STD_, DATA in
  // LOG2 and LABELS in the forms left over, while a FONT form holds fonts whatever the chunk ID.
  if (form == "FONT") return K::FONT;
  // STD_ chunks with other IDs fall through to the general tests below.
  if (form == "STD_") {
    if (id == "SMP1") return K::BANK;
    if (id == "TEXT") return K::TEXTS;
    if (id == "TXT1") return K::STRINGS;
  }
  if (form == "LOG2" && id == "TXT1") return K::DATA;
  if (id == "HOT1") return K::HOTSPOTS;
  if (id == "BUT1") return K::BUTTONS;
  if (id == "TXT2") return K::HUFFMAN;
  // The count is 0 at the TXT1 itself, so the three chunks after it have 1, 2 and 3, and a fourth
  // is no label chunk. This must come before the RECD test for DAT1 to DAT4, or a DAT1 close
  // behind TXT1 would be taken as Huffman text.
  if (id == "TXT1" || (form == "RECD" && after_txt1 >= 1 && after_txt1 <= RECORDS_LABEL_CHUNKS)) return K::LABELS;
  if (id == "DAT1" && (form == "MEN0" || form == "MEN1" || form == "MEN2")) return K::MENU;
  if (id == "DAT1" && form == "BBS_") return K::CELLS;
  if (form == "RECD" && id.size() == 4 && id.compare(0, 3, "DAT") == 0 && id[3] >= '1' && id[3] <= '4')
    return K::HUFFMAN;
  // A header that parses does not prove a shape set, so the bytes are unpacked and the result
  // checked. A failure here is no error: the chunk is simply listed as data.
  ves::LZ_HEADER lz;
  if (ves::lz_read_header(bytes.data(), bytes.size(), &lz)) {
    // One byte at least, so there is a real buffer even for a claimed size of 0; the shape check
    // still gets the claimed size.
    Bytes out(std::max<uint32_t>(lz.m_UnpackedSize, 1));
    if (ves::lz_unpack(bytes.data(), bytes.size(), out.data(), out.size(), 1).m_Status == ves::LZ_STATUS::OK &&
        shape_set_problem(out.data(), lz.m_UnpackedSize).empty())
      return K::SHAPES;
  }
  return K::DATA;
}

// The bytes an LZ chunk unpacks to, or the game's refusal.
Bytes unpacked(const Bytes& packed, const std::string& file, const std::string& id) {
  // The first call has no output buffer and is made for the size alone; the second fills a buffer
  // of that size.
  const ves::LZ_RESULT head = ves::lz_unpack(packed.data(), packed.size(), nullptr, 0, 0);
  Bytes out(std::max<uint32_t>(head.m_Size, 1));
  const ves::LZ_RESULT r = ves::lz_unpack(packed.data(), packed.size(), out.data(), out.size(), 1);
  // Either call can fail. The first one's status is reported in preference, since the second call
  // worked with a size taken from it.
  if (head.m_Status != ves::LZ_STATUS::OK || r.m_Status != ves::LZ_STATUS::OK)
    iff_fatal("Bad packed chunk %s in file: %s (%s)\n", id.c_str(), file.c_str(),
              ves::lz_status_text(head.m_Status != ves::LZ_STATUS::OK ? head.m_Status : r.m_Status));
  // Drops the spare byte when the unpacked size is 0; otherwise the size is already right.
  out.resize(head.m_Size);
  return out;
}

// Opens the table once, then decodes its strings by number into one reused buffer. A single string
// that fails refuses the whole chunk, so a caller never gets a partial list.
std::vector<std::string> huffman_texts(const Bytes& bytes, const std::string& file, const std::string& id) {
  ves::HUFFMAN_TABLE table;
  const ves::HUFFMAN_STATUS status = ves::huffman_open_table(bytes.data(), bytes.size(), &table);
  if (status != ves::HUFFMAN_STATUS::OK) refuse_chunk(file, id, "packed chunk", ves::huffman_status_text(status));
  std::vector<std::string> texts;
  std::vector<uint8_t> out(ves::HUFFMAN_BUFFER_SIZE);
  for (uint32_t n = 0; n < table.m_Count; ++n) {
    size_t length = 0;
    const ves::HUFFMAN_STATUS s = ves::huffman_decode_string(table, n, out.data(), out.size(), &length);
    if (s != ves::HUFFMAN_STATUS::OK) refuse_chunk(file, id, "packed chunk", ves::huffman_status_text(s));
    // The length counts a closing byte that is not part of the text: a length of 6 gives a text of
    // five characters.
    texts.emplace_back(reinterpret_cast<const char*>(out.data()), length - 1);
  }
  return texts;
}

// Turns a chunk into records of 32-bit fields. The count comes from check_booth_records, which
// must accept the bytes before the loop reads them, because the loop makes no bounds checks of its
// own.
std::vector<BoothRecord> records_of(BOOTH_CHUNK_KIND kind, const Bytes& bytes, const std::string& file,
                                    const std::string& id) {
  const BOOTH_RECORDS game_kind = ves::tools::booth_game_records(kind);
  std::string problem;
  const int32_t count = check_booth_records(game_kind, bytes.data(), bytes.size(), &problem);
  if (count < 0) refuse_chunk(file, id, "booth records", problem);
  std::vector<BoothRecord> records;
  const size_t size = booth_record_size(game_kind);
  for (int32_t i = 0; i < count; ++i) {
    // Zeroed first, so fields beyond this kind's record size stay 0.
    BoothRecord r{};
    // Fields are signed, little-endian and packed without gaps: with records of 20 bytes, field 2
    // of record 3 is at 3 * 20 + 4 * 2 = byte 68.
    for (size_t f = 0; f < size / 4; ++f) r[f] = ves::read_le32s(bytes.data() + size_t(i) * size + 4 * f);
    records.push_back(r);
  }
  return records;
}

// Reads a chunk as the kind that kind_of chose and builds the note in steps: the size, then what
// the case found, then a count of texts or records. Content that fails its kind's check goes to
// refuse_chunk, which does not return.
LISTED list_chunk(BOOTH_CHUNK_KIND kind, const Bytes& bytes, const std::string& file, const std::string& id,
                  int64_t offset) {
  using K = BOOTH_CHUNK_KIND;
  // The size in the note is that of the chunk as stored, so for packed kinds it is the packed
  // size.
  LISTED l{kind, file + "@" + std::to_string(offset), std::to_string(bytes.size()) + " bytes", {}, {}, {}};
  switch (kind) {
    case K::SHAPES: {
      // kind_of has unpacked this set once already, but hands on only the kind, so it is unpacked
      // again here.
      const Bytes set = unpacked(bytes, file, id);
      const std::string problem = shape_set_problem(set.data(), set.size());
      if (!problem.empty()) refuse_chunk(file, id, "shape set", problem);
      // The entry count is the 32-bit word at byte 4, read only after the set has passed its
      // check.
      l.note += ", " + std::to_string(ves::read_le32(set.data() + 4)) + " entries";
      break;
    }
    case K::FONT: {
      const Bytes font = unpacked(bytes, file, id);
      // The check must come before font_height and font[4], which take their values from the
      // font's own bytes.
      if (!font_data_valid(font.data(), uint32_t(font.size()))) refuse_chunk(file, id, "font", "malformed");
      const FONT_DATA data{const_cast<uint8_t*>(font.data()), uint32_t(font.size())};
      l.note += ", height " + std::to_string(font_height(&data)) + ", " + std::to_string(font[4]) + " glyphs";
      break;
    }
    case K::BANK: {
      const Bytes bank = unpacked(bytes, file, id);
      l.note += ", " + std::to_string(sound_entry_count(SOUND_BANK{bank.data(), uint32_t(bank.size())})) + " sounds";
      break;
    }
    case K::TEXTS: {
      const Bytes table = unpacked(bytes, file, id);
      const std::string problem = text_table_problem(table.data(), table.size());
      if (!problem.empty()) refuse_chunk(file, id, "text table", problem);
      // The table is read in place, after its check. The texts kept are strings of their own, so
      // they outlive the unpacked bytes, which go at the end of this case.
      const auto* t = reinterpret_cast<const OFFSET_TEXT_TABLE*>(table.data());
      for (uint32_t n = 0; n < text_table_count(t); ++n) l.texts.emplace_back(text_table_entry(t, int32_t(n)));
      break;
    }
    case K::STRINGS: {
      // Splits the chunk at zero bytes into exactly BOOTH_STRING_COUNT texts. A chunk that runs
      // out early gives empty ones for the rest: with the bytes A, 0, B, C the first is "A", the
      // second "BC", and from then on the position stays at the end.
      size_t at = 0;
      for (int32_t k = 0; k < BOOTH_STRING_COUNT; ++k) {
        const size_t end = std::min<size_t>(std::find(bytes.begin() + long(at), bytes.end(), 0) - bytes.begin(),
                                            bytes.size());
        l.texts.emplace_back(bytes.begin() + long(at), bytes.begin() + long(end));
        at = std::min(end + 1, bytes.size());
      }
      break;
    }
    case K::HUFFMAN:
      l.texts = huffman_texts(bytes, file, id);
      break;
    case K::DATA:
      l.data = bytes;
      break;
    // Of the kinds that kind_of returns, HOTSPOTS, BUTTONS, LABELS, MENU and CELLS come here.
    default:
      l.records = records_of(kind, bytes, file, id);
  }
  if (kind == K::TEXTS || kind == K::STRINGS || kind == K::HUFFMAN)
    l.note += ", " + std::to_string(l.texts.size()) + " texts";
  // A kind that has record fields gets its count even when the chunk holds none, so the note then
  // says 0 records.
  if (!l.records.empty() || ves::tools::booth_record_fields(kind).size())
    l.note += ", " + std::to_string(l.records.size()) + " records";
  return l;
}

using VISITOR = ves::vdata::LISTING_VISITOR<LISTED>;

// The one way through the file for print_source, print_json and print_texts, so they agree on the
// kind of each chunk. The count since TXT1 starts afresh at each TXT1, as kind_of needs it.
void walk(IFF_FILE& f, const std::string& file, const VISITOR& visit) {
  ves::vdata::walk_listing(
      f, file, {"TXT1", true},
      [&](const std::string& form, const std::string& id, int32_t after_txt1, const Bytes& bytes, int64_t offset) {
        return list_chunk(kind_of(form, id, after_txt1, bytes), bytes, file, id, offset);
      },
      visit);
}

// Picks the one-line form for chunks named by offset and for plain data, and the block form for
// texts and records. Texts and records can share the code below because a chunk fills only one of
// them.
ves::vdata::SOURCE_CHUNK source_of(const LISTED& l) {
  using K = BOOTH_CHUNK_KIND;
  const char* word = ves::tools::booth_kind_word(l.kind);
  if (l.kind == K::SHAPES || l.kind == K::FONT || l.kind == K::BANK) return {word, l.name, false, {}};
  if (l.kind == K::DATA) return {"data", ves::tools::booth_data_literal(l.data), false, {}};
  ves::vdata::SOURCE_CHUNK s{word, "", true, {}};
  for (size_t n = 0; n < l.texts.size(); ++n)
    if (!l.texts[n].empty() || n + 1 == l.texts.size())
      s.lines.push_back(ves::tools::booth_text_line(uint32_t(n), l.texts[n]));
  for (const BoothRecord& r : l.records) s.lines.push_back(ves::tools::booth_record_line(l.kind, r));
  return s;
}

void print_source(IFF_FILE& f, const std::string& file) {
  ves::vdata::print_listing_source<LISTED>([&](const VISITOR& visit) { walk(f, file, visit); }, source_of);
}

// Writes the JSON while walking, with no tree built first, so the separators and closing brackets
// depend on the visitor's calls coming in file order and on each form_begin having its form_end.
void print_json(IFF_FILE& f, const std::string& file) {
  using ves::tools::json_string;
  std::printf("{\"name\": %s, \"size\": %lld, \"chunks\": [", json_string(file).c_str(), (long long)f.m_Size);
  // One flag per open list, the innermost last, true until that list has its first item. The
  // bottom flag belongs to the file's own list, so back() is valid outside any form too.
  std::vector<bool> first{true};
  auto comma = [&] {
    std::printf("%s", first.back() ? "" : ", ");
    first.back() = false;
  };
  walk(f, file,
       {[&](const IffEntry& e) {
          comma();
          std::printf("{\"form\": %s, \"offset\": %lld, \"size\": %d, \"chunks\": [",
                      json_string(listing_id_text(e.type)).c_str(), (long long)e.offset, e.size);
          // Pushed after comma(), which had to mark the form as an item of the list around it;
          // this flag is for the form's own chunks.
          first.push_back(true);
        },
        [&] {
          // Back to the flag of the list around the form, already false because the form itself
          // was an item there.
          first.pop_back();
          std::printf("]}");
        },
        [&](const IffEntry& e, const LISTED& l) {
          comma();
          std::printf("{\"id\": %s, \"kind\": \"%s\", \"offset\": %lld, \"size\": %d",
                      json_string(listing_id_text(e.id)).c_str(), ves::tools::booth_kind_word(l.kind), (long long)e.offset,
                      e.size);
          std::printf(", \"note\": %s", json_string(l.note).c_str());
          if (l.kind == BOOTH_CHUNK_KIND::DATA)
            std::printf(", \"data\": %s", json_string(std::string(l.data.begin(), l.data.end())).c_str());
          const std::vector<std::string>& fields = ves::tools::booth_record_fields(l.kind);
          if (!fields.empty()) {
            std::printf(", \"records\": [");
            for (size_t i = 0; i < l.records.size(); ++i) {
              std::printf("%s{", i ? ", " : "");
              // Names and values are paired by position, so booth_record_fields must keep the
              // order in which records_of read the fields.
              for (size_t k = 0; k < fields.size(); ++k)
                std::printf("%s\"%s\": %d", k ? ", " : "", fields[k].c_str(), l.records[i][k]);
              std::printf("}");
            }
            std::printf("]");
          }
          // Unlike the source form, the empty texts are kept here, so a text's place in the array
          // is its number.
          if (l.kind == BOOTH_CHUNK_KIND::TEXTS || l.kind == BOOTH_CHUNK_KIND::STRINGS ||
              l.kind == BOOTH_CHUNK_KIND::HUFFMAN) {
            std::printf(", \"texts\": [");
            for (size_t n = 0; n < l.texts.size(); ++n) std::printf("%s%s", n ? ", " : "", json_string(l.texts[n]).c_str());
            std::printf("]");
          }
          std::printf("}");
        }});
  std::printf("]}\n");
}

// The booth texts alone, found as the game finds them.
void print_texts(IFF_FILE& f, const std::string& file, bool json) {
  std::vector<std::string> texts;
  // A later TEXTS chunk replaces an earlier one, and a file without one leaves the list empty. The
  // walk still reads and checks the other chunks, so a bad one elsewhere in the file stops this
  // listing too.
  walk(f, file,
       {[](const IffEntry&) {}, [] {},
        [&](const IffEntry&, const LISTED& l) {
          if (l.kind == BOOTH_CHUNK_KIND::TEXTS) texts = l.texts;
        }});
  if (!json) {
    // The same rule for empty texts as in source_of, so these lines match those of the full
    // listing.
    for (size_t n = 0; n < texts.size(); ++n)
      if (!texts[n].empty() || n + 1 == texts.size())
        std::printf("%s\n", ves::tools::booth_text_line(uint32_t(n), texts[n]).c_str());
    return;
  }
  std::printf("{\"name\": %s, \"count\": %zu, \"texts\": [", ves::tools::json_string(file).c_str(), texts.size());
  for (size_t n = 0; n < texts.size(); ++n)
    std::printf("%s%s", n ? ", " : "", ves::tools::json_string(texts[n]).c_str());
  std::printf("]}\n");
}

// Sorts the arguments into options and names, and lets the number of names choose between listing
// and rendering. Returns 2 for wrong usage, the renderer's exit code for a picture and 0 after a
// listing.
int run(int argc, char** argv) {
  bool json = false, texts = false;
  std::vector<std::string> names;
  ves::vdata::BOOTH_RENDER render;
  bool bad = false;
  // Options may stand before, between or after the names. A --variant or --location that comes
  // last has no value, so it fails its own test, reaches the test for a leading dash and counts as
  // wrong usage.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--json"))
      json = true;
    else if (!std::strcmp(argv[i], "--texts"))
      texts = true;
    else if (!std::strcmp(argv[i], "--hotspots"))
      render.m_Hotspots = true;
    else if (!std::strcmp(argv[i], "--variant") && i + 1 < argc)
      bad |= !ves::vdata::parse_variant(argv[++i], &render.m_Variant);
    else if (!std::strcmp(argv[i], "--location") && i + 1 < argc)
      bad |= !ves::vdata::parse_location(argv[++i], &render.m_Location);
    else if (argv[i][0] == '-')
      bad = true;
    else
      names.emplace_back(argv[i]);
  }
  // One name is a file to list, three are file, panel and picture. --json and --texts shape a
  // listing, so they are refused with three names.
  if (bad || (names.size() != 1 && names.size() != 3) || (names.size() == 3 && (json || texts))) {
    std::fprintf(stderr, "usage: vdata booth %s\n", USAGE);
    return 2;
  }
  if (names.size() == 3) {
    render.m_File = names[0];
    render.m_Panel = names[1];
    render.m_Out = names[2];
    return ves::vdata::render_booth_panel(render);
  }
  IFF_FILE f;
  ves::tools::DataName name;
  name.file = names[0];
  ves::tools::open_data(f, name);
  if (texts)
    print_texts(f, names[0], json);
  else if (json)
    print_json(f, names[0]);
  else
    print_source(f, names[0]);
  f.iff_close();
  return 0;
}

}  // namespace

VDATA_COMMAND(booth, "booth", USAGE, run);

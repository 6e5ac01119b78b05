/*
 * Builds a nested IFF file from readable text in two passes. The first parses the text into a tree
 * of BOOTH_NODE, reading each block's lines as texts or records according to the kind word of its
 * chunk. The second walks that tree depth first and turns each chunk into bytes: assets come from
 * a caller's resolver, texts go through the table and Huffman writers, and records go through the
 * game's own field lists. Failures travel upward as a reason string that gains its line and chunk
 * on the way, and the first one stops the work.
 */
#include "tools/writers/game/booth_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/data/lz_unpack.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "game/booth/panel/panel_records.h"
#include "game/booth/records/records_categories.h"
#include "game/state/mission_offers.h"
#include "game/state/record_fields.h"
#include "tools/common/shape_set_memory.h"
#include "tools/writers/packing/huffman_writer.h"
#include "tools/writers/containers/chunk_source.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/packing/lz_pack.h"
#include "tools/writers/game/text_table_writer.h"

namespace ves::tools {

namespace {

// One row of the table that is searched in both directions, so a kind and a word may each appear
// in it once.
struct KIND_WORD {
  BOOTH_CHUNK_KIND kind;
  const char* word;
};
// A kind left out of here could not be named in a source and would print as an empty word.
constexpr KIND_WORD KIND_WORDS[] = {
    {BOOTH_CHUNK_KIND::SHAPES, "shapes"},     {BOOTH_CHUNK_KIND::FONT, "font"},
    {BOOTH_CHUNK_KIND::BANK, "bank"},         {BOOTH_CHUNK_KIND::DATA, "data"},
    {BOOTH_CHUNK_KIND::TEXTS, "texts"},       {BOOTH_CHUNK_KIND::STRINGS, "strings"},
    {BOOTH_CHUNK_KIND::HUFFMAN, "huffman"},   {BOOTH_CHUNK_KIND::LABELS, "labels"},
    {BOOTH_CHUNK_KIND::HOTSPOTS, "hotspots"}, {BOOTH_CHUNK_KIND::BUTTONS, "buttons"},
    {BOOTH_CHUNK_KIND::MENU, "menu"},         {BOOTH_CHUNK_KIND::CELLS, "cells"},
    {BOOTH_CHUNK_KIND::TURNING, "turning"},
};

// Kinds whose node carries just a name; their bytes come from the resolver when the file is
// written.
bool is_asset(BOOTH_CHUNK_KIND k) {
  return k == BOOTH_CHUNK_KIND::SHAPES || k == BOOTH_CHUNK_KIND::TURNING || k == BOOTH_CHUNK_KIND::FONT ||
         k == BOOTH_CHUNK_KIND::BANK;
}
// Kinds whose block lines read as "N: text"; the lines of other blocks are read as records.
bool is_text_block(BOOTH_CHUNK_KIND k) {
  return k == BOOTH_CHUNK_KIND::TEXTS || k == BOOTH_CHUNK_KIND::STRINGS || k == BOOTH_CHUNK_KIND::HUFFMAN;
}


// One record's bytes through the game's own field lists.
void put_record(BOOTH_CHUNK_KIND kind, const BoothRecord& r, uint8_t* out) {
  // Each case fills the game's struct by position, so the order of r must match the order of the
  // field list. The default case takes cells, and a new record kind needs a case of its own.
  switch (kind) {
    case BOOTH_CHUNK_KIND::LABELS:
      write_panel_label({r[0], r[1], r[2], r[3], r[4], r[5]}, out);
      break;
    case BOOTH_CHUNK_KIND::HOTSPOTS:
      // The source gives five values; the sixth member is no source field and starts at -1.
      write_hotspot_record({r[0], r[1], r[2], r[3], r[4], -1}, out);
      break;
    case BOOTH_CHUNK_KIND::BUTTONS:
      // The last two members are not source fields either: both start at the value of r[3], which
      // the source calls first.
      write_button_record({r[0], r[1], r[2], r[3], r[4], r[5], r[3], r[3]}, out);
      break;
    case BOOTH_CHUNK_KIND::MENU:
      write_menu_entry({r[0], r[1], r[2], r[3]}, out);
      break;
    default:
      write_bbs_cell({r[0], r[1], r[2], r[3]}, out);
  }
}

// Returns the values in the order of booth_record_fields, whatever order the line gave them in,
// with unused slots at 0. The copy fits as long as no kind has more than BOOTH_MAX_FIELDS fields.
std::optional<BoothRecord> parse_record(BOOTH_CHUNK_KIND kind, const std::string& line, std::string* why) {
  const auto values = parse_field_line(line, booth_record_fields(kind), booth_kind_word(kind), why);
  if (!values) return std::nullopt;
  BoothRecord r{};
  std::copy(values->begin(), values->end(), r.begin());
  return r;
}

// Finds the largest pixel value of a shape by drawing it on a zeroed canvas of exactly its size,
// which spares this code from decoding the shape's rows itself.
int32_t highest_pixel(const SHAPE_FILE* set, int32_t n) {
  // Both words pack two halves, width or x in the high one and height or y in the low one; the
  // offset halves are signed.
  const uint32_t size = shape_size(set, n), offset = shape_offset(set, n);
  const int32_t w = int32_t(size >> 16), h = int32_t(size & 0xFFFF);
  // A shape without area has no pixels, so it counts as 0 and passes any limit.
  if (w <= 0 || h <= 0) return 0;
  std::vector<uint8_t> pixels(size_t(w) * size_t(h), 0);
  // The bitmap and canvas take the last column and row rather than the size, hence the minus one.
  GFX_BITMAP bitmap{pixels.data(), w - 1, h - 1};
  const CANVAS canvas{&bitmap, 0, 0, w - 1, h - 1};
  // Drawing at the negated offset cancels the shape's own: one with offset 5,-3 is drawn at -5,3
  // and lands at 0,0, fully on the canvas.
  draw_shape(&canvas, set, n, -int32_t(int16_t(offset >> 16)), -int32_t(int16_t(offset & 0xFFFF)));
  return *std::max_element(pixels.begin(), pixels.end());
}

// What the recursive writers share. The error pointer aims at a local string of write_booth_iff,
// so they may write to it without a null test.
struct WRITE_CONTEXT {
  const BoothAssetResolver& assets;
  std::string* error;
};

// Fetches a named asset, checks its unpacked form, and returns the packed bytes for the chunk.
std::optional<Bytes> asset_chunk(const BOOTH_NODE& n, const std::string& form, WRITE_CONTEXT& ctx) {
  std::string why;
  // A resolver that was never set is treated like one that finds nothing.
  std::optional<BOOTH_ASSET> asset = ctx.assets ? ctx.assets(n.kind, n.name, &why) : std::nullopt;
  auto refuse = [&](const std::string& reason) -> std::optional<Bytes> {
    *ctx.error = reason;
    return std::nullopt;
  };
  if (!asset) return refuse(n.name + ": " + (why.empty() ? "no such asset" : why));
  // The checks below need plain bytes, so a stored asset is unpacked just for them.
  std::optional<Bytes> plain = asset->stored ? lz_unpack_bytes(asset->bytes) : asset->bytes;
  if (!plain) return refuse(n.name + ": not an LZ-packed chunk");
  if (n.kind == BOOTH_CHUNK_KIND::SHAPES || n.kind == BOOTH_CHUNK_KIND::TURNING) {
    const std::string problem = shape_set_problem(plain->data(), plain->size());
    if (!problem.empty()) return refuse(n.name + ": bad shape set (" + problem + ")");
    if (n.kind == BOOTH_CHUNK_KIND::TURNING) {
      const int32_t scratch = booth_turning_scratch(form);
      // A scratch size of 0 means the form has no area for turning pictures.
      if (scratch == 0) return refuse(n.name + ": turning pictures belong to BUY_ or EQUP");
      ShapeSetMemory set(*plain);
      const uint8_t* b = plain->data();
      // The frame count is the little-endian word at bytes 4-7: bytes 10 01 00 00 (hex) give 272.
      // It is read after the shape set check has passed.
      const int32_t count = int32_t(b[4] | b[5] << 8 | b[6] << 16 | uint32_t(b[7]) << 24);
      for (int32_t f = 0; f < count; ++f) {
        const uint32_t size = shape_size(set.set(), f);
        // The product is taken in 64 bits because two 16-bit sides can exceed an int32. In EQUP a
        // 190 x 180 frame is exactly 34200 and still fits; 190 x 181 is refused.
        if (int64_t(size >> 16) * int64_t(size & 0xFFFF) > scratch)
          return refuse(n.name + ": frame " + std::to_string(f) + " is larger than the " + std::to_string(scratch) +
                        "-byte scratch");
      }
    }
    // Only this one shape set holds glow masks, so the pixel scan is limited to it.
    if (form == "STD_" && n.id == "SHP1") {
      ShapeSetMemory set(*plain);
      for (int32_t g = BOOTH_GLOW_FIRST; g <= BOOTH_GLOW_LAST; ++g)
        if (highest_pixel(set.set(), g) > BOOTH_GLOW_MAX)
          return refuse(n.name + ": glow mask " + std::to_string(g) + " has pixel values above " +
                        std::to_string(BOOTH_GLOW_MAX));
    }
  }
  if (n.kind == BOOTH_CHUNK_KIND::FONT && !font_data_valid(plain->data(), uint32_t(plain->size())))
    return refuse(n.name + ": bad font");
  // A stored asset goes out byte for byte as it came, which avoids packing it a second time.
  return asset->stored ? asset->bytes : lz_pack(*plain);
}

// Gives a chunk's final bytes. Assets, data and text kinds return early; the record kinds leave
// the switch and share the code below it.
std::optional<Bytes> chunk_bytes(const BOOTH_NODE& n, const std::string& form, WRITE_CONTEXT& ctx) {
  auto refuse = [&](const std::string& reason) -> std::optional<Bytes> {
    *ctx.error = reason;
    return std::nullopt;
  };
  if (is_asset(n.kind)) return asset_chunk(n, form, ctx);
  switch (n.kind) {
    case BOOTH_CHUNK_KIND::DATA:
      return n.data;
    case BOOTH_CHUNK_KIND::TEXTS:
      // Offset text tables are LZ-packed, unlike the strings and Huffman kinds below.
      return lz_pack(write_text_table(n.texts));
    case BOOTH_CHUNK_KIND::STRINGS: {
      if (n.texts.size() > size_t(BOOTH_STRING_COUNT)) return refuse("more than 24 strings");
      ByteWriter w;
      // Missing strings are written empty so that the count is fixed: 3 texts give 3 strings and
      // 21 empty ones.
      for (size_t k = 0; k < size_t(BOOTH_STRING_COUNT); ++k) w.zstring(k < n.texts.size() ? n.texts[k] : "");
      return w.take();
    }
    case BOOTH_CHUNK_KIND::HUFFMAN: {
      // texts.size() is the highest text number plus one, not the number of lines given, so gaps
      // count as empty strings here.
      if (form == "BBS_" && n.id == "TXT2" && n.texts.size() < size_t(2 * BOARD_WINGMAN_COUNT))
        return refuse(std::to_string(n.texts.size()) + " strings, short of two for each of the " +
                      std::to_string(BOARD_WINGMAN_COUNT) + " wingmen");
      std::optional<Bytes> table = huffman_table(n.texts);
      if (!table) return refuse("a string holds byte 255");
      return table;
    }
    default:
      break;
  }
  const size_t size = booth_record_size(booth_game_records(n.kind));
  const bool cells = n.kind == BOOTH_CHUNK_KIND::CELLS;
  // Cells have a fixed count and no terminator, so a wrong number could not be detected from the
  // data itself.
  if (cells && n.records.size() != size_t(BBS_CELL_COUNT)) return refuse("cells hold exactly 9 records");
  // Other kinds get room for one more record, the terminator: 3 labels take 4 record sizes.
  Bytes out((n.records.size() + (cells ? 0 : 1)) * size);
  for (size_t i = 0; i < n.records.size(); ++i) put_record(n.kind, n.records[i], out.data() + i * size);
  // Only the first field carries the end mark; the remaining source fields are 0.
  if (!cells) put_record(n.kind, {BOOTH_LIST_END}, out.data() + n.records.size() * size);
  std::string problem;
  // Runs the game's own check over the finished bytes, so its limits need not be repeated here. A
  // negative result means refusal.
  if (check_booth_records(booth_game_records(n.kind), out.data(), out.size(), &problem) < 0) return refuse(problem);
  return out;
}

// True for a chunk, not a FORM, named DAT plus a digit from 1 up to the category count; with four
// categories DAT4 matches and DAT5 does not.
bool is_records_table(const BOOTH_NODE& n) {
  return !n.form && n.id.size() == 4 && n.id.compare(0, 3, "DAT") == 0 && n.id[3] >= '1' &&
         n.id[3] < char('1' + RECORDS_CATEGORY_COUNT);
}

// What the public records' form lacks: each of DAT1-DAT4 that it holds a
// string table of entries x strings, followed by a picture chunk for each
// entry. A missing one is the game's to report, as any missing chunk.
std::string records_problem(const BOOTH_NODE& form) {
  for (int32_t k = 0; k < RECORDS_CATEGORY_COUNT; ++k) {
    const std::string dat = "DAT" + std::to_string(k + 1);
    const RECORDS_CATEGORY& c = records_categories[k];
    size_t at = 0;
    while (at < form.children.size() && (form.children[at].form || form.children[at].id != dat)) ++at;
    if (at == form.children.size()) continue;
    const BOOTH_NODE& table = form.children[at];
    // Each entry owns a fixed run of strings, so 10 entries of 3 strings need at least 30.
    const size_t strings = size_t(c.m_Entries) * size_t(c.m_Strings);
    if (table.kind != BOOTH_CHUNK_KIND::HUFFMAN || table.texts.size() < strings)
      return "line " + std::to_string(table.line) + ": chunk " + dat + ": " + std::to_string(table.texts.size()) +
             " strings, short of " + std::to_string(strings) + " (" + std::to_string(c.m_Entries) + " entries of " +
             std::to_string(c.m_Strings) + ")";
    // Its pictures: the chunks up to the next table.
    size_t pictures = 0;
    // The next table or the end of the form closes the run, so pictures must directly follow the
    // table they belong to.
    for (size_t n = at + 1; n < form.children.size() && !is_records_table(form.children[n]); ++n) ++pictures;
    if (pictures < size_t(c.m_Entries))
      return "line " + std::to_string(table.line) + ": chunk " + dat + ": " + std::to_string(pictures) +
             " chunks after it, short of a picture for each of its " + std::to_string(c.m_Entries) + " entries";
  }
  return "";
}

// Writes a node and everything below it. The form argument is the type of the enclosing FORM,
// empty for the top node, and selects the checks that depend on where a chunk stands.
bool write_node(IffWriter& w, const BOOTH_NODE& n, const std::string& form, WRITE_CONTEXT& ctx) {
  if (n.form && n.id == "RECD") {
    // Checked before the children are written, because it relates several of them to each other
    // and no single chunk can show it.
    const std::string problem = records_problem(n);
    if (!problem.empty()) {
      *ctx.error = "FORM RECD: " + problem;
      return false;
    }
  }
  if (n.form) {
    w.begin_form(n.id);
    for (const BOOTH_NODE& child : n.children)
      if (!write_node(w, child, n.id, ctx)) return false;
    w.end_form();
    return true;
  }
  std::optional<Bytes> bytes = chunk_bytes(n, form, ctx);
  // The reason from chunk_bytes knows nothing of its place, so the line, chunk and form are put in
  // front of it here.
  if (!bytes) {
    *ctx.error = "line " + std::to_string(n.line) + ": chunk " + n.id + " of " + form + ": " + *ctx.error;
    return false;
  }
  w.chunk(n.id, *bytes);
  return true;
}

}  // namespace

// Kinds that are not records also come out as labels, so callers must have ruled those out first.
BOOTH_RECORDS booth_game_records(BOOTH_CHUNK_KIND kind) {
  switch (kind) {
    case BOOTH_CHUNK_KIND::HOTSPOTS:
      return BOOTH_RECORDS::HOTSPOTS;
    case BOOTH_CHUNK_KIND::BUTTONS:
      return BOOTH_RECORDS::BUTTONS;
    case BOOTH_CHUNK_KIND::MENU:
      return BOOTH_RECORDS::MENU_ENTRIES;
    case BOOTH_CHUNK_KIND::CELLS:
      return BOOTH_RECORDS::BBS_CELLS;
    default:
      return BOOTH_RECORDS::LABELS;
  }
}

int32_t booth_turning_scratch(const std::string& form) {
  if (form == "BUY_") return BOOTH_DEALER_SCRATCH;
  if (form == "EQUP") return BOOTH_SHOP_SCRATCH;
  return 0;
}

const char* booth_kind_word(BOOTH_CHUNK_KIND kind) {
  for (const KIND_WORD& k : KIND_WORDS)
    if (k.kind == kind) return k.word;
  return "";
}

// Leaves *kind untouched when the word is unknown.
bool booth_kind_of_word(const std::string& word, BOOTH_CHUNK_KIND* kind) {
  for (const KIND_WORD& k : KIND_WORDS)
    if (word == k.word) {
      *kind = k.kind;
      return true;
    }
  return false;
}

// Collects the names by running the game's field lists with an io object that notes each name and
// ignores the value, so the source's field names and order follow the game's structs.
const std::vector<std::string>& booth_record_fields(BOOTH_CHUNK_KIND kind) {
  // The names of the game's own field lists.
  struct FIELD_NAMES : FIELD_IO<FIELD_NAMES> {
    std::vector<std::string> names;
    void number(const char* name, int32_t) { names.emplace_back(name); }
  };
  // The lists need a record to visit; a default one will do, as its values are not used.
  auto names_of = [](auto record, auto list) {
    FIELD_NAMES io;
    list(io, record);
    return io.names;
  };
  static const std::map<BOOTH_CHUNK_KIND, std::vector<std::string>> fields = {
      {BOOTH_CHUNK_KIND::LABELS, names_of(PANEL_LABEL{}, panel_label_fields)},
      {BOOTH_CHUNK_KIND::HOTSPOTS, names_of(BOOTH_HOTSPOT{}, hotspot_record_fields)},
      {BOOTH_CHUNK_KIND::BUTTONS, names_of(BOOTH_BUTTON{}, button_record_fields)},
      {BOOTH_CHUNK_KIND::MENU, names_of(MENU_ENTRY{}, menu_entry_fields)},
      {BOOTH_CHUNK_KIND::CELLS, names_of(BBS_CELL{}, bbs_cell_fields)},
  };
  // Static, so that the reference returned for other kinds stays valid.
  static const std::vector<std::string> none;
  const auto it = fields.find(kind);
  return it == fields.end() ? none : it->second;
}

namespace {

// A node of the shared source form as the booth's: a block's lines read as
// texts or records of its kind. The reason, with its line, when one is bad.
std::string booth_node(const SOURCE_NODE& in, BOOTH_NODE* out) {
  out->form = in.form;
  out->id = in.id;
  out->line = in.line;
  out->name = in.name;
  out->data = in.data;
  // The result can be ignored: parse_booth_source has already had the parser refuse words that
  // this function does not know.
  if (!in.form) booth_kind_of_word(in.kind, &out->kind);
  // Needed because an empty string in texts could be either a gap or a text given as empty.
  std::vector<bool> given;  // the text numbers given so far
  for (const SOURCE_LINE& l : in.lines) {
    const std::string at = "line " + std::to_string(l.line) + ": ";
    std::string why;
    if (is_text_block(out->kind)) {
      // A single line parses as a whole table whose last element is its text: "121: Welcome" gives
      // 122 elements, so n is 121.
      const auto one = parse_text_source(l.text, &why);
      // The parser's own prefix, up to the first colon and space, is cut off, since it saw one
      // line and the line in the whole source is what helps.
      if (!one) return at + why.substr(why.find(": ") + 2);
      const size_t n = one->size() - 1;
      // Both vectors grow together so that n indexes either; numbers may come in any order.
      if (n >= out->texts.size()) {
        out->texts.resize(n + 1);
        given.resize(n + 1);
      }
      if (given[n]) return at + "text " + std::to_string(n) + " given twice";
      given[n] = true;
      out->texts[n] = one->back();
    } else {
      const auto record = parse_record(out->kind, l.text, &why);
      if (!record) return at + why;
      out->records.push_back(*record);
    }
  }
  for (const SOURCE_NODE& child : in.children) {
    // The new child's reference holds during the call, which adds only to the child's own vectors.
    const std::string why = booth_node(child, &out->children.emplace_back());
    if (!why.empty()) return why;
  }
  return "";
}

}  // namespace

std::optional<BOOTH_NODE> parse_booth_source(const std::string& source, std::string* error) {
  const auto top = parse_chunk_source(
      source,
      [](const std::string& word, SOURCE_SHAPE* shape) {
        // Tells the shared parser what follows a kind word: a quoted literal, a name, or a block
        // closed by END.
        BOOTH_CHUNK_KIND kind{};
        if (!booth_kind_of_word(word, &kind)) return false;
        *shape = kind == BOOTH_CHUNK_KIND::DATA ? SOURCE_SHAPE::LITERAL
                 : is_asset(kind)               ? SOURCE_SHAPE::ASSET
                                                : SOURCE_SHAPE::BLOCK;
        return true;
      },
      error);
  if (!top) return std::nullopt;
  BOOTH_NODE out;
  const std::string why = booth_node(*top, &out);
  if (!why.empty()) {
    if (error) *error = why;
    return std::nullopt;
  }
  return out;
}

std::optional<Bytes> write_booth_iff(const BOOTH_NODE& top, const BoothAssetResolver& assets, std::string* error) {
  std::string why;
  // Reasons gather in a local string, so the caller may pass a null error.
  WRITE_CONTEXT ctx{assets, &why};
  IffWriter w;
  if (!write_node(w, top, "", ctx)) {
    if (error) *error = why;
    return std::nullopt;
  }
  return w.finish();
}

std::optional<Bytes> write_booth_source(const std::string& source, const BoothAssetResolver& assets,
                                        std::string* error) {
  const std::optional<BOOTH_NODE> top = parse_booth_source(source, error);
  if (!top) return std::nullopt;
  return write_booth_iff(*top, assets, error);
}

// The inverse of parse_record, with the fields in file order, such as "text=64 x=250".
std::string booth_record_line(BOOTH_CHUNK_KIND kind, const BoothRecord& record) {
  const std::vector<std::string>& names = booth_record_fields(kind);
  std::string out;
  for (size_t f = 0; f < names.size(); ++f) out += (f ? " " : "") + names[f] + "=" + std::to_string(record[f]);
  return out;
}

std::string booth_text_line(uint32_t n, const std::string& text) {
  std::string out = std::to_string(n) + ": ";
  for (char c : text) {
    const uint8_t b = uint8_t(c);
    // These three bytes are written as escapes here instead of being left to text_source_line.
    if (b >= 0xF9 && b <= 0xFB) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      // Formats the character as the whole of text 0 and drops the three characters "0: ", which
      // borrows that function's escaping.
      out += text_source_line(0, std::string(1, c)).substr(3);
    }
  }
  return out;
}

std::string booth_data_literal(const Bytes& bytes) { return quoted_literal(bytes); }

}  // namespace ves::tools

/*
 * Turns the readable source into the bytes of an IFF file. write_pad_source parses the text into a
 * tree, and write_node walks it depth first, opening a form for each form node and writing one
 * chunk for each leaf. A leaf's bytes are its literal data, a packed asset from the resolver, or
 * records built from the lines of its block. Finished records are read back by read_pad_records
 * before they are accepted. The first failure ends the walk, and its reason travels up through the
 * error string.
 */
#include "tools/writers/game/pad_writer.h"

#include <map>

#include "engine/data/byte_order.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "game/pad/pad_records.h"
#include "game/state/record_fields.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/packing/lz_pack.h"

namespace ves::tools {

namespace {

struct KIND_WORD {
  PAD_CHUNK_KIND kind;
  const char* word;
  SOURCE_SHAPE shape;
};
// Parser, writer and both lookups share this table; the shape tells the parser what follows the
// word. A kind without a row would get the word "" from pad_kind_word and could not be named in a
// source.
constexpr KIND_WORD KIND_WORDS[] = {
    {PAD_CHUNK_KIND::SHAPES, "shapes", SOURCE_SHAPE::ASSET}, {PAD_CHUNK_KIND::FONT, "font", SOURCE_SHAPE::ASSET},
    {PAD_CHUNK_KIND::BANK, "bank", SOURCE_SHAPE::ASSET},     {PAD_CHUNK_KIND::DATA, "data", SOURCE_SHAPE::LITERAL},
    {PAD_CHUNK_KIND::TEXTS, "texts", SOURCE_SHAPE::BLOCK},   {PAD_CHUNK_KIND::PLACES, "places", SOURCE_SHAPE::BLOCK},
};
constexpr size_t MAX_TEXT_LISTS = 2;

const KIND_WORD* kind_word(const std::string& word) {
  for (const KIND_WORD& k : KIND_WORDS)
    if (word == k.word) return &k;
  return nullptr;
}

// Writes through error unchecked, so it must not be null; write_pad_source passes its own string
// down for that reason.
std::optional<Bytes> refuse(std::string* error, const std::string& why) {
  *error = why;
  return std::nullopt;
}

// Bytes marked stored are unpacked only to be checked and then go out exactly as they came; other
// bytes are checked as they are and packed at the end.
std::optional<Bytes> asset_chunk(PAD_CHUNK_KIND kind, const SOURCE_NODE& n, const PadAssetResolver& assets,
                                 std::string* error) {
  std::string why;
  std::optional<CHUNK_ASSET> asset = assets ? assets(kind, n.name, &why) : std::nullopt;
  if (!asset) return refuse(error, n.name + ": " + (why.empty() ? "no such asset" : why));
  const std::optional<Bytes> plain = asset->stored ? lz_unpack_bytes(asset->bytes) : asset->bytes;
  if (!plain) return refuse(error, n.name + ": not an LZ-packed chunk");
  if (kind == PAD_CHUNK_KIND::SHAPES) {
    const std::string problem = shape_set_problem(plain->data(), plain->size());
    if (!problem.empty()) return refuse(error, n.name + ": bad shape set (" + problem + ")");
  }
  if (kind == PAD_CHUNK_KIND::FONT && !font_data_valid(plain->data(), uint32_t(plain->size())))
    return refuse(error, n.name + ": bad font");
  return asset->stored ? asset->bytes : lz_pack(*plain);
}

// v must hold six values in field order. Both kinds fill a record of PAD_TEXT_SIZE bytes, the step
// read_pad_records uses for either.
void put_record(PAD_CHUNK_KIND kind, const std::vector<int32_t>& v, ByteWriter* out) {
  uint8_t bytes[PAD_TEXT_SIZE];
  if (kind == PAD_CHUNK_KIND::TEXTS)
    write_pad_text({v[0], v[1], v[2], v[3], v[4], v[5]}, bytes);
  else
    write_map_place({v[0], v[1], v[2], v[3], v[4], v[5]}, bytes);
  out->bytes(bytes, sizeof bytes);
}

// Two lines in a places block give three records, the last being the end record. In a texts block,
// one line, NEXT and one line give four, since each list gets its own end.
std::optional<Bytes> record_chunk(PAD_CHUNK_KIND kind, const SOURCE_NODE& n, std::string* error) {
  ByteWriter out;
  size_t lists = 1;
  const std::vector<int32_t> end = {PAD_LIST_END, 0, 0, 0, 0, 0};
  for (const SOURCE_LINE& l : n.lines) {
    // The comment is stripped first, so NEXT may carry one. In a places block the word has no
    // special meaning and is parsed as a record line.
    if (kind == PAD_CHUNK_KIND::TEXTS && source_without_comment(l.text) == PAD_SECOND_LIST) {
      // The count starts at 1 for the list already open: the first NEXT makes it 2, a second makes
      // it 3 and is refused.
      if (++lists > MAX_TEXT_LISTS) return refuse(error, "line " + std::to_string(l.line) + ": a third list");
      put_record(kind, end, &out);
      continue;
    }
    std::string why;
    const auto values = parse_field_line(l.text, pad_record_fields(kind), pad_kind_word(kind), &why);
    if (!values) return refuse(error, "line " + std::to_string(l.line) + ": " + why);
    // Such a record would be taken for the end record and cut its list short when read.
    if ((*values)[0] == PAD_LIST_END)
      return refuse(error, "line " + std::to_string(l.line) + ": text -1 ends a list and is written for it");
    put_record(kind, *values, &out);
  }
  put_record(kind, end, &out);
  Bytes bytes = out.take();
  std::string why;
  // The checks on the values run here, over the whole chunk, so their reason has no record line of
  // its own; write_node adds the chunk's line.
  if (!read_pad_records(kind, bytes, &why)) return refuse(error, why);
  return bytes;
}

// FORM TMAP as the area map reads it: SHP1 shapes, DAT1 places, then per
// further map a places chunk, and after each places chunk its picture (a
// shape set). Empty when it is so, else what is wrong.
std::string tmap_problem(const SOURCE_NODE& tmap) {
  // A data chunk stands for bytes the writer does not judge: with one the
  // form is written as it stands (damaged maps for tests).
  for (const SOURCE_NODE& c : tmap.children)
    if (!c.form && c.kind == pad_kind_word(PAD_CHUNK_KIND::DATA)) return "";
  bool shapes = false;
  // DAT1 itself counts as 0, so even numbers are places, odd ones pictures, and half the number is
  // the map. DAT1, MAP0, PLA1, MAP1 count 0, 1, 2, 3 and belong to maps 0, 0, 1, 1.
  int32_t after_dat1 = -1;  // chunks since DAT1
  for (const SOURCE_NODE& c : tmap.children) {
    const std::string at = "line " + std::to_string(c.line) + ": ";
    if (after_dat1 < 0) {
      if (c.form) return at + "a FORM in TMAP";
      // SHP1 is looked for only before DAT1; from DAT1 on, chunks are judged by position and kind,
      // not by id.
      if (c.id == "SHP1") shapes = c.kind == pad_kind_word(PAD_CHUNK_KIND::SHAPES);
      if (c.id != "DAT1") continue;
      after_dat1 = 0;
    } else {
      ++after_dat1;
    }
    const bool places = after_dat1 % 2 == 0;
    const PAD_CHUNK_KIND want = places ? PAD_CHUNK_KIND::PLACES : PAD_CHUNK_KIND::SHAPES;
    if (c.form || c.kind != pad_kind_word(want))
      return at + "map " + std::to_string(after_dat1 / 2) + "'s " + (places ? "places" : "picture") + " must be " +
             pad_kind_word(want);
  }
  if (!shapes) return "FORM TMAP without SHP1 shapes";
  if (after_dat1 < 0) return "FORM TMAP without DAT1";
  // An even count at the end means the last chunk was places, so that map's picture did not
  // follow.
  if (after_dat1 % 2 == 0) return "map " + std::to_string(after_dat1 / 2) + " has no picture";
  return "";
}

// form is the id of the enclosing form, used only in messages. After a false return w may still
// have open forms, so the caller must drop it.
bool write_node(IffWriter& w, const SOURCE_NODE& n, const std::string& form, const PadAssetResolver& assets,
                std::string* error) {
  if (n.form) {
    if (n.id == "TMAP") {
      const std::string problem = tmap_problem(n);
      if (!problem.empty()) {
        *error = problem;
        return false;
      }
    }
    w.begin_form(n.id);
    for (const SOURCE_NODE& child : n.children)
      if (!write_node(w, child, n.id, assets, error)) return false;
    w.end_form();
    return true;
  }
  PAD_CHUNK_KIND kind{};
  // The result can be ignored because the parser's word callback, built on the same table, answers
  // false for unknown words.
  pad_kind_of_word(n.kind, &kind);
  std::optional<Bytes> bytes;
  if (kind == PAD_CHUNK_KIND::DATA)
    bytes = n.data;
  else if (kind == PAD_CHUNK_KIND::TEXTS || kind == PAD_CHUNK_KIND::PLACES)
    bytes = record_chunk(kind, n, error);
  else
    bytes = asset_chunk(kind, n, assets, error);
  if (!bytes) {
    const std::string why = *error;
    *error = "line " + std::to_string(n.line) + ": chunk " + n.id + " of " + form + ": " + why;
    return false;
  }
  w.chunk(n.id, *bytes);
  return true;
}

}  // namespace

const char* pad_kind_word(PAD_CHUNK_KIND kind) {
  for (const KIND_WORD& k : KIND_WORDS)
    if (k.kind == kind) return k.word;
  return "";
}

// An unknown word leaves *kind untouched.
bool pad_kind_of_word(const std::string& word, PAD_CHUNK_KIND* kind) {
  const KIND_WORD* k = kind_word(word);
  if (k) *kind = k->kind;
  return k != nullptr;
}

// Runs the records' own field functions with an io that collects names and ignores values, so the
// source's words follow those functions in name and order. The lists are static, so the returned
// reference stays valid.
const std::vector<std::string>& pad_record_fields(PAD_CHUNK_KIND kind) {
  struct FIELD_NAMES : FIELD_IO<FIELD_NAMES> {
    std::vector<std::string> names;
    void number(const char* name, int32_t) { names.emplace_back(name); }
  };
  auto names_of = [](auto record, auto list) {
    FIELD_NAMES io;
    list(io, record);
    return io.names;
  };
  static const std::vector<std::string> texts = names_of(PAD_TEXT{}, pad_text_fields);
  static const std::vector<std::string> places = names_of(MAP_PLACE{}, map_place_fields);
  static const std::vector<std::string> none;
  return kind == PAD_CHUNK_KIND::TEXTS ? texts : kind == PAD_CHUNK_KIND::PLACES ? places : none;
}

// The first pass always runs, so even empty bytes go through the check. Bytes left after a places
// list or a second text list are not looked at.
std::optional<std::vector<std::vector<PadRecord>>> read_pad_records(PAD_CHUNK_KIND kind, const Bytes& bytes,
                                                                    std::string* why) {
  std::vector<std::vector<PadRecord>> lists;
  size_t at = 0;
  // A second text list is read where the bytes go on after the first.
  while (lists.empty() || (kind == PAD_CHUNK_KIND::TEXTS && lists.size() < MAX_TEXT_LISTS && at < bytes.size())) {
    const int32_t n = kind == PAD_CHUNK_KIND::TEXTS ? check_pad_text_list(bytes.data() + at, bytes.size() - at, why)
                                                   : check_map_places(bytes.data() + at, bytes.size() - at, why);
    if (n < 0) return std::nullopt;
    std::vector<PadRecord>& list = lists.emplace_back();
    for (int32_t i = 0; i < n; ++i, at += PAD_TEXT_SIZE) {
      PadRecord r{};
      for (size_t f = 0; f < r.size(); ++f) r[f] = read_le32s(bytes.data() + at + 4 * f);
      list.push_back(r);
    }
    // Steps over the end record, which n leaves out: after two texts, at stands at three record
    // sizes, where a second list would begin.
    at += PAD_TEXT_SIZE;
  }
  return lists;
}

std::string pad_record_line(PAD_CHUNK_KIND kind, const PadRecord& record) {
  return field_line(pad_record_fields(kind), std::vector<int32_t>(record.begin(), record.end()));
}

std::optional<Bytes> write_pad_source(const std::string& source, const PadAssetResolver& assets, std::string* error) {
  std::string why;
  const auto top = parse_chunk_source(
      source,
      [](const std::string& word, SOURCE_SHAPE* shape) {
        const KIND_WORD* k = kind_word(word);
        if (k) *shape = k->shape;
        return k != nullptr;
      },
      &why);
  IffWriter w;
  // Errors collect in the local why, so callers may pass a null error.
  if (!top || !write_node(w, *top, "", assets, &why)) {
    if (error) *error = why;
    return std::nullopt;
  }
  return w.finish();
}

}  // namespace ves::tools

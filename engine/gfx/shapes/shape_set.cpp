// Shape set entries, their validation and palette patches.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/data/iff_file.h"
#include "engine/gfx/shapes/shape_entry.h"
#include "engine/memory/memory.h"

using namespace shape_detail;
using ves::read_le32;

namespace {

// Checks the raw bytes of a shape set once, keeps a verdict byte per entry after them, and answers
// questions about the entries in place. A load goes through shape_set_require, which copies the
// bytes behind room for a prefix, and shape_set_build, where check_set walks the entry table,
// parses the data and classes it as shape, palette or raw data. The prefix tag that shape_set_at
// looks for is written only after the check has passed. The accessors and palette patch functions
// take such a built set and lean on the offsets and record counts checked then.
std::string format(const char* fmt, long long a, long long b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, fmt, a, b);
  return text;
}

bool has_magic(const uint8_t* bytes) { return std::memcmp(bytes, SHAPE_MAGIC, 4) == 0; }

bool sane(int32_t v) { return v >= -32768 && v <= 32767; }

// A shape parsed at `offset`: what is wrong with it ("" when well formed),
// where its rows end, and whether its box is empty.
struct SHAPE_PARSE {
  std::string m_Problem;
  size_t m_End = 0;
  bool m_Empty = false;
  bool m_NoHeader = false;  // the problem lies in the header: no shape starts here
  bool m_ShortRuns = false;  // at least half of its runs are shorter than 16 pixels
};

// Walks the row codes without drawing and stops at the first fault. m_End is counted from the
// start of the set, not of the shape. The empty-box test comes before the range test, so an
// inverted box passes whatever its coordinates.
SHAPE_PARSE parse_shape(const uint8_t* bytes, size_t size, size_t offset) {
  if (offset > size || size - offset < SHAPE_HEADER_SIZE) return {"header outside the set", 0, false, true};
  const SHAPE_BOX box = read_box(bytes + offset);
  size_t at = offset + SHAPE_HEADER_SIZE;
  // An inverted box is an empty shape: the drawers stop before its rows.
  if (box.m_Right < box.m_Left || box.m_Bottom < box.m_Top) return {"", at, true};
  if (!sane(box.m_Left) || !sane(box.m_Top) || !sane(box.m_Right) || !sane(box.m_Bottom))
    return {"box out of range", 0, false, true};
  const int64_t width = int64_t(box.m_Right) - box.m_Left + 1;
  const int64_t rows = int64_t(box.m_Bottom) - box.m_Top + 1;
  int64_t runs = 0, short_runs = 0;
  // A row may cover less than the box but not more. In a box 10 wide, the codes 1 4, 7 a b c, 6 v,
  // 0 give 4 skipped, 3 literal and 3 repeated pixels, so x reaches 10 and the row passes.
  for (int64_t row = 0; row < rows; ++row) {
    int64_t x = 0;
    for (;;) {
      if (at >= size) return {format("row %lld runs past the end of the set", row)};
      const uint8_t code = bytes[at++];
      if (code == SHAPE_END_ROW) break;
      runs += code != SHAPE_SKIP;
      short_runs += code != SHAPE_SKIP && code < FIRST_LONG_RUN_CODE;
      size_t operands = 1;
      int64_t pixels;
      if (code == SHAPE_SKIP) {
        if (at >= size) return {format("row %lld runs past the end of the set", row)};
        pixels = bytes[at];
      } else {
        pixels = code >> 1;
        if (code & 1) operands = size_t(pixels);
      }
      if (size - at < operands) return {format("row %lld runs past the end of the set", row)};
      at += operands;
      x += pixels;
      if (x > width) return {format("row %lld covers %lld pixels, more than its box", row, x)};
    }
  }
  // 2 short runs out of 4 set the flag and 1 out of 3 does not; a shape made of skips alone has no
  // runs and leaves it clear.
  return {"", at, false, false, short_runs * 2 >= runs && runs > 0};
}

// The entry table of a set whose header and table were found inside it.
struct ENTRY_TABLE {
  const uint8_t* m_pBytes;
  size_t m_Size;
  uint64_t m_Count;
  std::vector<size_t> m_Starts;  // every offset the table names, sorted

  // table_inside must have passed first: the constructor reads the count and the whole table
  // without a bounds test.
  ENTRY_TABLE(const uint8_t* bytes, size_t size) : m_pBytes(bytes), m_Size(size), m_Count(read_le32(bytes + 4)) {
    m_Starts.reserve(size_t(m_Count) * 2);
    for (uint64_t n = 0; n < m_Count; ++n) {
      m_Starts.push_back(data_offset(n));
      if (patch_offset(n) != 0) m_Starts.push_back(patch_offset(n));
    }
    std::sort(m_Starts.begin(), m_Starts.end());
  }
  const uint8_t* entry(uint64_t n) const { return m_pBytes + SHAPE_SET_HEADER_SIZE + SHAPE_ENTRY_SIZE * n; }
  size_t data_offset(uint64_t n) const { return read_le32(entry(n)); }
  size_t patch_offset(uint64_t n) const { return read_le32(entry(n) + 4); }
  // Where entry n's data can end: at the next offset the table names, or at
  // the end of the set.
  size_t extent(uint64_t n) const {
    const size_t offset = data_offset(n);
    // upper_bound finds a strictly greater offset, so entries that share data do not get an extent
    // of 0: with starts 24, 24 and 800, both entries at 24 extend 776 bytes. With no later start
    // the offset must not exceed m_Size, or the subtraction wraps.
    const auto next = std::upper_bound(m_Starts.begin(), m_Starts.end(), offset);
    return (next == m_Starts.end() ? m_Size : *next) - offset;
  }
  bool palette_sized(uint64_t n) const { return extent(n) >= RGB_PALETTE_SIZE && extent(n) <= RGB_PALETTE_SIZE + 3; }
};

// Dividing the room instead of multiplying the count rules out overflow for a huge count: 24 bytes
// leave 16 after the header, enough for 2 entries. The size test runs first because the other two
// read the header.
bool table_inside(const uint8_t* bytes, size_t size) {
  return size >= SHAPE_SET_HEADER_SIZE && has_magic(bytes) &&
         (size - SHAPE_SET_HEADER_SIZE) / SHAPE_ENTRY_SIZE >= read_le32(bytes + 4);
}

// What entry n holds, from its parse: a palette is a palette-sized entry that
// is no shape, or whose rows (if it reads as one) leave most of it unused.
SHAPE_ENTRY_KIND kind_of(const ENTRY_TABLE& table, uint64_t n, const SHAPE_PARSE& shape) {
  const size_t offset = table.data_offset(n);
  // Palette bytes can parse as a shape by chance, so the unused bytes decide: an all-black palette
  // reads as a 1 x 1 box with one empty row, ends after 25 of its 768 bytes and is still a
  // palette. Up to 3 bytes left over count as padding.
  if (table.palette_sized(n) && (!shape.m_Problem.empty() || shape.m_End + 3 < offset + table.extent(n)))
    return SHAPE_ENTRY_KIND::PALETTE;
  if (!shape.m_Problem.empty()) return shape.m_NoHeader ? SHAPE_ENTRY_KIND::DATA : SHAPE_ENTRY_KIND::BAD;
  return shape.m_Empty ? SHAPE_ENTRY_KIND::EMPTY_SHAPE : SHAPE_ENTRY_KIND::SHAPE;
}

// The whole check; with verdicts given, one byte per entry is set to what the
// drawers may do with it.
std::string check_set(const uint8_t* bytes, size_t size, uint8_t* verdicts, SHAPE_SET_CHECK check) {
  if (size < SHAPE_SET_HEADER_SIZE || !has_magic(bytes)) return "no \"1.40\" shape set";
  if (!table_inside(bytes, size)) return "entry table outside the set";
  const ENTRY_TABLE table(bytes, size);
  for (uint64_t n = 0; n < table.m_Count; ++n) {
    const size_t offset = table.data_offset(n);
    // kind_of measures the entry's extent, which needs an offset inside the set, so this test
    // comes first.
    if (offset >= size) return format("entry %lld: offset %lld outside the set", (long long)n, (long long)offset);
    const SHAPE_PARSE shape = parse_shape(bytes, size, offset);
    const SHAPE_ENTRY_KIND kind = kind_of(table, n, shape);
    const bool kept = kind == SHAPE_ENTRY_KIND::DATA && check == SHAPE_SET_CHECK::KEEP_DATA;
    if ((kind == SHAPE_ENTRY_KIND::BAD || kind == SHAPE_ENTRY_KIND::DATA) && !kept)
      return format("entry %lld: ", (long long)n) + shape.m_Problem;
    const size_t patch = table.patch_offset(n);
    if (patch != 0) {
      // patch > size is tested first so that size - patch cannot wrap. The records are checked
      // here because apply_palette_patch, get_palette_patch and put_palette_patch go by the stored
      // count without testing it again.
      if (patch > size || size - patch < 4) return format("entry %lld: palette patch outside the set", (long long)n);
      const uint64_t records = read_le32(bytes + patch);
      if ((size - patch - 4) / PALETTE_PATCH_RECORD_SIZE < records)
        return format("entry %lld: palette patch outside the set", (long long)n);
    }
    // A palette never reaches the drawers, even when its bytes read as a
    // shape: its rows were not meant as rows. Nor does raw data.
    if (verdicts) {
      const bool drawable = kind == SHAPE_ENTRY_KIND::SHAPE || kind == SHAPE_ENTRY_KIND::EMPTY_SHAPE;
      verdicts[n] = drawable ? SHAPE_VERDICT_DRAWABLE | (shape.m_ShortRuns ? SHAPE_VERDICT_SHORT_RUNS : 0) : 0;
    }
  }
  return "";
}

}  // namespace

std::string shape_set_problem(const uint8_t* bytes, size_t size, SHAPE_SET_CHECK check) {
  return check_set(bytes, size, nullptr, check);
}

size_t shape_set_memory_size(const uint8_t* bytes, size_t size) {
  // A table that does not fit gets no verdict bytes; check_set refuses such a set before it writes
  // any.
  const size_t verdicts = table_inside(bytes, size) ? read_le32(bytes + 4) : 0;
  return SHAPE_SET_PREFIX_SIZE + size + verdicts;
}

SHAPE_FILE* shape_set_build(uint8_t* memory, size_t size, std::string* problem, SHAPE_SET_CHECK check) {
  const uint8_t* bytes = memory + SHAPE_SET_PREFIX_SIZE;
  std::memset(memory, 0, SHAPE_SET_PREFIX_SIZE);
  *problem = size > UINT32_MAX ? "set too large" : check_set(bytes, size, memory + SHAPE_SET_PREFIX_SIZE + size, check);
  // Some verdicts may already be written when a fault is found, but the prefix is still zero, so
  // shape_set_at does not take the memory for a set.
  if (!problem->empty()) return nullptr;
  std::memcpy(memory, SHAPE_SET_TAG, 4);
  ves::write_le32(memory + 4, uint32_t(size));
  ves::write_le32(memory + 8, read_le32(bytes + 4));
  return reinterpret_cast<SHAPE_FILE*>(memory);
}

const SHAPE_FILE* shape_set_at(const void* memory) {
  if (memory == nullptr || std::memcmp(memory, SHAPE_SET_TAG, 4) != 0) return nullptr;
  return static_cast<const SHAPE_FILE*>(memory);
}

SHAPE_FILE* shape_set_at(void* memory) {
  return const_cast<SHAPE_FILE*>(shape_set_at(static_cast<const void*>(memory)));
}

const uint8_t* shape_bytes(const SHAPE_FILE* set) { return memory_of(set) + SHAPE_SET_PREFIX_SIZE; }

uint8_t* shape_bytes(SHAPE_FILE* set) { return reinterpret_cast<uint8_t*>(set) + SHAPE_SET_PREFIX_SIZE; }

size_t shape_set_size(const SHAPE_FILE* set) { return read_le32(memory_of(set) + 4); }

SHAPE_FILE* shape_set_require(const uint8_t* bytes, size_t size, const char* file, const char* chunk,
                              SHAPE_SET_CHECK check) {
  auto* memory = static_cast<uint8_t*>(mem_alloc(shape_set_memory_size(bytes, size)));
  // The set gets its own copy, so the caller still owns bytes. A failed build frees nothing, since
  // iff_fatal ends the program.
  std::memcpy(memory + SHAPE_SET_PREFIX_SIZE, bytes, size);
  std::string problem;
  if (SHAPE_FILE* set = shape_set_build(memory, size, &problem, check)) return set;
  if (chunk != nullptr && *chunk != '\0')
    iff_fatal("Bad shape set in chunk %s of %s: %s\n", chunk, file, problem.c_str());
  iff_fatal("Bad shape set %s: %s\n", file, problem.c_str());
}

SHAPE_FILE* iff_load_shape_set(IFF_FILE* file) {
  // A negative chunk size becomes 0, which the check refuses, instead of wrapping to a huge
  // size_t.
  const size_t size = size_t(std::max(file->m_ChunkSize, 0));
  auto* bytes = static_cast<uint8_t*>(file->iff_load_chunk());
  SHAPE_FILE* set = shape_set_require(bytes, size, file->m_Path, iff_id_text(file->m_ChunkId).text);
  mem_free(bytes);
  return set;
}

bool shape_entry_is_shape(const uint8_t* bytes, size_t size, int32_t n) {
  const SHAPE_ENTRY_KIND kind = shape_entry_kind(bytes, size, n);
  return kind == SHAPE_ENTRY_KIND::SHAPE || kind == SHAPE_ENTRY_KIND::EMPTY_SHAPE;
}

SHAPE_ENTRY_KIND shape_entry_kind(const uint8_t* bytes, size_t size, int32_t n) {
  if (!table_inside(bytes, size) || n < 0 || uint64_t(n) >= read_le32(bytes + 4)) return SHAPE_ENTRY_KIND::BAD;
  const ENTRY_TABLE table(bytes, size);
  if (table.data_offset(uint64_t(n)) >= size) return SHAPE_ENTRY_KIND::BAD;
  return kind_of(table, uint64_t(n), parse_shape(bytes, size, table.data_offset(uint64_t(n))));
}

size_t shape_entry_extent(const uint8_t* bytes, size_t size, int32_t n) {
  if (!table_inside(bytes, size) || n < 0 || uint64_t(n) >= read_le32(bytes + 4)) return 0;
  const ENTRY_TABLE table(bytes, size);
  // An offset at or past the end of the set also gives 0, since extent could wrap there.
  return table.data_offset(uint64_t(n)) < size ? table.extent(uint64_t(n)) : 0;
}

const uint8_t* shape_data(const SHAPE_FILE* set, int32_t n) { return entry_data(set, n); }

const uint8_t* shape_palette(const SHAPE_FILE* set, int32_t n) {
  const uint8_t* data = entry_data(set, n);
  if (data == nullptr) return nullptr;
  const size_t offset = size_t(data - shape_bytes(set));
  return shape_set_size(set) - offset >= RGB_PALETTE_SIZE ? data : nullptr;
}

uint32_t shape_size(const SHAPE_FILE* set, int32_t n) {
  const uint8_t* shape = entry_data(set, n);
  if (shape == nullptr) return 0;
  const SHAPE_BOX box = read_box(shape);
  // Unsigned arithmetic still gives the right difference for negative edges: left -2 and right 7
  // make w 10, and with h 5 the result is 0x000A0005.
  const uint32_t w = uint32_t(box.m_Right) - uint32_t(box.m_Left) + 1;
  const uint32_t h = uint32_t(box.m_Bottom) - uint32_t(box.m_Top) + 1;
  return (w << 16) | (h & 0xFFFF);
}

uint32_t shape_offset(const SHAPE_FILE* set, int32_t n) {
  const uint8_t* shape = entry_data(set, n);
  if (shape == nullptr) return 0;
  const SHAPE_BOX box = read_box(shape);
  // The mask keeps the sign bits of a negative top out of the upper half: left 3 and top -2 give
  // 0x0003FFFE.
  return (uint32_t(box.m_Left) << 16) | (uint32_t(box.m_Top) & 0xFFFF);
}

uint32_t shape_anchor(const SHAPE_FILE* set, int32_t n) {
  const uint8_t* shape = entry_data(set, n);
  return shape ? read_le32(shape + 4) : 0;
}

namespace {

// Entry n's palette patch, or null when it has none.
const uint8_t* patch_of(const SHAPE_FILE* set, int32_t n) {
  if (entry_data(set, n) == nullptr) return nullptr;
  const uint8_t* bytes = shape_bytes(set);
  const uint32_t offset = read_le32(bytes + SHAPE_SET_HEADER_SIZE + SHAPE_ENTRY_SIZE * size_t(n) + 4);
  return offset ? bytes + offset : nullptr;
}

}  // namespace

void apply_palette_patch(const SHAPE_FILE* set, int32_t n, uint8_t* palette) {
  const uint8_t* patch = patch_of(set, n);
  if (patch == nullptr) return;
  const uint32_t count = read_le32(patch);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = patch + 4 + PALETTE_PATCH_RECORD_SIZE * i;
    // Index 255 writes bytes 765 to 767, the last of a 768-byte palette. Records apply in order,
    // so the last one wins for a repeated index.
    std::memcpy(palette + 3 * size_t(record[0]), record + 1, 3);
  }
}

// dest needs 4 bytes per record; a first call with null gives the count to size it by.
int32_t get_palette_patch(const SHAPE_FILE* set, int32_t n, uint8_t* dest) {
  const uint8_t* patch = patch_of(set, n);
  if (patch == nullptr) return 0;
  const uint32_t count = read_le32(patch);
  if (dest) std::memcpy(dest, patch + 4, size_t(count) * PALETTE_PATCH_RECORD_SIZE);
  return int32_t(count);
}

// Only the records change, not the count, so src must hold as many as get_palette_patch reports.
// Entries that name the same patch offset share the change.
int32_t put_palette_patch(SHAPE_FILE* set, int32_t n, const uint8_t* src) {
  const uint8_t* patch = patch_of(set, n);
  if (patch == nullptr) return 0;
  const uint32_t count = read_le32(patch);
  uint8_t* records = shape_bytes(set) + (patch - shape_bytes(set)) + 4;
  if (src) std::memcpy(records, src, size_t(count) * PALETTE_PATCH_RECORD_SIZE);
  return int32_t(count);
}

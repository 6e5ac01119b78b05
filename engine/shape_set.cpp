// Shape set entries, their validation and palette patches.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/shape_entry.h"

using namespace shape_detail;
using ves::read_le32;

namespace {

// Both values travel as long long, so every %lld matches its argument; a format with one
// conversion ignores b, and text past 159 characters is cut.
std::string format(const char* fmt, long long a, long long b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, fmt, a, b);
  return text;
}

// Holds each box edge to the signed 16-bit range; shape_offset packs the left and top edges into
// 16 bits each.
bool sane(int32_t v) { return v >= -32768 && v <= 32767; }

// What is wrong with the shape at `offset`, or "" when it is well formed.
std::string shape_problem(const uint8_t* bytes, size_t size, size_t offset) {
  // The first test keeps size - offset from wrapping when the offset lies past the end.
  if (offset > size || size - offset < SHAPE_HEADER_SIZE) return "header outside the set";
  const SHAPE_BOX box = read_box(bytes + offset);
  // An inverted box is an empty shape: the drawers stop before its rows.
  if (box.m_Right < box.m_Left || box.m_Bottom < box.m_Top) return "";
  if (!sane(box.m_Left) || !sane(box.m_Top) || !sane(box.m_Right) || !sane(box.m_Bottom))
    return "box out of range";
  // Both edges are inclusive: a box from 0 to 9 is 10 pixels wide.
  const int64_t width = int64_t(box.m_Right) - box.m_Left + 1;
  const int64_t rows = int64_t(box.m_Bottom) - box.m_Top + 1;
  size_t at = offset + SHAPE_HEADER_SIZE;
  for (int64_t row = 0; row < rows; ++row) {
    int64_t x = 0;
    // Each pass consumes at least the code byte, so even runs of zero pixels reach the row's end
    // marker or the end of the set.
    for (;;) {
      if (at >= size) return format("row %lld runs past the end of the set", row);
      const uint8_t code = bytes[at++];
      if (code == SHAPE_END_ROW) break;
      size_t operands = 1;
      int64_t pixels;
      if (code == SHAPE_SKIP) {
        // The skip length is read here, ahead of the shared operand check below, so it needs its
        // own bounds test.
        if (at >= size) return format("row %lld runs past the end of the set", row);
        pixels = bytes[at];
      } else {
        // Apart from the two marker codes, the upper seven bits count pixels and the low bit tells
        // how they are stored: code 7 is 3 pixels with 3 operand bytes, code 6 is 3 pixels with a
        // single operand byte.
        pixels = code >> 1;
        if (code & 1) operands = size_t(pixels);
      }
      if (size - at < operands) return format("row %lld runs past the end of the set", row);
      at += operands;
      x += pixels;
      // Only an overrun is a problem; a row may end short of its box.
      if (x > width) return format("row %lld covers %lld pixels, more than its box", row, x);
    }
  }
  return "";
}

}  // namespace

// Returns the first problem found, or "" for a good set. An entry passes if it parses as a shape
// or has the extent of a palette.
std::string shape_set_problem(const uint8_t* bytes, size_t size) {
  if (size < SHAPE_SET_HEADER_SIZE || !has_magic(bytes)) return "no \"1.40\" shape set";
  const uint64_t count = read_le32(bytes + 4);
  // Dividing the space left, instead of multiplying the count, avoids overflow for a huge stored
  // count.
  if ((size - SHAPE_SET_HEADER_SIZE) / SHAPE_ENTRY_SIZE < count) return "entry table outside the set";

  // Where each entry's data can end: at the next offset that the table
  // names, or at the end of the set.
  std::vector<size_t> starts;
  // An entry adds at most two starts: its data and its palette patch.
  starts.reserve(size_t(count) * 2);
  for (uint64_t n = 0; n < count; ++n) {
    const uint8_t* entry = bytes + SHAPE_SET_HEADER_SIZE + SHAPE_ENTRY_SIZE * n;
    starts.push_back(read_le32(entry));
    if (read_le32(entry + 4) != 0) starts.push_back(read_le32(entry + 4));
  }
  std::sort(starts.begin(), starts.end());

  for (uint64_t n = 0; n < count; ++n) {
    const uint8_t* entry = bytes + SHAPE_SET_HEADER_SIZE + SHAPE_ENTRY_SIZE * n;
    const size_t offset = read_le32(entry);
    if (offset >= size) return format("entry %lld: offset %lld outside the set", (long long)n, (long long)offset);
    const std::string problem = shape_problem(bytes, size, offset);
    if (!problem.empty()) {
      // upper_bound passes over entries that share this offset, so duplicates do not give an
      // extent of 0: with starts 100, 100 and 900, the extent at 100 is 800.
      const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
      const size_t extent = (next == starts.end() ? size : *next) - offset;
      // Data that fails as a shape is accepted as a palette when its extent is the palette size or
      // up to 3 bytes more.
      if (extent < RGB_PALETTE_SIZE || extent > RGB_PALETTE_SIZE + 3)
        return format("entry %lld: ", (long long)n) + problem;
    }
    const size_t patch = read_le32(entry + 4);
    if (patch != 0) {
      // A patch is a 4-byte record count followed by the records, so the count must fit before it
      // is read.
      if (patch > size || size - patch < 4) return format("entry %lld: palette patch outside the set", (long long)n);
      const uint64_t records = read_le32(bytes + patch);
      if ((size - patch - 4) / PALETTE_PATCH_RECORD_SIZE < records)
        return format("entry %lld: palette patch outside the set", (long long)n);
    }
  }
  return "";
}

// Returns only for a well-formed set; otherwise prints the problem and exits with status 1. A null
// or empty chunk selects the message that names the file alone.
void shape_set_require(const uint8_t* bytes, size_t size, const char* file, const char* chunk) {
  const std::string problem = shape_set_problem(bytes, size);
  if (problem.empty()) return;
  std::fflush(stdout);
  if (chunk != nullptr && *chunk != '\0')
    std::printf("Fatal Error - Bad shape set in chunk %s of %s: %s\n", chunk, file, problem.c_str());
  else
    std::printf("Fatal Error - Bad shape set %s: %s\n", file, problem.c_str());
  std::fflush(stdout);
  std::exit(1);
}

// Unlike shape_set_problem, this gives palettes no allowance: the entry must parse as a shape. An
// inverted box still counts as one.
bool shape_entry_is_shape(const uint8_t* bytes, size_t size, int32_t n) {
  if (size < SHAPE_SET_HEADER_SIZE || !has_magic(bytes) || n < 0) return false;
  const uint64_t count = read_le32(bytes + 4);
  if (uint64_t(n) >= count || (size - SHAPE_SET_HEADER_SIZE) / SHAPE_ENTRY_SIZE < count) return false;
  return shape_problem(bytes, size, read_le32(bytes + SHAPE_SET_HEADER_SIZE + SHAPE_ENTRY_SIZE * size_t(n))).empty();
}

const uint8_t* shape_data(const SHAPE_FILE* set, int32_t n) { return entry_data(set, n); }

uint32_t shape_size(const SHAPE_FILE* set, int32_t n) {
  const uint8_t* shape = entry_data(set, n);
  if (shape == nullptr) return 0;
  const SHAPE_BOX box = read_box(shape);
  // Unsigned arithmetic wraps instead of overflowing. A box 10 wide and 5 high returns 0x000A0005;
  // no entry data returns 0.
  const uint32_t w = uint32_t(box.m_Right) - uint32_t(box.m_Left) + 1;
  const uint32_t h = uint32_t(box.m_Bottom) - uint32_t(box.m_Top) + 1;
  return (w << 16) | (h & 0xFFFF);
}

uint32_t shape_offset(const SHAPE_FILE* set, int32_t n) {
  const uint8_t* shape = entry_data(set, n);
  if (shape == nullptr) return 0;
  const SHAPE_BOX box = read_box(shape);
  // The mask keeps a negative top out of the upper half: left -2 and top -3 give 0xFFFEFFFD.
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
  // The second word of a table entry is the patch's offset from the start of the set, with 0 for
  // no patch.
  const uint32_t offset = read_le32(bytes + SHAPE_SET_HEADER_SIZE + SHAPE_ENTRY_SIZE * size_t(n) + 4);
  return offset ? bytes + offset : nullptr;
}

}  // namespace

// The palette needs room for every index a record can name, up to 768 bytes. The count is used as
// stored, so the set must already have passed shape_set_problem.
void apply_palette_patch(const SHAPE_FILE* set, int32_t n, uint8_t* palette) {
  const uint8_t* patch = patch_of(set, n);
  if (patch == nullptr) return;
  const uint32_t count = read_le32(patch);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = patch + 4 + PALETTE_PATCH_RECORD_SIZE * i;
    // A record is a colour index and three bytes: index 5 overwrites palette bytes 15 to 17. A
    // later record for the same index wins.
    std::memcpy(palette + 3 * size_t(record[0]), record + 1, 3);
  }
}

// A null dest returns just the count, from which a caller can size the buffer for a second call.
int32_t get_palette_patch(const SHAPE_FILE* set, int32_t n, uint8_t* dest) {
  const uint8_t* patch = patch_of(set, n);
  if (patch == nullptr) return 0;
  const uint32_t count = read_le32(patch);
  if (dest) std::memcpy(dest, patch + 4, size_t(count) * PALETTE_PATCH_RECORD_SIZE);
  return int32_t(count);
}

// Replaces the records in place and never changes their count, so src must supply as many records
// as get_palette_patch reports.
int32_t put_palette_patch(SHAPE_FILE* set, int32_t n, const uint8_t* src) {
  const uint8_t* patch = patch_of(set, n);
  if (patch == nullptr) return 0;
  const uint32_t count = read_le32(patch);
  // patch_of returns a const pointer; its distance from the start is applied to the set's writable
  // bytes.
  uint8_t* records = shape_bytes(set) + (patch - shape_bytes(set)) + 4;
  if (src) std::memcpy(records, src, size_t(count) * PALETTE_PATCH_RECORD_SIZE);
  return int32_t(count);
}

// Shape sets: run-length coded 8-bit images (and raw palettes) loaded whole
// from .SHP files and chunks and used in place, and their drawers.
//
// Set layout (little-endian, offsets from the first byte of the set):
//   "1.40", u32 count, count x {u32 data offset, u32 palette patch offset}.
// A shape's data: u32 grab size (width - 1 << 16 | height - 1), u32 anchor
// (x << 16 | y), s32 left, top, right, bottom (its box, inclusive, relative
// to the draw point), then one row of codes per box row, each ending with 0:
//   1 n       skip n pixels
//   2n + 1    n literal pixel bytes follow (n = 1-127)
//   2n        one pixel byte follows, drawn n times (n = 1-127)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/gfx/canvas.h"
#include "engine/gfx/palette.h"

// A shape set in memory: the set's bytes as the file holds them, checked
// once when they were loaded, with the check's verdict on each entry kept
// beside them, so that the drawers never run rows that were not checked.
// Only the builders below make one; it is freed with mem_free when it came
// from mem_alloc. Layout:
//   0            SHAPE_SET_TAG
//   4            u32 size of the set's bytes
//   8            u32 entry count
//   12           0
//   16           the set's bytes
//   16 + size    a verdict byte per entry (SHAPE_VERDICT_DRAWABLE: a
//                well-formed shape the drawers may draw; with it
//                SHAPE_VERDICT_SHORT_RUNS: at least half of its runs are
//                shorter than 16 pixels, which picks the drawers' way of
//                copying it)
struct SHAPE_FILE;

constexpr char SHAPE_MAGIC[5] = "1.40";
constexpr size_t SHAPE_SET_HEADER_SIZE = 8;
constexpr size_t SHAPE_ENTRY_SIZE = 8;
constexpr size_t SHAPE_HEADER_SIZE = 24;
constexpr size_t PALETTE_PATCH_RECORD_SIZE = 4;
constexpr char SHAPE_SET_TAG[5] = "SSET";
constexpr size_t SHAPE_SET_PREFIX_SIZE = 16;
constexpr uint8_t SHAPE_VERDICT_DRAWABLE = 1;
constexpr uint8_t SHAPE_VERDICT_SHORT_RUNS = 2;

// Row codes.
constexpr uint8_t SHAPE_END_ROW = 0;
constexpr uint8_t SHAPE_SKIP = 1;
constexpr int32_t SHAPE_MAX_RUN = 127;
constexpr int32_t SHAPE_MAX_SKIP = 255;

// What a set may hold besides shapes and palettes. SHAPE_SET_STRICT refuses
// anything else; SHAPE_SET_KEEP_DATA keeps raw data entries (such as a colour
// map), whose bytes cannot begin a shape (SHAPE_ENTRY_KIND::DATA), as entries
// the drawers never draw. A broken shape is refused either way.
enum class SHAPE_SET_CHECK { STRICT, KEEP_DATA };

// The check of a set's bytes: the magic, the entry table, and every entry:
// a shape with a sane box whose rows lie inside the set and cover no more
// than the box, or else a palette of exactly 768 bytes (up to 3 bytes of
// padding) before the next entry or the end of the set, or with KEEP_DATA a
// raw data entry. Returns an empty string for a good set, else what is wrong
// with it.
std::string shape_set_problem(const uint8_t* bytes, size_t size, SHAPE_SET_CHECK check = SHAPE_SET_CHECK::STRICT);
// Bytes a set in memory takes for these bytes of a file: the prefix, the
// bytes and a verdict byte per entry of a table that lies inside them.
size_t shape_set_memory_size(const uint8_t* bytes, size_t size);
// Checks the set whose size bytes lie at memory + SHAPE_SET_PREFIX_SIZE (the
// memory holds shape_set_memory_size bytes) and writes the prefix and the
// verdicts around them. Returns the set, or null with the problem in
// *problem when the bytes are refused (the memory then holds no set).
SHAPE_FILE* shape_set_build(uint8_t* memory, size_t size, std::string* problem,
                            SHAPE_SET_CHECK check = SHAPE_SET_CHECK::STRICT);
// The set that begins at memory (made by shape_set_build or
// grab_shape_set), or null when none does.
const SHAPE_FILE* shape_set_at(const void* memory);
SHAPE_FILE* shape_set_at(void* memory);
// The set's bytes (its "1.40" header), and their size.
const uint8_t* shape_bytes(const SHAPE_FILE* set);
uint8_t* shape_bytes(SHAPE_FILE* set);
size_t shape_set_size(const SHAPE_FILE* set);
// A set in new mem_alloc memory from a copy of the bytes. A bad set ends
// the program through the file object's fatal exit, naming the file and the
// chunk (empty for a whole .SHP file).
SHAPE_FILE* shape_set_require(const uint8_t* bytes, size_t size, const char* file, const char* chunk,
                              SHAPE_SET_CHECK check = SHAPE_SET_CHECK::STRICT);
// Loads the file's current chunk whole (iff_load_chunk) as a shape set, as
// shape_set_require does. A packed chunk is unpacked by its reader and then
// given to shape_set_require.
class IFF_FILE;
SHAPE_FILE* iff_load_shape_set(IFF_FILE* file);
// Whether entry n of the set's bytes is a shape the drawers may draw: a
// well-formed shape that is not taken for a palette (the verdict kept for
// each entry).
bool shape_entry_is_shape(const uint8_t* bytes, size_t size, int32_t n);
// What entry n most likely holds, for tools that list sets: a palette is a
// palette-sized entry that is no shape or leaves most of its bytes unused;
// raw data is an entry whose header cannot be a shape's (it runs past the
// set or its box lies outside the 16-bit range); a bad entry is a shape
// whose rows are broken, or an index outside the table.
enum class SHAPE_ENTRY_KIND { SHAPE, EMPTY_SHAPE, PALETTE, DATA, BAD };
SHAPE_ENTRY_KIND shape_entry_kind(const uint8_t* bytes, size_t size, int32_t n);
// The bytes entry n may take: up to the next offset the table names or the
// end of the set; 0 for an index outside the table.
size_t shape_entry_extent(const uint8_t* bytes, size_t size, int32_t n);

// The drawers place the shape's draw point at x, y (relative to the canvas).
// Each refuses a null set, an index outside 0 to count - 1 and an entry that
// is not a drawable shape (a palette) with GFX_EMPTY_BITMAP, drawing nothing.
int32_t draw_shape(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y);
// Each shape pixel p is drawn as remap_table[p].
int32_t draw_shape_remapped(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y);
// Under each shape pixel other than 0, d becomes remap_table[d]; not logged.
int32_t draw_shape_tinted(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y);
// Under each shape pixel p other than 0, d becomes shade_table[p][d].
int32_t draw_shape_shaded(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y);

// Flags of draw_shape_rotated.
constexpr uint32_t ROTATE_REMAPPED = 1;       // draw through remap_table
constexpr uint32_t ROTATE_SCRATCH_READY = 2;  // the scratch already holds this shape

// Draws the shape turned by the angle (tenths of a degree, clockwise on
// screen) and scaled by the 16.16 scales (negative mirrors) about its draw
// point, through the scratch buffer (width x height bytes of the shape's box;
// GFX_EMPTY_SOURCE when it does not fit). Scratch pixels of 255 are
// transparent on this path.
int32_t draw_shape_rotated(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y,
                           uint8_t* scratch, size_t scratch_size, int32_t angle, int32_t x_scale,
                           int32_t y_scale, uint32_t flags);

// Width << 16 | height of the box (16 bits each); 0 for no such shape.
uint32_t shape_size(const SHAPE_FILE* set, int32_t n);
// Left << 16 | top (16 bits each); 0 for no such shape.
uint32_t shape_offset(const SHAPE_FILE* set, int32_t n);
// Entry n's data (a shape or a palette); null for no such entry.
const uint8_t* shape_data(const SHAPE_FILE* set, int32_t n);
// Entry n's data when a whole 768-byte palette lies there inside the set;
// null otherwise.
const uint8_t* shape_palette(const SHAPE_FILE* set, int32_t n);
// The header's anchor word; 0 for no such shape.
uint32_t shape_anchor(const SHAPE_FILE* set, int32_t n);

// Palette patches: u32 count, then records {index, r, g, b}.
// Writes each record's r, g, b into the 768-byte palette at 3 x index.
void apply_palette_patch(const SHAPE_FILE* set, int32_t n, uint8_t* palette);
// The record count; the records are copied to `dest` when it is given.
int32_t get_palette_patch(const SHAPE_FILE* set, int32_t n, uint8_t* dest);
// The record count; the records are overwritten from `src` when it is given.
int32_t put_palette_patch(SHAPE_FILE* set, int32_t n, const uint8_t* src);

// Encodes the non-transparent pixels of the canvas's drawable rectangle as
// one shape (header and rows) whose draw point is the anchor (relative to the
// canvas). With a null output only counts. Returns the byte count, or
// GFX_EMPTY_BITMAP, GFX_EMPTY_CLIP, or GFX_NO_ROOM when the output's capacity
// is too small (nothing past the capacity is written).
int32_t grab_shape(const CANVAS* canvas, int32_t transparent, int32_t anchor_x, int32_t anchor_y,
                   uint8_t* out, size_t capacity);
// The same as a one-shape set in memory (shape_set_at gives it): the
// prefix, "1.40", a count of 1 and the entry {16, 0} before the shape, and
// its verdict after it. Returns the set's byte count or the codes above.
constexpr size_t ONE_SHAPE_SET_HEADER = SHAPE_SET_HEADER_SIZE + SHAPE_ENTRY_SIZE;
constexpr size_t ONE_SHAPE_SET_EXTRA = SHAPE_SET_PREFIX_SIZE + ONE_SHAPE_SET_HEADER + 1;
int32_t grab_shape_set(const CANVAS* canvas, int32_t transparent, int32_t anchor_x, int32_t anchor_y,
                       uint8_t* out, size_t capacity);

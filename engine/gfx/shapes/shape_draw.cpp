// The shape drawers: plain, remapped, tinted and shaded copies of the
// run-length rows, wholly inside the drawable rectangle without any test per
// pixel, or clipped to it.
#include <algorithm>
#include <type_traits>

#include "engine/gfx/remap.h"
#include "engine/gfx/shapes/shape_entry.h"

using namespace shape_detail;

namespace {

// Runs are short (at most 127 pixels): they are written in 16-, 8- or
// 4-byte words, the last word ending exactly at the run's end, never past it.
inline void copy_run(uint8_t* d, const uint8_t* s, size_t n) {
  if (n >= 16) {
    for (size_t i = 0; i + 16 <= n; i += 16) std::memcpy(d + i, s + i, 16);
    std::memcpy(d + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else {
    d[0] = s[0];
    if (n > 1) d[1] = s[1];
    if (n > 2) d[2] = s[2];
  }
}

inline void fill_run(uint8_t* d, uint8_t p, size_t n) {
  const uint64_t word = p * 0x0101010101010101ull;
  if (n >= 16) {
    const uint64_t two[2] = {word, word};
    for (size_t i = 0; i + 16 <= n; i += 16) std::memcpy(d + i, two, 16);
    std::memcpy(d + n - 16, two, 16);
  } else if (n >= 8) {
    std::memcpy(d, &word, 8);
    std::memcpy(d + n - 8, &word, 8);
  } else if (n >= 4) {
    std::memcpy(d, &word, 4);
    std::memcpy(d + n - 4, &word, 4);
  } else {
    d[0] = p;
    if (n > 1) d[1] = p;
    if (n > 2) d[2] = p;
  }
}

// What a literal run (src) or a repeat run (one pixel p) does to n (1 or
// more) destination pixels.
struct PLAIN_PIXELS {
  static void literal(uint8_t* d, const uint8_t* s, size_t n) { copy_run(d, s, n); }
  static void repeat(uint8_t* d, uint8_t p, size_t n) { fill_run(d, p, n); }
};

struct REMAPPED_PIXELS {
  static void literal(uint8_t* d, const uint8_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i) d[i] = remap_table[s[i]];
  }
  static void repeat(uint8_t* d, uint8_t p, size_t n) { fill_run(d, remap_table[p], n); }
};

struct TINTED_PIXELS {
  static void literal(uint8_t* d, const uint8_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (s[i] != 0) d[i] = remap_table[d[i]];
  }
  static void repeat(uint8_t* d, uint8_t p, size_t n) {
    if (p == 0) return;
    for (size_t i = 0; i < n; ++i) d[i] = remap_table[d[i]];
  }
};

struct SHADED_PIXELS {
  static void literal(uint8_t* d, const uint8_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (s[i] != 0) d[i] = shade_table[s[i]][d[i]];
  }
  static void repeat(uint8_t* d, uint8_t p, size_t n) {
    if (p == 0) return;
    const uint8_t* row = shade_table[p];
    for (size_t i = 0; i < n; ++i) d[i] = row[d[i]];
  }
};

// One row of a shape wholly inside the drawable rectangle, with no test per
// pixel; returns where the next row's codes start. The set was checked when
// it was loaded, so no row covers more than the box.
template <class PIXELS>
const uint8_t* draw_row(uint8_t* d, const uint8_t* src) {
  for (;;) {
    const uint8_t code = *src++;
    if (code == SHAPE_END_ROW) return src;
    if (code == SHAPE_SKIP) {
      d += *src++;
    } else if (code & 1) {
      const size_t n = code >> 1;
      PIXELS::literal(d, src, n);
      src += n;
      d += n;
    } else {
      const size_t n = code >> 1;
      PIXELS::repeat(d, *src++, n);
      d += n;
    }
  }
}

template <class PIXELS>
void draw_rows(uint8_t* dst, size_t stride, const uint8_t* src, int64_t rows) {
  for (int64_t row = 0; row < rows; ++row, dst += stride) src = draw_row<PIXELS>(dst, src);
}

// The plain copy of a shape wholly inside the drawable rectangle whose runs
// are mostly short, without a branch on the kind or the length of a run:
// each row is decoded into a buffer, every run and short skip as eight
// 16-byte words from its source (the run's bytes, a word of the repeated
// pixel, or the destination's own pixels under a skip), each the next run's
// start overwriting what the last wrote past its end; then the row's decoded
// pixels are copied out at once.
// The words reach 128 bytes past a run's start: a row whose destination or codes
// lie closer than that to the end of the bitmap or the set, or a box wider
// than the buffer, is drawn run by run.
constexpr size_t RUN_REACH = 128;  // eight words, more than any run
constexpr size_t ROW_BUFFER = 1024;
constexpr uint8_t SHORT_SKIP = 32;  // longer holes are left, not copied through

inline void copy_word(uint8_t* d, const uint8_t* s) { std::memcpy(d, s, 16); }

// The rest of a row from src into the buffer at x, each run exactly; sets x
// to where the row's codes end and returns where the next row's start.
const uint8_t* decode_row_exactly(uint8_t* row, size_t& x, const uint8_t* src, const uint8_t* under) {
  for (;;) {
    const uint8_t code = *src++;
    if (code == SHAPE_END_ROW) return src;
    const size_t n = code == SHAPE_SKIP ? *src : code >> 1;
    if (code == SHAPE_SKIP)
      std::memcpy(row + x, under + x, n);
    else if (code & 1)
      std::memcpy(row + x, src, n);
    else
      std::memset(row + x, *src, n);
    src += code != SHAPE_SKIP && (code & 1) ? n : 1;
    x += n;
  }
}

// Whether a shape is drawn faster without branches on its codes (by the
// buffered rows, or straight when its runs are mostly long): it is at least
// half a screen wide, and its first rows (four at most) differ from each
// other and their codes average at most 80 pixels. Shapes of few long runs (flat
// areas, wide holes), shapes whose rows repeat (grids, stripes) and smaller
// shapes (sprites, tiles, whose patterns recur from row to row) are drawn
// faster run by run, where the branches repeat.
bool short_varied_runs(const uint8_t* src, int64_t rows, int64_t width) {
  constexpr int64_t SAMPLE_ROWS = 4, LONGEST_AVERAGE = 80, NARROWEST = 320;
  if (width < NARROWEST) return false;
  const int64_t sampled = std::min(rows, SAMPLE_ROWS);
  int64_t codes = 0, repeats = 0;
  const uint8_t* last = nullptr;
  size_t last_size = 0;
  for (int64_t r = 0; r < sampled; ++r) {
    const uint8_t* start = src;
    for (uint8_t code; (code = *src++) != SHAPE_END_ROW; ++codes)
      src += code != SHAPE_SKIP && (code & 1) ? code >> 1 : 1;
    const size_t size = size_t(src - start);
    if (last && size == last_size && std::memcmp(start, last, size) == 0) ++repeats;
    last = start;
    last_size = size;
  }
  return repeats * 2 < sampled && codes * LONGEST_AVERAGE >= sampled * width;
}

void draw_rows_buffered(uint8_t* dst, size_t stride, const uint8_t* src, int64_t rows, size_t width,
                        const uint8_t* bitmap_end, const uint8_t* set_end, const uint8_t* set_start) {
  // Two row buffers: a row is copied out while the next is decoded, once its
  // stores have left the processor's store queue.
  alignas(16) uint8_t buffers[2][ROW_BUFFER + RUN_REACH];
  alignas(16) uint8_t repeat[16];
  uint8_t* pending_dst = nullptr;
  const uint8_t* pending_row = nullptr;
  size_t pending_size = 0;
  // Codes at or past this are decoded exactly: a literal run's words read up
  // to RUN_REACH bytes past its code.
  const uintptr_t last_code = set_end - set_start > ptrdiff_t(RUN_REACH + 2) ? uintptr_t(set_end - RUN_REACH - 2) : 0;
  for (int64_t r = 0; r < rows; ++r, dst += stride) {
    if (width > ROW_BUFFER || bitmap_end - dst < ptrdiff_t(width + RUN_REACH)) {
      if (pending_dst) std::memcpy(pending_dst, pending_row, pending_size);
      pending_dst = nullptr;
      src = draw_row<PLAIN_PIXELS>(dst, src);
      continue;
    }
    uint8_t* row = buffers[r & 1];
    size_t x = 0;
    size_t from_x = 0;  // the buffer holds the row's pixels from here to x
    for (;;) {
      if (uintptr_t(src) >= last_code) {
        src = decode_row_exactly(row, x, src, dst);
        break;
      }
      const uint8_t code = src[0];
      if (code == SHAPE_END_ROW) {
        ++src;
        break;
      }
      const uint8_t operand = src[1];
      // A long skip (a hole) ends the stretch: what was decoded is copied
      // out, and the pixels under the hole are neither read nor written.
      if (code == SHAPE_SKIP && operand > SHORT_SKIP) {
        std::memcpy(dst + from_x, row + from_x, x - from_x);
        x += operand;
        from_x = x;
        src += 2;
        continue;
      }
      const uint64_t pixel = operand * 0x0101010101010101ull;
      std::memcpy(repeat, &pixel, 8);
      std::memcpy(repeat + 8, &pixel, 8);
      // The kind of code picks the source, the length and the step by masks,
      // not by branches: kinds follow each other unpredictably.
      const uintptr_t skip = -uintptr_t(code == SHAPE_SKIP);
      const uintptr_t literal = -uintptr_t(code & 1) & ~skip;
      const uintptr_t repeated = ~(skip | literal);
      const size_t n = (code >> 1) + (operand & skip);
      const uint8_t* from = reinterpret_cast<const uint8_t*>((uintptr_t(dst + x) & skip) |
                                                             (uintptr_t(src + 1) & literal) |
                                                             (uintptr_t(repeat) & repeated));
      const size_t step = (code & 1) * 16;
      uint8_t* to = row + x;
      copy_word(to, from);
      copy_word(to + 16, from + step);
      copy_word(to + 32, from + 2 * step);
      copy_word(to + 48, from + 3 * step);
      copy_word(to + 64, from + 4 * step);
      copy_word(to + 80, from + 5 * step);
      copy_word(to + 96, from + 6 * step);
      copy_word(to + 112, from + 7 * step);
      src += 2 + ((size_t(code >> 1) - 1) & literal);
      x += n;
    }
    if (pending_dst) std::memcpy(pending_dst, pending_row, pending_size);
    pending_dst = dst + from_x;
    pending_row = row + from_x;
    pending_size = x - from_x;
  }
  if (pending_dst) std::memcpy(pending_dst, pending_row, pending_size);
}

// The plain copy of a shape wholly inside the drawable rectangle whose runs
// are mostly long, straight into the destination, without a branch on the
// kind or the length of a code (they follow each other unpredictably): a
// run of 16 pixels or more is written by eight 16-byte words at 0, 16, 32
// ... each clamped to end at the run's end, so that no word passes it and
// holes stay untouched. A skip and a shorter run write their words to a
// scratch area instead; a shorter run is then written by smaller words.
constexpr size_t RUN_WORDS = 8;                     // enough for any run
constexpr size_t RUN_WORDS_REACH = 16 * RUN_WORDS;  // bytes they may cover

// Each byte value RUN_WORDS_REACH times: the source of a repeat run's words,
// read at the same places as they are written.
struct REPEAT_SOURCES {
  uint8_t m_Bytes[256][RUN_WORDS_REACH];
  constexpr REPEAT_SOURCES() : m_Bytes{} {
    for (int v = 0; v < 256; ++v)
      for (size_t i = 0; i < RUN_WORDS_REACH; ++i) m_Bytes[v][i] = uint8_t(v);
  }
};
constexpr REPEAT_SOURCES REPEAT_SOURCE;

// For each code byte: where its eight words start in the run (0 for codes
// that write none), and whether they are read from the codes (a literal run
// of 16 pixels or more).
struct RUN_PLACES {
  uint8_t m_At[256][RUN_WORDS];
  uint8_t m_FromCodes[256];
  constexpr RUN_PLACES() : m_At{}, m_FromCodes{} {
    for (int code = FIRST_LONG_RUN_CODE; code < 256; ++code) {
      const int n = code >> 1;
      m_FromCodes[code] = code & 1;
      for (int k = 0; k < int(RUN_WORDS); ++k) m_At[code][k] = uint8_t(std::min(16 * k, n - 16));
    }
  }
};
constexpr RUN_PLACES RUN_PLACE;

// Choices by a conditional move, never a branch (x86-64 compilers turn
// some of them into branches otherwise): yes when the test of a against b
// holds, else no.
enum class WHEN { EQUAL, ABOVE, ANY_BIT };  // a == b; a > b; a & b not 0

template <WHEN WHICH, class T>
inline T choose_if(uint32_t a, uint32_t b, T yes, T no) {
#if defined(__GNUC__) && defined(__x86_64__)
#define VES_CMOV(compare, move) \
  __asm__(compare " %[b], %[a]\n\t" move " %[y], %[n]" : [n] "+r"(no) : [a] "r"(a), [b] "ir"(b), [y] "r"(yes) : "cc")
  if constexpr (WHICH == WHEN::EQUAL)
    VES_CMOV("cmp", "cmove");
  else if constexpr (WHICH == WHEN::ABOVE)
    VES_CMOV("cmp", "cmova");
  else
    VES_CMOV("test", "cmovne");
#undef VES_CMOV
  return no;
#else
  const bool holds = WHICH == WHEN::EQUAL ? a == b : WHICH == WHEN::ABOVE ? a > b : (a & b) != 0;
  return holds ? yes : no;
#endif
}

// A run of n pixels, 1 to 15, is written by words of W bytes at 0 and n - W
// when n >= W (for W = 8, 4, 2), else from a constant to the scratch area
// (a short literal run's bytes may end the set), and its first pixel alone:
// no branch on n.
template <size_t W>
[[gnu::always_inline]] inline void short_words(uint8_t* d, const uint8_t* source, uint32_t n, uint8_t* scratch) {
  uint8_t* to = choose_if<WHEN::ABOVE>(n, W - 1, d, scratch);
  const uint8_t* from = choose_if<WHEN::ABOVE>(n, W - 1, source, &REPEAT_SOURCE.m_Bytes[0][0]);
  const size_t last = choose_if<WHEN::ABOVE>(n, W - 1, size_t(n - W), size_t(0));
  std::memcpy(to, from, W);
  std::memcpy(to + last, from + last, W);
}

void draw_rows_direct(uint8_t* dst, size_t stride, const uint8_t* src, int64_t rows) {
  alignas(16) uint8_t scratch[RUN_WORDS_REACH];
  for (int64_t r = 0; r < rows; ++r, dst += stride) {
    uint8_t* d = dst;
    for (uint32_t code; (code = src[0]) != SHAPE_END_ROW;) {
      const uint32_t operand = src[1];
      const uint32_t half = code >> 1;  // a run's length
      // Past the code: a literal run's pixels or one operand.
      const uint8_t* next = choose_if<WHEN::ANY_BIT>(code, 1, src + 1 + half, src + 2);
      next = choose_if<WHEN::EQUAL>(code, SHAPE_SKIP, src + 2, next);
      const uint8_t* repeated = &REPEAT_SOURCE.m_Bytes[operand][0];
      const uint8_t* from = choose_if<WHEN::ANY_BIT>(RUN_PLACE.m_FromCodes[code], 1, src + 1, repeated);
      uint8_t* to = choose_if<WHEN::ABOVE>(code, FIRST_LONG_RUN_CODE - 1, d, &scratch[0]);
      const uint8_t* at = RUN_PLACE.m_At[code];
#pragma GCC unroll 8
      for (size_t k = 0; k < RUN_WORDS; ++k) std::memcpy(to + at[k], from + at[k], 16);
      if (uint8_t(code - 2) < FIRST_LONG_RUN_CODE - 2) [[unlikely]] {
        const uint8_t* source = choose_if<WHEN::ANY_BIT>(code, 1, src + 1, repeated);
        short_words<8>(d, source, half, scratch);
        short_words<4>(d, source, half, scratch);
        short_words<2>(d, source, half, scratch);
        *d = *source;
      }
      d += choose_if<WHEN::EQUAL>(code, SHAPE_SKIP, size_t(operand), size_t(half));
      src = next;
    }
    ++src;
  }
}

// The shape crosses an edge: rows above the drawable top are decoded without
// drawing, decoding stops after the drawable bottom, and every run is cut to
// the drawable columns.
template <class PIXELS>
void draw_rows_clipped(const GFX_BITMAP* bitmap, const DRAWABLE_RECT& area, int64_t bx0, int64_t by0,
                       const uint8_t* src, int64_t rows) {
  const size_t stride = size_t(bitmap->m_LastX) + 1;
  const int64_t last = std::min<int64_t>(rows - 1, area.m_Bottom - by0);
  for (int64_t row = 0; row <= last; ++row) {
    const int64_t y = by0 + row;
    const bool visible = y >= area.m_Top;
    uint8_t* line = bitmap->m_pPixels + size_t(visible ? y : 0) * stride;
    int64_t x = bx0;
    for (;;) {
      const uint8_t code = *src++;
      if (code == SHAPE_END_ROW) break;
      if (code == SHAPE_SKIP) {
        x += *src++;
        continue;
      }
      const int64_t n = code >> 1;
      const int64_t from = std::max<int64_t>(x, area.m_Left);
      const int64_t to = std::min<int64_t>(x + n, int64_t(area.m_Right) + 1);
      if (code & 1) {
        if (visible && from < to) PIXELS::literal(line + from, src + (from - x), size_t(to - from));
        src += n;
      } else {
        if (visible && from < to) PIXELS::repeat(line + from, *src, size_t(to - from));
        ++src;
      }
      x += n;
    }
  }
}

// The 4-bit code of a point against the drawable rectangle.
int outcode(int64_t x, int64_t y, const DRAWABLE_RECT& area) {
  return (x < area.m_Left ? 8 : 0) | (x > area.m_Right ? 4 : 0) | (y < area.m_Top ? 2 : 0) |
         (y > area.m_Bottom ? 1 : 0);
}

template <class PIXELS, bool LOGGED>
int32_t draw_with(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y) {
  // A palette, or an entry of memory that holds no checked set, is a bad
  // entry: its rows were never checked against its box.
  const uint8_t* shape = drawable_data(set, n);
  if (shape == nullptr) return GFX_EMPTY_BITMAP;
  DRAWABLE_RECT area;
  if (int32_t rc = drawable_rect(canvas, area); rc != GFX_DONE) return rc;

  const SHAPE_BOX box = read_box(shape);
  const int64_t bx0 = int64_t(x) + canvas->m_Left + box.m_Left;
  const int64_t by0 = int64_t(y) + canvas->m_Top + box.m_Top;
  const int64_t bx1 = int64_t(x) + canvas->m_Left + box.m_Right;
  const int64_t by1 = int64_t(y) + canvas->m_Top + box.m_Bottom;
  // Logged before any further test, even when empty or off the canvas.
  if (LOGGED) draw_log_add(int32_t(bx0), int32_t(by0), int32_t(bx1), int32_t(by1));
  if (bx1 < bx0 || by1 < by0) return GFX_EMPTY_SOURCE;

  const int c0 = outcode(bx0, by0, area);
  const int c1 = outcode(bx1, by1, area);
  if (c0 & c1) return GFX_OUTSIDE;
  const uint8_t* rows = shape + SHAPE_HEADER_SIZE;
  const GFX_BITMAP* bitmap = canvas->m_pBitmap;
  if ((c0 | c1) == 0) {
    const size_t stride = size_t(bitmap->m_LastX) + 1;
    uint8_t* dst = bitmap->m_pPixels + size_t(by0) * stride + size_t(bx0);
    if (std::is_same_v<PIXELS, PLAIN_PIXELS> && short_varied_runs(rows, by1 - by0 + 1, bx1 - bx0 + 1)) {
      if (entry_verdict(set, n) & SHAPE_VERDICT_SHORT_RUNS) {
        const uint8_t* set_start = shape_bytes(set);
        draw_rows_buffered(dst, stride, rows, by1 - by0 + 1, size_t(bx1 - bx0 + 1),
                           bitmap->m_pPixels + stride * (size_t(bitmap->m_LastY) + 1),
                           set_start + shape_set_size(set), set_start);
      } else {
        draw_rows_direct(dst, stride, rows, by1 - by0 + 1);
      }
    } else {
      draw_rows<PIXELS>(dst, stride, rows, by1 - by0 + 1);
    }
  } else {
    draw_rows_clipped<PIXELS>(bitmap, area, bx0, by0, rows, by1 - by0 + 1);
  }
  return GFX_DONE;
}

}  // namespace

int32_t draw_shape(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y) {
  return draw_with<PLAIN_PIXELS, true>(canvas, set, n, x, y);
}

int32_t draw_shape_remapped(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y) {
  return draw_with<REMAPPED_PIXELS, true>(canvas, set, n, x, y);
}

int32_t draw_shape_tinted(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y) {
  return draw_with<TINTED_PIXELS, false>(canvas, set, n, x, y);
}

int32_t draw_shape_shaded(const CANVAS* canvas, const SHAPE_FILE* set, int32_t n, int32_t x, int32_t y) {
  return draw_with<SHADED_PIXELS, true>(canvas, set, n, x, y);
}

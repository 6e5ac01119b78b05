#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "engine/core/display.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"
#include "tools/common/shape_set_memory.h"
#include "tools/writers/gfx/shape_writer.h"

namespace {

const bool headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

using Colour = std::array<uint8_t, 3>;

// Palettes seen at each present of the fade engine.
std::vector<std::vector<Colour>> seen;
std::vector<int> watched;

void record_present() {
  std::vector<Colour> now;
  for (int i : watched) {
    Colour c;
    get_palette_entry(i, c.data());
    now.push_back(c);
  }
  seen.push_back(now);
}

void set_all(const uint8_t* palette) {
  for (int i = 0; i < 256; ++i) set_palette_entry(i, palette + 3 * i);
}

Colour entry(int i) {
  Colour c;
  get_palette_entry(i, c.data());
  return c;
}

struct Image {
  explicit Image(std::vector<uint8_t> p, int w) : pixels(std::move(p)) {
    bitmap.m_pPixels = pixels.data();
    bitmap.m_LastX = w - 1;
    bitmap.m_LastY = int32_t(pixels.size()) / w - 1;
  }
  std::vector<uint8_t> pixels;
  GFX_BITMAP bitmap;
};

class FadeEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    for (int i = 0; i < 256; ++i) put(start, i, (i * 7) % 64, (i * 13) % 64, (i * 29) % 64);
    std::copy(std::begin(start), std::end(start), std::begin(target));
    set_all(start);
  }
  static void put(uint8_t* p, int i, int r, int g, int b) {
    p[3 * i] = uint8_t(r);
    p[3 * i + 1] = uint8_t(g);
    p[3 * i + 2] = uint8_t(b);
  }
  RGB_PALETTE start, target;
};

TEST_F(FadeEngine, NothingToDoPresentsNothing) {
  Image image({3, 3, 7, 7}, 2);
  put(target, 9, 0, 0, 0);  // an entry the image does not use
  fade_palette_steps(&image.bitmap, target, FADE_FRAMES, record_present);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(entry(9), (Colour{start[27], start[28], start[29]}));
}

TEST_F(FadeEngine, OneStepIsTakenBeforeTheFirstPresent) {
  Image image({4}, 1);
  put(start, 4, 10, 20, 30);
  set_all(start);
  put(target, 4, 10, 21, 30);
  watched = {4};
  fade_palette_steps(&image.bitmap, target, FADE_FRAMES, record_present);
  ASSERT_EQ(seen.size(), 25u);
  for (const auto& frame : seen) EXPECT_EQ(frame[0], (Colour{10, 21, 30}));
}

// The value of a component after k of `steps` steps: the accumulator starts
// at steps / 2 and moves the value once each time it passes steps.
int after(int from, int to, int k, int steps) {
  const int magnitude = std::abs(to - from);
  const int moves = (steps / 2 + k * magnitude) / steps;
  return from + (to > from ? moves : -moves);
}

TEST_F(FadeEngine, MovesEvenlyAndPresentsTheFramesAsked) {
  // Colours 3, 7 and 200 are used (200 first); 5 is not.
  Image image({200, 3, 3, 7, 200, 7, 3, 3}, 4);
  put(start, 3, 0, 0, 0);
  put(start, 7, 10, 20, 30);
  put(start, 200, 63, 63, 63);
  set_all(start);
  put(target, 3, 63, 31, 0);
  put(target, 7, 10, 20, 29);
  put(target, 200, 0, 40, 63);
  put(target, 5, 1, 2, 3);
  watched = {3, 7, 200};
  for (int frames : {FADE_FRAMES, 10, 100}) {
    SCOPED_TRACE(frames);
    set_all(start);
    seen.clear();
    fade_palette_steps(&image.bitmap, target, frames, record_present);
    ASSERT_EQ(seen.size(), size_t(frames));

    const int steps = 63;
    const uint32_t frame_step = uint32_t(frames) * 65536u / steps;
    size_t present = 0;
    for (int k = 1; k <= steps; ++k) {
      const uint32_t due = (32768u + uint32_t(k) * frame_step) >> 16;
      for (; present < due; ++present) {
        ASSERT_LT(present, seen.size());
        for (size_t c = 0; c < watched.size(); ++c)
          for (int n = 0; n < 3; ++n)
            EXPECT_EQ(seen[present][c][n], after(start[3 * watched[c] + n], target[3 * watched[c] + n], k, steps))
                << "present " << present << " colour " << watched[c] << " component " << n;
      }
    }
    EXPECT_EQ(present, size_t(frames));
    for (int i : watched) EXPECT_EQ(entry(i), (Colour{target[3 * i], target[3 * i + 1], target[3 * i + 2]}));
    EXPECT_EQ(entry(5), (Colour{start[15], start[16], start[17]}));
  }
}

// The colour scan covers the whole picture: a colour whose only pixel is
// the last of a large picture fades too, and one that no pixel uses does
// not; a picture of all 256 colours fades them all.
TEST_F(FadeEngine, EveryUsedColourFadesWhereverItAppears) {
  std::vector<uint8_t> late(640 * 480, 1);
  late.back() = 250;
  std::vector<uint8_t> all(640 * 480, 2);
  for (int i = 0; i < 256; ++i) all[size_t(i) * 1000] = uint8_t(i);
  const struct {
    std::vector<uint8_t> pixels;
    std::vector<int> used;
  } cases[] = {{late, {1, 250}}, {all, {}}};
  for (const auto& c : cases) {
    set_all(start);
    RGB_PALETTE black = {};
    Image image(c.pixels, 640);
    fade_palette_steps(&image.bitmap, black, FADE_FRAMES, [] {});
    for (int i = 0; i < 256; ++i) {
      const bool used = c.used.empty() || std::find(c.used.begin(), c.used.end(), i) != c.used.end();
      const Colour want = used ? Colour{0, 0, 0} : Colour{start[3 * i], start[3 * i + 1], start[3 * i + 2]};
      EXPECT_EQ(entry(i), want) << i;
    }
  }
}

class FadeOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(headless);
    start_display();
    ASSERT_NE(FRAME_BUFFER, nullptr);
    screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    for (int i = 0; i < 256; ++i) {
      shown[3 * i] = uint8_t(i % 64);
      shown[3 * i + 1] = uint8_t((i / 4) % 64);
      shown[3 * i + 2] = 5;
    }
    set_all(shown);
    for (int i = 0; i < FRAME_PIXELS; ++i) FRAME_BUFFER[i] = uint8_t(i % 97);
  }
  void TearDown() override { stop_display(); }
  static uint64_t presents() { return ves::dd::display_stats().presents; }
  RGB_PALETTE shown;
};

TEST_F(FadeOnDisplay, FadeToPaletteMasksPresentsAndSetsEveryEntry) {
  RGB_PALETTE to;
  for (int i = 0; i < 768; ++i) to[i] = uint8_t(0xC0 | ((i * 5) % 64));
  const uint64_t before = presents();
  fade_to_palette(&screen_bitmap, to);
  EXPECT_EQ(presents() - before, 26u);  // the fade's 25 and the final one
  for (int i = 0; i < 768; ++i) ASSERT_EQ(to[i], (i * 5) % 64) << i;
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(entry(i), (Colour{to[3 * i], to[3 * i + 1], to[3 * i + 2]})) << i;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(PALETTE.m_Colours6[i][k], to[3 * i + k]);
  }

  // Fading to the palette shown presents only the final frame.
  const uint64_t again = presents();
  fade_to_palette(&screen_bitmap, to);
  EXPECT_EQ(presents() - again, 1u);
}

TEST_F(FadeOnDisplay, FadeToBlackEndsBlack) {
  const uint64_t before = presents();
  fade_to_black(&screen_bitmap);
  EXPECT_EQ(presents() - before, 26u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(entry(i), (Colour{0, 0, 0})) << i;
  for (int i = 0; i < 256; ++i) EXPECT_EQ(COLOUR_TABLE[i], 0u) << i;
}

TEST_F(FadeOnDisplay, FadeOutStepsEveryEntryDown) {
  // The brightest component is 63 (entry 63's red): 65 presents.
  const uint64_t before = presents();
  fade_palette_out();
  EXPECT_EQ(presents() - before, 65u);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(entry(i), (Colour{0, 0, 0})) << i;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(PALETTE.m_Colours6[i][k], 0);
  }
  // Already black: one present before and one pass that finds nothing.
  const uint64_t again = presents();
  fade_palette_out();
  EXPECT_EQ(presents() - again, 2u);
}

// A set of a 2x2 shape (entry 0) and a palette (entry 1).
ves::tools::Bytes shape_set_with_palette(ves::tools::Palette6& palette) {
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = uint8_t((i * 11) % 64);
  ves::tools::IndexedImage image{2, 2, {1, 2, 3, 4}};
  ves::tools::ShapeSetWriter w;
  w.add_shape(image, 0, 0, 0);
  w.add_palette(palette);
  return w.finish();
}

TEST_F(FadeOnDisplay, PalettesFromShapeSets) {
  ves::tools::Palette6 palette;
  const ves::tools::ShapeSetMemory set(shape_set_with_palette(palette));
  const SHAPE_FILE* shapes = set.set();

  const uint64_t before = presents();
  set_palette_from_shape(shapes, 1);
  EXPECT_EQ(presents(), before);  // nothing presented
  for (int i = 0; i < 256; ++i) EXPECT_EQ(entry(i), (Colour{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]}));

  set_all(shown);
  fade_to_shape_palette(&screen_bitmap, shapes, 1);
  EXPECT_EQ(presents() - before, 25u);  // the fade's frames, no final present
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(entry(i), (Colour{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]})) << i;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(PALETTE.m_Colours6[i][k], palette[3 * i + k]);
  }
}

// An entry with fewer than 768 bytes from its start to the end of the set
// holds no palette: reading one would run past the set. Here a black palette
// cut to 25 bytes, which reads as a shape of one pixel and an empty row.
TEST_F(FadeOnDisplay, AShortPaletteEntryChangesNothing) {
  ves::tools::ShapeSetWriter w;
  w.add_encoded(ves::tools::Bytes(25, 0));
  const ves::tools::ShapeSetMemory set(w.finish());
  ASSERT_EQ(set.problem(), "");
  const uint64_t before = presents();
  for (int32_t n : {0, 1, -1}) {
    set_palette_from_shape(set.set(), n);
    fade_to_shape_palette(&screen_bitmap, set.set(), n);
  }
  EXPECT_EQ(presents(), before);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(entry(i), (Colour{shown[3 * i], shown[3 * i + 1], shown[3 * i + 2]})) << i;
}

}  // namespace

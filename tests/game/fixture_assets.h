// Pieces the pad and booth fixtures build their files from with the writers,
// and the environment their test programs run in.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/display.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace game_test {

// A w by h block of one colour.
inline ves::tools::IndexedImage block(int32_t w, int32_t h, uint8_t colour) {
  ves::tools::IndexedImage img;
  img.width = w;
  img.height = h;
  img.pixels.assign(size_t(w) * size_t(h), colour);
  return img;
}

// 255 glyphs 2 wide in a font 3 high.
inline ves::tools::Bytes small_font() {
  std::vector<ves::tools::FontGlyph> glyphs(255);
  for (auto& g : glyphs) g = {2, std::vector<uint8_t>(6, 1)};
  return ves::tools::write_font(3, glyphs);
}

// count sounds, each the same sine tone of the given samples.
inline ves::tools::Bytes tone_bank(size_t samples, double amplitude, double step, int count) {
  std::vector<int16_t> tone(samples);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(amplitude * std::sin(double(i) * step));
  std::vector<ves::tools::BANK_SOUND> sounds;
  for (int n = 0; n < count; ++n) sounds.push_back(ves::tools::pcm16_sound(tone, false, 1, 5));
  return ves::tools::write_sound_bank(sounds);
}

// The display, the heaps and zlib's memory, once for the whole program: the
// heaps take long to build. headless: the headless mode was set first.
class DisplayEnvironment : public testing::Environment {
 public:
  explicit DisplayEnvironment(bool headless) : m_Headless(headless) {}
  void SetUp() override {
    ASSERT_TRUE(m_Headless);
    ASSERT_EQ(start_display(), 0);
    ASSERT_EQ(mem_init(), 1);
    init_inflate();
  }
  void TearDown() override {
    free_inflate();
    mem_shutdown();  // a block left behind ends the program
    stop_display();
  }

 private:
  bool m_Headless;
};

}  // namespace game_test

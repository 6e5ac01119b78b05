/*
 * Builds the codec tests' inputs from fixed arithmetic, so each run sees the same bytes. The noise
 * generator supplies the incompressible entries, the picture's grain and the fillers between
 * repeated phrases, and samples() gathers everything into one table built on its first call.
 */
#include "tests/engine/data/sample_data_support.h"

namespace ves::test {

Bytes noise_bytes(size_t n, uint32_t seed) {
  Bytes out(n);
  // A zero state would stay zero through the shifts below; the + 1 keeps seed 0 from starting
  // there.
  uint32_t x = seed * 2654435761u + 1;
  for (auto& b : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = uint8_t(x >> 7);
  }
  return out;
}

Bytes screen_picture() {
  constexpr int W = 640, H = 480;
  Bytes p(W * H);
  Bytes grain = noise_bytes(W * H, 7);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      uint8_t v;
      int dx = x - 420, dy = y - 200;
      if (y < 60) {
        v = 16;  // flat sky
      } else if (dx * dx + dy * dy < 110 * 110) {
        // Rows run from dy = -109 to 109, so the last term goes from 0 to 15 and the disc spans 64
        // to 82.
        v = uint8_t(64 + ((x + y) & 1) * 3 + (dy + 110) / 14);  // dithered disc
      } else if (y > 400) {
        v = uint8_t(200 + (grain[y * W + x] & 15));  // noisy ground
      } else if ((x / 8 + y / 12) % 9 == 0 && (x % 8) < 2) {
        v = 255;  // strokes
      } else {
        v = uint8_t(32 + x / 20);  // horizontal gradient
      }
      p[y * W + x] = v;
    }
  }
  return p;
}

const std::vector<SAMPLE>& samples() {
  static const std::vector<SAMPLE> table = [] {
    std::vector<SAMPLE> t;
    t.push_back({"empty", {}});
    t.push_back({"one byte", {0x5A}});
    t.push_back({"three bytes", {1, 2, 3}});
    t.push_back({"long run", Bytes(70000, 0x33)});
    t.push_back({"incompressible", noise_bytes(50000, 3)});
    t.push_back({"screen picture", screen_picture()});
    // Phrases repeated at distances that need each kind of match command.
    Bytes far;
    // Each copy lies 1100 + gap bytes after the one before: 1120, 2000, 6100, 41100 and 121100.
    Bytes phrase = noise_bytes(1100, 11);
    for (size_t gap : {20u, 900u, 5000u, 40000u, 120000u}) {
      Bytes filler = noise_bytes(gap, uint32_t(gap));
      far.insert(far.end(), phrase.begin(), phrase.end());
      far.insert(far.end(), filler.begin(), filler.end());
    }
    far.insert(far.end(), phrase.begin(), phrase.end());
    t.push_back({"far repeats", far});
    std::string text;
    for (int i = 0; i < 400; ++i)
      text += "The trader docks at port " + std::to_string(i % 37) + " and sells ore. ";
    t.push_back({"text", Bytes(text.begin(), text.end())});
    return t;
  }();
  return table;
}

}  // namespace ves::test

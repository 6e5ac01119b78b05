// Inputs shared by the codec tests: a table of byte strings that covers the
// shapes packers meet (empty, one byte, runs, noise, a full-screen picture).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ves::test {

using Bytes = std::vector<uint8_t>;

struct SAMPLE {
  std::string name;
  Bytes bytes;
};

// Deterministic noise.
Bytes noise_bytes(size_t n, uint32_t seed);

// A 640x480 8-bit picture: flat areas, gradients, a dithered disc, text-like
// strokes and a noisy band.
Bytes screen_picture();

// The table: empty, one byte, long runs, incompressible, the screen picture,
// repeated phrases at far distances.
const std::vector<SAMPLE>& samples();

}  // namespace ves::test

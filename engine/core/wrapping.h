// The game's 32-bit integer arithmetic wraps, as the machine's did: values
// from saved games and data may be large enough to overflow, which must
// wrap, not be undefined. Compute in 64 bits, keep the low 32.
//
// Credits, stock and value sums are instead formed in 64 bits and clamped to
// s32, so that a saved game's large figures never wrap negative.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ves {

constexpr int32_t wrap32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

constexpr int32_t clamp32(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// a + b, clamped to s32.
constexpr int32_t add_clamped(int32_t a, int64_t b) { return clamp32(a + b); }

}  // namespace ves

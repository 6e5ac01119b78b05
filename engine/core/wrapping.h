// The game's 32-bit integer arithmetic wraps, as the machine's did: values
// from saved games and data may be large enough to overflow, which must
// wrap, not be undefined. Compute in 64 bits, keep the low 32.
#pragma once

#include <cstdint>

namespace ves {

constexpr int32_t wrap32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

}  // namespace ves

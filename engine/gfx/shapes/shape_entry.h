// Reading entries and shape headers of a set in memory; shared by the shape
// modules. The set was checked when it was built: every entry's offset lies
// inside its bytes, and an entry whose verdict says drawable has a header
// and rows inside them that cover no more than its box.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/data/byte_order.h"
#include "engine/gfx/shapes/shapes.h"

namespace shape_detail {

// The first code of a run of 16 pixels or more (a repeat run of 16); the
// codes from 2 below it are runs of 1 to 15 pixels.
constexpr uint8_t FIRST_LONG_RUN_CODE = 2 * 16;

struct SHAPE_BOX {
  int32_t m_Left, m_Top, m_Right, m_Bottom;
};

inline const uint8_t* memory_of(const SHAPE_FILE* set) { return reinterpret_cast<const uint8_t*>(set); }

inline uint32_t entry_count(const SHAPE_FILE* set) { return ves::read_le32(memory_of(set) + 8); }

// Entry n's data, or null for a null set (or memory that holds none) or an
// index outside 0 to count - 1.
inline const uint8_t* entry_data(const SHAPE_FILE* set, int32_t n) {
  if (set == nullptr || std::memcmp(memory_of(set), SHAPE_SET_TAG, 4) != 0) return nullptr;
  if (n < 0 || uint32_t(n) >= entry_count(set)) return nullptr;
  const uint8_t* bytes = memory_of(set) + SHAPE_SET_PREFIX_SIZE;
  return bytes + ves::read_le32(bytes + SHAPE_SET_HEADER_SIZE + SHAPE_ENTRY_SIZE * size_t(n));
}

// The check's verdict on entry n, an index inside the set's table.
inline uint8_t entry_verdict(const SHAPE_FILE* set, int32_t n) {
  return memory_of(set)[SHAPE_SET_PREFIX_SIZE + ves::read_le32(memory_of(set) + 4) + size_t(n)];
}

// Entry n's data when its verdict lets the drawers draw it, else null.
inline const uint8_t* drawable_data(const SHAPE_FILE* set, int32_t n) {
  const uint8_t* data = entry_data(set, n);
  if (data == nullptr) return nullptr;
  return (entry_verdict(set, n) & SHAPE_VERDICT_DRAWABLE) ? data : nullptr;
}

inline SHAPE_BOX read_box(const uint8_t* shape) {
  return {ves::read_le32s(shape + 8), ves::read_le32s(shape + 12), ves::read_le32s(shape + 16),
          ves::read_le32s(shape + 20)};
}

}  // namespace shape_detail

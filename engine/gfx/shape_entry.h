// Reading entries and shape headers of a set; shared by the shape modules.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/data/byte_order.h"
#include "engine/gfx/shapes.h"

namespace shape_detail {

struct SHAPE_BOX {
  int32_t m_Left, m_Top, m_Right, m_Bottom;
};

inline bool has_magic(const uint8_t* set) { return std::memcmp(set, SHAPE_MAGIC, 4) == 0; }

// Entry n's data, or null for a null set, a set without the magic, or an
// index outside 0 to count - 1.
inline const uint8_t* entry_data(const SHAPE_FILE* set, int32_t n) {
  if (set == nullptr) return nullptr;
  const uint8_t* bytes = shape_bytes(set);
  if (!has_magic(bytes) || n < 0 || uint32_t(n) >= ves::read_le32(bytes + 4)) return nullptr;
  return bytes + ves::read_le32(bytes + SHAPE_SET_HEADER_SIZE + SHAPE_ENTRY_SIZE * size_t(n));
}

inline SHAPE_BOX read_box(const uint8_t* shape) {
  return {ves::read_le32s(shape + 8), ves::read_le32s(shape + 12), ves::read_le32s(shape + 16),
          ves::read_le32s(shape + 20)};
}

}  // namespace shape_detail

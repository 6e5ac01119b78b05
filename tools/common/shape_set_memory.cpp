/*
 * Copies the bytes in after SHAPE_SET_PREFIX_SIZE bytes of room, then builds the set inside
 * memory_, reporting refusals through problem_.
 */
#include "tools/common/shape_set_memory.h"

#include <cstring>

namespace ves::tools {

ShapeSetMemory::ShapeSetMemory(const uint8_t* bytes, size_t size, SHAPE_SET_CHECK check)
    : memory_(shape_set_memory_size(bytes, size)) {
  if (size) std::memcpy(memory_.data() + SHAPE_SET_PREFIX_SIZE, bytes, size);
  set_ = shape_set_build(memory_.data(), size, &problem_, check);
}

}  // namespace ves::tools

// A shape set checked into memory of its own (a vector, not the engine
// heaps), for tools, tests and benchmarks that draw sets they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/shapes/shapes.h"

namespace ves::tools {

class ShapeSetMemory {
 public:
  ShapeSetMemory(const uint8_t* bytes, size_t size, SHAPE_SET_CHECK check = SHAPE_SET_CHECK::STRICT);
  explicit ShapeSetMemory(const std::vector<uint8_t>& bytes) : ShapeSetMemory(bytes.data(), bytes.size()) {}
  ShapeSetMemory(const ShapeSetMemory&) = delete;
  ShapeSetMemory& operator=(const ShapeSetMemory&) = delete;

  // The set, or null when the bytes were refused (problem() says why).
  const SHAPE_FILE* set() const { return set_; }
  SHAPE_FILE* set() { return set_; }
  const std::string& problem() const { return problem_; }

 private:
  std::vector<uint8_t> memory_;
  SHAPE_FILE* set_ = nullptr;
  std::string problem_;
};

}  // namespace ves::tools

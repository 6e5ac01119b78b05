// Every test of this folder runs with the engine heaps built (fonts and
// loaded shape sets live on them); their leak check runs at the end.
#include <gtest/gtest.h>

#include "engine/memory/memory.h"

namespace {

class EngineHeaps : public ::testing::Environment {
 public:
  void SetUp() override { mem_init(); }
  void TearDown() override { mem_shutdown(); }
};
const auto* const heaps = ::testing::AddGlobalTestEnvironment(new EngineHeaps);

}  // namespace

// The placeholder log: calls are printed, kept and observed, and none of it
// while the log is quiet.
#include <gtest/gtest.h>

#include "engine/core/placeholder_log.h"

namespace {

TEST(PlaceholderLog, QuietCallsAreNeitherPrintedKeptNorObserved) {
  ves::clear_placeholder_calls();
  int observed = 0;
  ves::set_placeholder_observer([&](const std::string&) { ++observed; });
  testing::internal::CaptureStdout();
  ves::placeholder_call("fire_gun %d", 1);
  ves::set_placeholders_quiet(true);
  ves::placeholder_call("fire_gun %d", 2);
  ves::set_placeholders_quiet(false);
  ves::placeholder_call("fire_gun %d", 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "placeholder: fire_gun 1\nplaceholder: fire_gun 3\n");
  EXPECT_EQ(ves::placeholder_calls(), (std::vector<std::string>{"fire_gun 1", "fire_gun 3"}));
  EXPECT_EQ(observed, 2);
  ves::set_placeholder_observer(nullptr);
  ves::clear_placeholder_calls();
}

}  // namespace

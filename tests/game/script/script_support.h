// What the script tests share: the engine up headless with the demo's
// install and disc 1, the story state cleared, scripts run from their words
// or their text, and timed actions on a thread of the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace script_test {

using Words = std::vector<uint16_t>;

class ScriptTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the words with the end token a loader appends; the final credits.
  static int32_t run_words(const Words& words);
  // Assembles the text (the test fails on a refusal) and runs it.
  static int32_t run_text(const std::string& text);
  // The placeholder calls since the last look.
  static std::vector<std::string> take_calls();
};

// The program's window (made once) and its keyboard and mouse, for the
// suites whose screens read input: started in SetUpTestSuite, stopped in
// TearDownTestSuite.
void start_test_input();
void stop_test_input();

// One action at a virtual time in milliseconds from the call.
struct TIMED_ACTION {
  int32_t m_Ms;
  std::function<void()> m_Do;
};
// Runs the actions in order on a thread of the virtual clock while the
// caller goes on; the returned object waits for them when it goes.
class TimedActions {
 public:
  explicit TimedActions(std::vector<TIMED_ACTION> actions);
  ~TimedActions();
  TimedActions(const TimedActions&) = delete;
  TimedActions& operator=(const TimedActions&) = delete;

 private:
  struct State;
  State* m_pState;
};

}  // namespace script_test

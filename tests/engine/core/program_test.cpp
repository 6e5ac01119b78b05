// The program's shutdown behind the pause gate: nothing the game thread may
// be using goes away before it is parked.
#include "engine/core/program.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "engine/input/input.h"
#include "platform/os/clock.h"
#include "platform/os/input_state.h"
#include "platform/os/thread.h"

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

constexpr int SCAN_A = 30;

class Shutdown : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ves::os::register_window_class("shutdown test", [](ves::os::WINDOW, uint32_t, uintptr_t, intptr_t) -> intptr_t {
      return 0;
    });
    ves::os::create_window("shutdown test", "shutdown test");
  }
  void SetUp() override {
    ASSERT_TRUE(g_headless);
    start_input(nullptr);
  }
  void TearDown() override {
    // Let the game thread run to its end.
    m_stop = true;
    m_busy.notify();
    ves::os::open_gate();
    if (m_game.joinable()) m_game.join();
    stop_input();
  }

  // A game thread that is busy for busy_ms in a wait that is no gate point
  // (as a long load is), then reads the mouse each vertical blank.
  void start_game_thread(uint32_t busy_ms) {
    m_game = ves::os::start_thread([this, busy_ms] {
      m_busy.wait_us(int64_t{busy_ms} * 1000);
      while (!m_stop) {
        int16_t x, y, left, right;
        poll_mouse(&x, &y, &left, &right);
        ves::os::wait_vblank();
      }
    }, 261120, "game", true);
  }

  // Whether the keyboard is still read: a key held in the input state
  // reaches the key table only through the keyboard device.
  static bool keyboard_read() {
    ves::os::input::set_key(SCAN_A, true);
    poll_keyboard();
    const bool seen = key_state.m_Current[SCAN_A].load() != 0;
    ves::os::input::set_key(SCAN_A, false);
    poll_keyboard();
    return seen;
  }

  ves::os::Thread m_game;
  ves::os::Signal m_busy;
  std::atomic<bool> m_stop{false};
};

// The tear-down waited only for the display's own pause, so it released the
// input devices while the game thread could still be inside a read.
TEST_F(Shutdown, WaitsUntilTheGameThreadIsParked) {
  start_game_thread(300);
  ves::os::sleep_ms(10);
  const int64_t start = ves::os::now_us();
  stop_program();
  EXPECT_GE(ves::os::now_us() - start, 290000) << "the game thread parks when its busy wait ends";
  EXPECT_FALSE(keyboard_read()) << "the devices are released once it is parked";
}

TEST_F(Shutdown, AGameThreadThatDoesNotParkKeepsTheDevices) {
  start_game_thread(60000);
  ves::os::sleep_ms(10);
  const int64_t start = ves::os::now_us();
  stop_program();
  const int64_t took = ves::os::now_us() - start;
  EXPECT_GE(took, 2000000) << "the wait is bounded";
  EXPECT_LT(took, 3000000);
  EXPECT_TRUE(keyboard_read()) << "the devices stay for the process exit";
}

}  // namespace

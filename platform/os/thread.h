// Platform-managed threads, the Signal they wait on, and the pause gate.
//
// The pause gate stands in for suspending the game thread: the thread started
// with gated = true parks at its next gate point (sleeps, vertical-blank
// waits, presents, key and mouse polls) while the gate is closed, and goes on
// when it opens. A gate point is never inside a lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace ves::os {

namespace detail {
struct Task;
}

class Thread {
 public:
  Thread() = default;
  Thread(Thread&&) noexcept = default;
  Thread& operator=(Thread&& other) noexcept;  // detaches a thread it replaces
  ~Thread();  // detaches a thread that was not joined

  bool joinable() const { return m_pTask != nullptr; }
  // Waits until the thread has ended (a platform wait).
  void join();

 private:
  friend Thread start_thread(std::function<void()>, size_t, const char*, bool);
  std::shared_ptr<detail::Task> m_pTask;
};

// Starts a managed thread with at least stack_bytes of stack. The name shows
// in debuggers (at most 15 characters are kept). gated marks the game thread:
// there is at most one.
Thread start_thread(std::function<void()> fn, size_t stack_bytes, const char* name,
                    bool gated = false);

// Sets the calling thread's scheduling priority: -2 lowest, 0 normal, 2
// highest. Raising it needs privileges the process may not have; it then
// stays as it was.
void set_thread_priority(int32_t priority);

// An auto-reset event: notify wakes one waiter, or, when none waits, lets the
// next wait return at once. Use it between managed threads instead of a
// condition variable: the virtual clock knows about it.
class Signal {
 public:
  Signal();
  ~Signal();
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  void notify();
  // True when notified, false when timeout_us passed first (-1: no timeout).
  bool wait_us(int64_t timeout_us);

 private:
  struct State;
  std::unique_ptr<State> m_pState;
};

// Parks the calling thread while the gate is closed if it is the gated
// thread; returns at once otherwise.
void gate_point();
void close_gate();
void open_gate();
bool gate_closed();

// Waits until the gated thread is parked at the closed gate or has ended
// (true), or until timeout_ms have passed (false). True at once when no gated
// thread was started. Tear-down behind the gate waits here before it
// releases what the gated thread may still be using.
bool wait_until_parked(uint32_t timeout_ms);

// True on the gated (game) thread.
bool on_gated_thread();

}  // namespace ves::os

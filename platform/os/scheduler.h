// Inside the platform: the scheduler of managed threads under the virtual
// clock, shared by the clock, the threads, the Signal and the gate.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <string>
#include <vector>

namespace ves::os::detail {

constexpr int64_t FOREVER = INT64_MAX;
constexpr int DEADLOCK_EXIT = 3;

// One managed thread.
struct Task {
  enum class State { Running, Ready, Waiting, Done };
  uint64_t m_Seq = 0;  // start order; breaks ties between equal deadlines
  bool m_fGated = false;
  State m_State = State::Ready;
  int64_t m_Deadline = FOREVER;  // while waiting
  bool m_fSpin = false;          // a zero sleep: the clock may move on past it
  bool m_fWoken = false;         // woken by an event rather than its deadline
  const char* m_pWaitsFor = "";  // what it waits for, while waiting
  std::string m_Name;            // the thread's name, for messages
  std::condition_variable m_Turn;
  std::vector<Task*> m_Joiners;
  pthread_t m_Thread{};
  bool m_fHasThread = false;
  bool m_fDetached = false;
  // Real mode: the end of the thread.
  bool m_fDone = false;
};

// The scheduler of virtual mode. One thread at a time runs: the one that
// holds the turn. A thread that waits hands the turn on to the first ready
// thread; when none is ready the clock advances to the earliest deadline.
// When every thread waits with no deadline, nothing can ever happen again:
// the scheduler says so on standard error, naming the waiting threads, and
// ends the process with DEADLOCK_EXIT.
struct Scheduler {
  std::mutex m_Mutex;
  Task* m_pRunning = nullptr;
  std::deque<Task*> m_Ready;
  std::vector<Task*> m_Waiting;
  uint64_t m_NextSeq = 1;
  // Threads outside the scheduler that wait on virtual time or events.
  std::condition_variable m_Outside;
};

Scheduler& scheduler();
bool virtual_time();

// The managed task of the calling thread, or null for a thread the platform
// did not start. The main thread becomes managed at its first wait.
Task* self_task(std::unique_lock<std::mutex>& lock);
Task* current_task_unlocked();

// With the scheduler's lock held: waits until deadline (FOREVER: until made
// ready). Returns whether an event woke the task before the deadline.
// waits_for names the wait in the deadlock report.
bool block(std::unique_lock<std::mutex>& lock, Task* t, int64_t deadline, const char* waits_for,
           bool spin = false);
// Wakes a waiting task (scheduler lock held); nothing when it is not waiting.
void make_ready(Task* t);
int64_t virtual_now();

// The life of a managed thread (scheduler lock held): registered by its
// starter, entered on the new thread, ended as the thread's last act.
void start_task(std::unique_lock<std::mutex>& lock, Task* t);
void enter_task(std::unique_lock<std::mutex>& lock, Task* t);
void end_task(std::unique_lock<std::mutex>& lock, Task* t);
// Real mode: marks the calling thread's task.
void set_self(Task* t);

}  // namespace ves::os::detail

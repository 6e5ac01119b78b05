/*
 * Runs managed threads one at a time under a virtual clock. m_pRunning names the task holding the
 * turn; block and end_task give it up, and dispatch hands it to the front of m_Ready. With nothing
 * ready, advance moves the clock to the earliest deadline, so a virtual wait does not last its
 * length in real time. The queues are touched only with the scheduler's mutex held, which
 * wait_turn releases while it sleeps.
 */
#include "platform/os/scheduler.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/os/clock.h"
#include "platform/os/process.h"

namespace ves::os::detail {
namespace {

std::atomic<int64_t> g_now{0};
std::atomic<bool> g_real_time{false};
thread_local Task* t_self = nullptr;
// Makes the main-thread check run once per thread, sparing unmanaged threads a system call at each
// wait.
thread_local bool t_checked_main = false;

bool is_main_thread() { return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

// Hands the turn to the first ready task; when none is ready, moves the
// clock on first.
void dispatch(Scheduler& s);

// At time 100 with deadlines 150, 150 and 200 and one spinner, the clock goes to 150; both tasks
// due then become ready in start order, the spinner follows them, and the last keeps waiting.
// Spinners alone become ready with the clock unmoved.
void advance(Scheduler& s) {
  int64_t earliest = FOREVER;
  bool spinners = false;
  for (Task* t : s.m_Waiting) {
    if (t->m_fSpin)
      spinners = true;
    else
      earliest = std::min(earliest, t->m_Deadline);
  }
  if (earliest == FOREVER && !spinners) return;  // everyone waits for an event
  if (earliest != FOREVER && earliest > g_now.load(std::memory_order_relaxed))
    g_now.store(earliest, std::memory_order_release);
  const int64_t now = g_now.load(std::memory_order_relaxed);
  std::vector<Task*> due;
  std::vector<Task*> spun;
  std::vector<Task*> rest;
  for (Task* t : s.m_Waiting) {
    if (t->m_fSpin)
      spun.push_back(t);
    else if (t->m_Deadline <= now)
      due.push_back(t);
    else
      rest.push_back(t);
  }
  auto order = [](const Task* a, const Task* b) {
    return a->m_Deadline != b->m_Deadline ? a->m_Deadline < b->m_Deadline : a->m_Seq < b->m_Seq;
  };
  std::sort(due.begin(), due.end(), order);
  std::sort(spun.begin(), spun.end(), [](const Task* a, const Task* b) { return a->m_Seq < b->m_Seq; });
  s.m_Waiting = std::move(rest);
  for (Task* t : due) {
    t->m_State = Task::State::Ready;
    // Makes block return false, which tells the task that its wait ended without an event.
    t->m_fWoken = false;
    s.m_Ready.push_back(t);
  }
  for (Task* t : spun) {
    t->m_State = Task::State::Ready;
    t->m_fWoken = false;
    s.m_Ready.push_back(t);
  }
  s.m_Outside.notify_all();
}

// No thread runs or is ready, and none waits for a deadline: no thread can
// ever wake another, and the clock cannot move.
[[noreturn]] void report_deadlock(const Scheduler& s) {
  std::vector<const Task*> waiting(s.m_Waiting.begin(), s.m_Waiting.end());
  // Start order keeps the report independent of the order in which tasks began to wait.
  std::sort(waiting.begin(), waiting.end(), [](const Task* a, const Task* b) { return a->m_Seq < b->m_Seq; });
  std::string names;
  for (const Task* t : waiting) {
    if (!names.empty()) names += ", ";
    names += (t->m_Name.empty() ? std::string("unnamed") : t->m_Name) + " (" + t->m_pWaitsFor + ")";
  }
  std::fprintf(stderr, "deadlock: every thread waits with no deadline, so nothing can happen any more; waiting: %s\n",
               names.c_str());
  ves::os::exit_process(DEADLOCK_EXIT);
}

void dispatch(Scheduler& s) {
  // Lets callers dispatch after any queue change: while a task holds the turn, nothing moves.
  if (s.m_pRunning) return;
  if (s.m_Ready.empty()) advance(s);
  if (s.m_Ready.empty()) {
    if (!s.m_Waiting.empty()) report_deadlock(s);
    return;
  }
  Task* next = s.m_Ready.front();
  s.m_Ready.pop_front();
  next->m_State = Task::State::Running;
  // Set before the notify because wait_turn tests it; a task that is not yet waiting then finds
  // its turn already there.
  s.m_pRunning = next;
  next->m_Turn.notify_one();
}

void wait_turn(std::unique_lock<std::mutex>& lock, Task* t) {
  Scheduler& s = scheduler();
  t->m_Turn.wait(lock, [&] { return s.m_pRunning == t; });
}

}  // namespace

Scheduler& scheduler() {
  static Scheduler* s = new Scheduler;  // never destroyed: threads may outlive main
  return *s;
}

bool virtual_time() { return headless() && !g_real_time.load(std::memory_order_relaxed); }

int64_t virtual_now() { return g_now.load(std::memory_order_acquire); }

Task* current_task_unlocked() { return t_self; }

Task* self_task(std::unique_lock<std::mutex>& lock) {
  if (t_self || t_checked_main) return t_self;
  t_checked_main = true;
  if (!is_main_thread()) return nullptr;
  Scheduler& s = scheduler();
  Task* t = new Task;  // lives as long as the process
  // Below m_NextSeq's first value of 1, so main comes first among equal deadlines.
  t->m_Seq = 0;
  t->m_Name = "main";
  t_self = t;
  // Main takes the turn directly only when no task runs or is queued; otherwise it lines up behind
  // them.
  if (!s.m_pRunning && s.m_Ready.empty()) {
    t->m_State = Task::State::Running;
    s.m_pRunning = t;
  } else {
    t->m_State = Task::State::Ready;
    s.m_Ready.push_back(t);
    dispatch(s);
    wait_turn(lock, t);
  }
  return t;
}

void set_self(Task* t) { t_self = t; }

void start_task(std::unique_lock<std::mutex>& lock, Task* t) {
  (void)lock;
  Scheduler& s = scheduler();
  t->m_Seq = s.m_NextSeq++;
  t->m_State = Task::State::Ready;
  s.m_Ready.push_back(t);
  // A managed starter keeps its turn, so the new task runs only once the starter blocks or ends.
  dispatch(s);
}

void enter_task(std::unique_lock<std::mutex>& lock, Task* t) {
  t_self = t;
  wait_turn(lock, t);
}

void end_task(std::unique_lock<std::mutex>& lock, Task* t) {
  (void)lock;
  Scheduler& s = scheduler();
  t->m_State = Task::State::Done;
  t->m_fDone = true;
  // Joiners are queued before the turn is given up; otherwise dispatch could move the clock on, or
  // report a deadlock, while they still wait.
  for (Task* j : t->m_Joiners) make_ready(j);
  t->m_Joiners.clear();
  if (s.m_pRunning == t) s.m_pRunning = nullptr;
  dispatch(s);
  s.m_Outside.notify_all();
  t_self = nullptr;
}

bool block(std::unique_lock<std::mutex>& lock, Task* t, int64_t deadline, const char* waits_for, bool spin) {
  Scheduler& s = scheduler();
  // Cleared before the turn is handed on, since from then on make_ready may set it.
  t->m_fWoken = false;
  t->m_pWaitsFor = waits_for;
  if (!spin && deadline <= g_now.load(std::memory_order_relaxed)) {
    // A deadline already passed: only let the ready threads have their turn.
    t->m_State = Task::State::Ready;
    s.m_Ready.push_back(t);
  } else {
    t->m_State = Task::State::Waiting;
    t->m_Deadline = deadline;
    t->m_fSpin = spin;
    s.m_Waiting.push_back(t);
  }
  // The caller must give up its turn first, or dispatch would return at once and it would wait for
  // itself.
  if (s.m_pRunning == t) s.m_pRunning = nullptr;
  dispatch(s);
  wait_turn(lock, t);
  t->m_fSpin = false;
  return t->m_fWoken;
}

void make_ready(Task* t) {
  Scheduler& s = scheduler();
  // A task already made ready by its deadline is left alone, so a later event does not mark it
  // woken. Waiting state also guarantees that the find below succeeds.
  if (t->m_State != Task::State::Waiting) return;
  s.m_Waiting.erase(std::find(s.m_Waiting.begin(), s.m_Waiting.end(), t));
  t->m_State = Task::State::Ready;
  t->m_fWoken = true;
  s.m_Ready.push_back(t);
  // Has an effect when no task holds the turn, as when an outside thread does the waking.
  dispatch(s);
}

}  // namespace ves::os::detail

namespace ves::os {

// From here on virtual_time returns false even in headless mode.
void use_real_time() { detail::g_real_time.store(true, std::memory_order_relaxed); }

}  // namespace ves::os

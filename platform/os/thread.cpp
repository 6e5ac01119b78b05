/*
 * Runs each managed thread as a pthread paired with a shared Task, and implements joining,
 * signalling and the pause gate for two clocks. In virtual time waits go through detail::block
 * under the scheduler's mutex; in real time ordinary mutexes and condition variables do the work.
 * thread_entry binds the pthread to its Task, runs the caller's function, then reports the end.
 * The gated thread also publishes whether it is parked or ended through atomics and one shared
 * Signal, which wait_until_parked reads.
 */
#include "platform/os/thread.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <deque>
#include <limits.h>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/os/clock.h"
#include "platform/os/scheduler.h"

namespace ves::os {
namespace {

using detail::Scheduler;
using detail::Task;

#if defined(__SANITIZE_ADDRESS__)
constexpr size_t STACK_FACTOR = 4;  // instrumented frames are much larger
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr size_t STACK_FACTOR = 4;
#else
constexpr size_t STACK_FACTOR = 1;
#endif
#else
constexpr size_t STACK_FACTOR = 1;
#endif

// The gated thread as tear-down sees it: started, parked at the closed gate,
// ended. The signal tells a waiter that it parked or ended.
std::atomic<bool> g_gated_started{false};
std::atomic<bool> g_gated_parked{false};
std::atomic<bool> g_gated_ended{false};
Signal& parked_signal() {
  static auto* signal = new Signal;  // threads may outlive main
  return *signal;
}

void gated_thread_ended() {
  g_gated_ended = true;
  parked_signal().notify();
}

// Passes through pthread_create's single pointer. The new thread deletes it; start_thread does so
// only when no thread was created.
struct Start {
  std::shared_ptr<Task> task;
  std::function<void()> fn;
  std::string name;
};

void* thread_entry(void* arg) {
  Start* st = static_cast<Start*>(arg);
  Task* t = st->task.get();
  if (!st->name.empty()) pthread_setname_np(pthread_self(), st->name.substr(0, 15).c_str());
  if (detail::virtual_time()) {
    std::unique_lock lock(detail::scheduler().m_Mutex);
    detail::enter_task(lock, t);
  } else {
    detail::set_self(t);
  }
  st->fn();
  // The Task reference moves out before st is deleted, because t is used below and this may be its
  // last owner once the Thread has been detached.
  std::shared_ptr<Task> keep = std::move(st->task);
  delete st;
  // Called before the scheduler's lock is taken below, since notify locks that same mutex in
  // virtual time.
  if (t->m_fGated) gated_thread_ended();
  if (detail::virtual_time()) {
    std::unique_lock lock(detail::scheduler().m_Mutex);
    detail::end_task(lock, t);
  } else {
    detail::set_self(nullptr);
  }
  return nullptr;
}

// The pause gate.
std::atomic<bool> g_gate_closed{false};
Task* g_parked = nullptr;  // virtual mode, under the scheduler's lock
std::mutex g_gate_mutex;   // real mode
std::condition_variable g_gate_open;

}  // namespace

Thread::~Thread() {
  if (m_pTask && m_pTask->m_fHasThread) pthread_detach(m_pTask->m_Thread);
}

Thread& Thread::operator=(Thread&& other) noexcept {
  if (this != &other) {
    if (m_pTask && m_pTask->m_fHasThread) pthread_detach(m_pTask->m_Thread);
    m_pTask = std::move(other.m_pTask);
  }
  return *this;
}

// In virtual time the wait for Done goes through the scheduler first; pthread_join then covers
// only the thread's last steps. The final reset makes the Thread non-joinable, so its destructor
// does not detach a pthread already joined.
void Thread::join() {
  if (!m_pTask) return;
  Task* t = m_pTask.get();
  if (detail::virtual_time()) {
    Scheduler& s = detail::scheduler();
    std::unique_lock lock(s.m_Mutex);
    Task* me = detail::self_task(lock);
    if (me) {
      while (t->m_State != Task::State::Done) {
        t->m_Joiners.push_back(me);
        detail::block(lock, me, detail::FOREVER, "a join");
      }
    } else {
      // A caller without a task cannot be blocked by the scheduler, so it waits on m_Outside
      // instead.
      s.m_Outside.wait(lock, [&] { return t->m_State == Task::State::Done; });
    }
  }
  if (t->m_fHasThread) pthread_join(t->m_Thread, nullptr);
  m_pTask.reset();
}

Thread start_thread(std::function<void()> fn, size_t stack_bytes, const char* name, bool gated) {
  auto task = std::make_shared<Task>();
  task->m_fGated = gated;
  if (gated) {
    // Clears the end of an earlier gated thread, which would otherwise let wait_until_parked
    // return at once.
    g_gated_ended = false;
    g_gated_started = true;
  }
  task->m_Name = name ? name : "";
  auto* st = new Start{task, std::move(fn), name ? name : ""};

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  size_t size = std::max<size_t>(stack_bytes * STACK_FACTOR, PTHREAD_STACK_MIN);
  // Rounds up to whole pages: with 4096-byte pages, 100000 bytes become 102400.
  size = (size + page - 1) / page * page;
  pthread_attr_setstacksize(&attr, size);

  Thread result;
  if (detail::virtual_time()) {
    Scheduler& s = detail::scheduler();
    std::unique_lock lock(s.m_Mutex);
    detail::self_task(lock);  // the main thread takes its place first
    // The lock stays held until start_task has run, so the new thread waits at its own lock in
    // thread_entry until the scheduler knows its task.
    if (pthread_create(&task->m_Thread, &attr, thread_entry, st) == 0) {
      task->m_fHasThread = true;
      detail::start_task(lock, task.get());
    }
  } else if (pthread_create(&task->m_Thread, &attr, thread_entry, st) == 0) {
    task->m_fHasThread = true;
  }
  pthread_attr_destroy(&attr);
  if (!task->m_fHasThread) {
    delete st;
    return result;
  }
  result.m_pTask = std::move(task);
  return result;
}

void set_thread_priority(int32_t priority) {
  // Each step is five nice levels; a refused change is left alone.
  const int nice = -5 * std::clamp(priority, -2, 2);
  // Linux keeps nice values per thread and accepts a thread id here, so only the caller changes:
  // priority 2 gives nice -10, priority -2 gives 10.
  setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice);
}

// Signal ---------------------------------------------------------------------

struct Signal::State {
  bool m_fSet = false;
  std::deque<Task*> m_Waiters;  // virtual mode
  std::mutex m_Mutex;           // real mode
  std::condition_variable m_Cond;
};

Signal::Signal() : m_pState(std::make_unique<State>()) {}
Signal::~Signal() = default;

// In virtual time a waiting task is readied directly and the flag stays clear, so one notify
// releases one wait. Without a waiter the flag is set; two such notifies still satisfy only one
// later wait.
void Signal::notify() {
  State& st = *m_pState;
  if (!detail::virtual_time()) {
    {
      std::lock_guard lock(st.m_Mutex);
      st.m_fSet = true;
    }
    st.m_Cond.notify_one();
    return;
  }
  Scheduler& s = detail::scheduler();
  std::unique_lock lock(s.m_Mutex);
  for (auto it = st.m_Waiters.begin(); it != st.m_Waiters.end(); ++it) {
    // A listed task that is no longer Waiting was readied some other way, such as by its timeout;
    // spending the notification on it could leave a real waiter asleep.
    if ((*it)->m_State == Task::State::Waiting) {
      Task* t = *it;
      st.m_Waiters.erase(it);
      detail::make_ready(t);
      return;
    }
  }
  st.m_fSet = true;
  s.m_Outside.notify_all();
}

bool Signal::wait_us(int64_t timeout_us) {
  State& st = *m_pState;
  if (!detail::virtual_time()) {
    std::unique_lock lock(st.m_Mutex);
    auto set = [&] { return st.m_fSet; };
    bool got;
    if (timeout_us < 0) {
      st.m_Cond.wait(lock, set);
      got = true;
    } else {
      got = st.m_Cond.wait_for(lock, std::chrono::microseconds(timeout_us), set);
    }
    if (got) st.m_fSet = false;
    return got;
  }
  Scheduler& s = detail::scheduler();
  std::unique_lock lock(s.m_Mutex);
  auto take = [&] {
    if (!st.m_fSet) return false;
    st.m_fSet = false;
    return true;
  };
  if (take()) return true;
  const int64_t deadline =
      timeout_us < 0 ? detail::FOREVER : detail::virtual_now() + timeout_us;
  Task* me = detail::self_task(lock);
  if (!me) {
    s.m_Outside.wait(lock, [&] { return st.m_fSet || detail::virtual_now() >= deadline; });
    return take();
  }
  // A poll is not put in m_Waiters, so a notify that comes during this block sets the flag, which
  // take() then consumes.
  if (timeout_us == 0) {
    detail::block(lock, me, deadline, "a signal", true);
    return take();
  }
  st.m_Waiters.push_back(me);
  const bool woken = detail::block(lock, me, deadline, "a signal");
  // notify erases the entry of the task it wakes; after a timeout the entry is still there and
  // must go, or a later notify would find a stale pointer.
  auto it = std::find(st.m_Waiters.begin(), st.m_Waiters.end(), me);
  if (it != st.m_Waiters.end()) st.m_Waiters.erase(it);
  // A notify may have set the flag after the timeout but before this task ran again, so the flag
  // gets a last look.
  return woken || take();
}

// The pause gate ---------------------------------------------------------------

bool on_gated_thread() {
  Task* me = detail::current_task_unlocked();
  return me && me->m_fGated;
}

void gate_point() {
  if (!on_gated_thread() || !g_gate_closed.load()) return;
  g_gated_parked = true;
  parked_signal().notify();
  if (detail::virtual_time()) {
    Scheduler& s = detail::scheduler();
    std::unique_lock lock(s.m_Mutex);
    Task* me = detail::current_task_unlocked();
    // Checked again after each wake: if the gate closed once more before this thread ran, it parks
    // again.
    while (g_gate_closed.load()) {
      g_parked = me;
      detail::block(lock, me, detail::FOREVER, "the pause gate");
      g_parked = nullptr;
    }
  } else {
    std::unique_lock lock(g_gate_mutex);
    g_gate_open.wait(lock, [] { return !g_gate_closed.load(); });
  }
  g_gated_parked = false;
}

bool wait_until_parked(uint32_t timeout_ms) {
  if (!g_gated_started) return true;
  // Widened before multiplying, because 32-bit arithmetic would overflow above 4294967 ms.
  const int64_t deadline = now_us() + int64_t{timeout_ms} * 1000;
  // The flags decide, not the Signal: a leftover notification only costs another round with the
  // time that is left.
  while (!g_gated_parked && !g_gated_ended) {
    const int64_t left = deadline - now_us();
    if (left <= 0) return false;
    parked_signal().wait_us(left);
  }
  return true;
}

void close_gate() {
  if (detail::virtual_time()) {
    std::lock_guard lock(detail::scheduler().m_Mutex);
    g_gate_closed = true;
    return;
  }
  std::lock_guard lock(g_gate_mutex);
  g_gate_closed = true;
}

// The flag changes under the mutex that gate_point holds while checking it, so the wake cannot
// fall between that check and the sleep. g_parked is null when no task is blocked at the gate, and
// then nothing needs readying.
void open_gate() {
  if (detail::virtual_time()) {
    std::lock_guard lock(detail::scheduler().m_Mutex);
    g_gate_closed = false;
    if (g_parked) detail::make_ready(g_parked);
    return;
  }
  {
    std::lock_guard lock(g_gate_mutex);
    g_gate_closed = false;
  }
  g_gate_open.notify_all();
}

bool gate_closed() { return g_gate_closed.load(); }

}  // namespace ves::os

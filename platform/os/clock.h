// The process clock: real time, or in headless mode a virtual clock.
//
// Virtual time starts at 0 and advances only when no platform-managed thread
// can run: every managed thread is then waiting (a sleep, a vertical-blank
// wait, a Signal, a join or the pause gate), and the clock jumps to the
// earliest deadline. Managed threads (the process's main thread and every
// thread of start_thread) also run one at a time, handing over at their waits
// in a fixed order (earliest deadline first, then the order the threads were
// started), so a run is the same every time and as fast as the CPU allows.
//
// Rules for code that runs on managed threads:
// - Every wait is a platform wait (sleep_ms, sleep_until_us, wait_vblank,
//   Signal::wait_us, Thread::join). A loop that polls a value sleeps, if only
//   for 0 ms, each time round.
// - A std::mutex guards short critical sections only: never wait on the
//   platform while holding one.
#pragma once

#include <cstdint>

namespace ves::os {

// True in headless mode: VESSARION_HEADLESS=1, or no display could be opened.
// Chosen once, at the first call.
bool headless();

// Tests only: real time even in headless mode, so that threads truly run
// at once (the virtual clock runs one at a time) while the backends stay
// headless. Called before anything reads the clock or starts a thread.
void use_real_time();

// The game's choice of backend, made before anything else: a display, or
// headless mode where VESSARION_HEADLESS=1 asks for it. Without a display it
// says so on standard error and ends the process with exit code 1 (tools and
// test programs, which do not call this, run headless instead).
void require_display();

// Microseconds since the process started (virtual in headless mode).
int64_t now_us();

// Milliseconds since the process started, wrapping like a 32-bit tick count.
uint32_t tick_count();

// Sleeps ms milliseconds. 0 yields: other threads ready to run go first, and
// when there are none the virtual clock moves on to the next deadline (a
// polling loop thus sees time pass). A gate point on the gated thread.
void sleep_ms(uint32_t ms);

// Sleeps until the absolute time t (microseconds since start). A deadline in
// the past returns at once after letting threads that are ready run. Not a
// gate point: timer threads use it.
void sleep_until_us(int64_t t);

// The vertical blank is a fixed 60 Hz game clock: blank k ends at
// k * 1000000 / 60 microseconds, rounded up.
int64_t next_vblank_us(int64_t t);

// Waits for the end of the next vertical blank. A gate point.
void wait_vblank();

}  // namespace ves::os

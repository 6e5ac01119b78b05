// Process-wide services: the instance lock, the message box and the exit.
#pragma once

#include <cstdint>

namespace ves::os {

// Takes the named instance lock, a file lock in $VESSARION_LOCKDIR (default:
// the user's runtime directory). False when another process holds it.
bool acquire_instance_lock(const char* name);
void release_instance_lock();

// Shows a message box with one OK button and returns when it is closed. In
// headless mode (or when no box can be shown) it is recorded on standard
// error as "CAPTION: TEXT".
void message_box(const char* text, const char* caption);

// The random seed: VESSARION_SEED when it is set, else taken from the time.
uint32_t random_seed();

// Flushes standard output and error and ends the process at once, without
// running destructors or joining threads.
[[noreturn]] void exit_process(int code);

}  // namespace ves::os

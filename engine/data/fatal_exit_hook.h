// The fuzz build's hook on the fatal exits that bad data reaches (iff_fatal,
// the inflater's exit and fatal_error). A fuzz target that turns it on gets a FATAL_EXIT thrown
// where the process would end, so that a named refusal of bad data is not
// taken for a crash. Other builds have no hook: the exits always end the
// process.
#pragma once

#ifdef VES_FATAL_EXIT_HOOK

#include <string>

namespace ves {

struct FATAL_EXIT {
  int m_Code;             // the exit code the process would have ended with
  std::string m_Message;  // what it would have printed
};

// Turns the hook on or off (off at start).
void catch_fatal_exits(bool on);
// Throws FATAL_EXIT while the hook is on; returns otherwise.
void fatal_exit_hook(int code, const char* message);

}  // namespace ves

#endif

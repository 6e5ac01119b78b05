// The log of placeholder calls: operations that later work replaces are, for
// now, thin stand-ins that name each call here. Every call is printed on the
// standard output as "placeholder: TEXT" and kept in memory for tests.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ves {

// Calls kept in memory; older ones are dropped beyond this.
constexpr size_t PLACEHOLDER_LOG_LIMIT = 4096;

// Logs one call, formatted like printf.
void placeholder_call(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The calls kept so far, oldest first, and forgetting them.
std::vector<std::string> placeholder_calls();
void clear_placeholder_calls();

// Quiet: calls are neither printed, kept nor observed (benchmarks time the
// work around the placeholders, not their printing). Off at start.
void set_placeholders_quiet(bool quiet);

// Runs for every call as it is logged, on the calling thread, before the
// placeholder goes on (tests use it to act at a given call). Empty: none.
void set_placeholder_observer(std::function<void(const std::string&)> observer);

}  // namespace ves

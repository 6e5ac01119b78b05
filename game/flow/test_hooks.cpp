#include "game/flow/test_hooks.h"

#include <cstdlib>

#include "engine/core/disc_prompt.h"
#include "engine/core/fatal_error.h"
#include "game/flow/test_movies.h"

namespace {

// VESSARION_TEST_DISC=N: asks for disc N with the disc prompt, as the disc
// in the drive stands.
void ask_for_disc(const char* value) {
  current_disc = int16_t(disc_in_drive());
  prompt_for_disc(int16_t(std::atoi(value)));
}

// VESSARION_TEST_FATAL=TEXT: ends the program through the fatal exit with
// TEXT.
void end_fatally(const char* value) { fatal_error("%s", value); }

struct TEST_HOOK {
  const char* m_Variable;
  void (*m_Run)(const char* value);
};

constexpr TEST_HOOK TEST_HOOKS[] = {
    {"VESSARION_TEST_DISC", ask_for_disc},
    {"VESSARION_TEST_FATAL", end_fatally},
    {"VESSARION_TEST_MOVIE", play_test_movies},
};

}  // namespace

void run_test_hooks() {
  for (const TEST_HOOK& hook : TEST_HOOKS)
    if (const char* value = std::getenv(hook.m_Variable)) hook.m_Run(value);
}

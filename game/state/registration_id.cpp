/*
 * Fills the caller's buffer with ten bytes, taking each letter or digit from one rand15 draw: for
 * a letter, 27 gives 'B'.
 */
#include "game/state/registration_id.h"

#include "engine/core/random.h"

namespace {

char letter() { return char('A' + rand15() % 26); }
char digit() { return char('0' + rand15() % 10); }

}  // namespace

void make_registration_id(char* buffer) {
  buffer[0] = letter();
  for (int i = 1; i <= 3; ++i) buffer[i] = digit();
  buffer[4] = '-';
  buffer[5] = digit();
  buffer[6] = digit();
  buffer[7] = letter();
  buffer[8] = letter();
  buffer[9] = 0;
}

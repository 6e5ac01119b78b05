// Waits for vertical blanks (a fixed 60 Hz clock in every mode).
#pragma once

#include <cstdint>

// Waits n times for the end of a vertical blank; n below 1 returns at once.
// A gate point each time.
void wait_vblanks(int32_t n);

// Inside the platform: the one table from SDL scancodes to the set-1 key
// codes the game reads (extended keys as code | 0x80).
#pragma once

#include <cstdint>

namespace ves::os::sdl {

// 0 for a key the game has no code for.
uint8_t set1_code(int sdl_scancode);

}  // namespace ves::os::sdl

// The game's fatal exit: formats the message (at most 255 characters), takes
// down audio and the display, shows the message box captioned
// "Vessarion 2 - The Gloamfall." and exits with code 1. Never returns.
#pragma once

[[noreturn]] void fatal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

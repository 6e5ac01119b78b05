// A routine of the 2D library that nothing in the game calls: copies the
// name a driver routine gives into a fixed buffer.
#pragma once

#include <cstddef>

using DRIVER_NAME_ROUTINE = const char* (*)();

constexpr size_t DRIVER_NAME_SIZE = 80;

// Copies the routine's name into the buffer, cut to DRIVER_NAME_SIZE - 1
// characters, and returns the buffer; empty when there is no name.
const char* copy_driver_name(DRIVER_NAME_ROUTINE routine);

// The SETS.IFF member that holds each location's scenes.
#pragma once

#include <cstdint>

constexpr int32_t LOCATION_COUNT = 36;

// Index: location 0-35.
extern const char* const location_set_table[LOCATION_COUNT];

// The member of a location; a location outside 0-35 ends the program
// through the fatal exit with its number.
const char* location_set_member(int32_t location);

// The global colour translation tables of the remapping and shading drawers.
// Screens install their own before drawing; they hold whatever was set last.
#pragma once

#include <cstdint>

constexpr int REMAP_SIZE = 256;
constexpr int SHADE_ROWS = 256;

// Entry d is the colour that replaces colour d.
using REMAP_TABLE = uint8_t[REMAP_SIZE];
// Row p, column d is the colour that a shade pixel p makes of colour d.
using SHADE_TABLE = uint8_t[SHADE_ROWS][REMAP_SIZE];

extern REMAP_TABLE remap_table;
extern SHADE_TABLE shade_table;

// Copies 256 bytes into remap_table.
void set_remap_table(const uint8_t* table);
// Copies n rows of 256 bytes into the first n rows of shade_table (n is
// capped to 0-256).
void set_shade_table(const uint8_t* rows, int32_t n);
// In every row of shade_table, column 0 takes the value of column 96.
void alias_shade_zero();

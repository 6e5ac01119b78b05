// The game discs: which one is in the drive, the full-screen prompt that asks
// for another, and the text-field editor of the name-entry boxes.
#pragma once

#include <cstddef>
#include <cstdint>

// The game's discs are numbered 1 to GAME_DISC_COUNT.
constexpr int16_t GAME_DISC_COUNT = 3;

// The disc believed to be in the drive (0 none known yet).
extern int16_t current_disc;

// The number of the disc in the drive: the first byte of cd.dat in cd_path,
// less '0' (0-255). -1 when cd_path cannot be made current or cd.dat cannot be
// read. Leaves cd_path current when it could be made current.
int32_t disc_in_drive();

// Returns when disc n is in the drive (-1 asks for disc 1, 0 for nothing).
// Shows INSERT.SHP's picture for the disc until cd.dat names it; cd_path is
// then current. Makes install_path current in any case. Also returns, without
// the disc, when the program is asked to quit.
void prompt_for_disc(int16_t n);

// Applies one key to a text field of `capacity` characters held in a buffer
// of `size` bytes (never written past, whatever the capacity): Enter returns
// 1; a key with a character in `table` is appended when there is room;
// Backspace or Delete removes the last character; Escape returns 2 on an
// empty field and empties a full one. Otherwise 0.
int32_t edit_text_field(char* text, size_t size, int32_t capacity, int32_t scan, const uint8_t* table);

// The registration a new ship is named by: an upper-case letter, three
// digits, '-', two digits and two upper-case letters ("K204-17QX"), drawn
// from the game's random numbers in that order.
#pragma once

constexpr int REGISTRATION_ID_SIZE = 10;  // 9 characters and the NUL

// Writes REGISTRATION_ID_SIZE bytes.
void make_registration_id(char* buffer);

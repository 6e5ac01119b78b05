// The movie front end: one full-screen movie from the disc, on the game thread.
#pragma once

#include <cstdint>

// Plays the movie file (a path relative to the disc's root, such as
// "movies\1_s.tgv"); clear_first clears the screen before it, fade_after
// fades the palette out after it and puts the mouse at the screen's centre.
// 1 when Escape ended the movie, else 0 (also when it cannot be played).
// The = and - keys change movie_brightness while it plays.
int32_t play_movie(const char* name, int32_t clear_first, int32_t fade_after);

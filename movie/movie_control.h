// What the program's frame needs of the movie player: the control record of
// the movie that plays, its state and the pause toggle.
#pragma once

#include <cstdint>

struct MOVIE_CONTROL;

// The control record while a movie plays, null otherwise.
MOVIE_CONTROL* current_movie();
// The record's state word (2 playing, 3 paused).
int32_t movie_state(const MOVIE_CONTROL* movie);
// Pauses a playing movie (1) or resumes it (0).
int32_t movie_pause_toggle(MOVIE_CONTROL* movie);

// Placeholders until the movie player replaces this file: no movie plays.
#include "movie/movie_control.h"

MOVIE_CONTROL* current_movie() { return nullptr; }
int32_t movie_state(const MOVIE_CONTROL*) { return 0; }
int32_t movie_pause_toggle(MOVIE_CONTROL*) { return 0; }

// The movie front end: the one routine through which the game shows a
// full-motion movie full screen, watching the keyboard while it plays, and
// afterwards copying its last picture back into FRAME_BUFFER with a matching
// palette.
#pragma once

#include <cstdint>
#include <functional>

#include "movie/movie_control.h"
#include "movie/play_movie.h"

// The record handed to every movie call; cleared before each movie.
extern MOVIE_CONTROL movie_record;

// The record while a movie plays, null otherwise (the window procedure
// pauses and resumes it).
MOVIE_CONTROL* current_movie();

// Copies the picture on the primary surface (rows 19-460, every other
// column) back into FRAME_BUFFER as indexes of the record's palette: each
// 16-bit pixel becomes the index whose packed pixel it is, or that of the
// nearest lower packed pixel.
void movie_copy_back(const MOVIE_CONTROL& record);

// Tests only: called at each play_movie with its arguments, once the keys are
// cleared and before the movie starts (empty: nothing is called).
using PLAY_MOVIE_OBSERVER = std::function<void(const char* name, int32_t clear_before, int32_t fade_after)>;
void set_play_movie_observer(PLAY_MOVIE_OBSERVER observer);

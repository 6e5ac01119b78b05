// Test only: VESSARION_TEST_MOVIE=NAME[;NAME...] plays each movie at the
// game thread's start.
#pragma once

// Plays each movie of the list (clear first, no fade), prints "movie NAME R"
// (R: 1 when Escape ended it) and shows the frame buffer for a second; the
// current directory, and audio if it was closed, are then put back.
void play_test_movies(const char* list);

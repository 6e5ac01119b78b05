// The sound buffer's own operations. There is no sound device for movies
// yet: no buffer is ever made, so each finds none and does nothing.
#include "movie/movie_sound.h"
#include "movie/movie_stream.h"

void movie_sound_buffer_release(MOVIE_STREAM* s) { s->m_pControl->m_pSoundBuffer = nullptr; }
void movie_sound_release(MOVIE_STREAM*) {}
void movie_sound_pause(MOVIE_CONTROL*) {}
void movie_sound_resume(MOVIE_CONTROL*) {}
int32_t movie_sound_playing(MOVIE_STREAM*) { return 0; }
void movie_sound_play_out(MOVIE_STREAM*) {}
int32_t movie_set_volume(MOVIE_CONTROL*, int32_t) { return 0; }
int32_t movie_set_frequency(MOVIE_CONTROL*, int32_t) { return 0; }

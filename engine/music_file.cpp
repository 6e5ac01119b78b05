// Reading music.iff: comes with the file object and the inflater. Until then
// no bank loads.
#include "engine/music_state.h"

bool read_music_file(const char*, MUSIC_BANK&) { return false; }

#include "game/flow/test_movies.h"

#include <cstdio>
#include <string>

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/sound/audio.h"
#include "engine/sound/sound.h"
#include "movie/play_movie.h"
#include "platform/os/clock.h"

void play_test_movies(const char* list) {
  const std::string names = list;
  // The movies make the disc current and leave audio open: the game goes on
  // as it was, with the directory it had and audio closed if it was.
  const std::string dir = get_current_dir();
  const bool audio_was_open = digital_output_open() || midi_output_open();
  for (size_t at = 0; at <= names.size();) {
    size_t end = names.find(';', at);
    if (end == std::string::npos) end = names.size();
    const std::string name = names.substr(at, end - at);
    at = end + 1;
    if (name.empty()) continue;
    const int32_t result = play_movie(name.c_str(), 1, 0);
    std::printf("movie %s %d\n", name.c_str(), int(result));
    std::fflush(stdout);
    present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    ves::os::sleep_ms(1000);
  }
  change_dir(dir.c_str());
  if (!audio_was_open) audio_close();
}

#include "game/flow/test_movies.h"

#include <cstdio>
#include <string>

#include "engine/core/display.h"
#include "movie/play_movie.h"
#include "platform/os/clock.h"

void play_test_movies(const char* list) {
  const std::string names = list;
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
}

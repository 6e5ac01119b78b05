// Until the game lands, the game thread shows a test picture: four palette
// ramps (grey, red, green, blue), presented every vertical blank until the
// program ends.
#include "game/game_thread.h"

#include <cstdlib>

#include "engine/display.h"
#include "engine/fatal_error.h"
#include "engine/program.h"

namespace {

void draw_test_picture() {
  for (int i = 0; i < 256; ++i) {
    const uint8_t level = static_cast<uint8_t>(i & 63);
    const int band = i >> 6;
    const uint8_t rgb[3] = {band == 0 || band == 1 ? level : uint8_t{0}, band == 0 || band == 2 ? level : uint8_t{0},
                            band == 0 || band == 3 ? level : uint8_t{0}};
    set_palette_entry(i, rgb);
  }
  commit_palette();
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      FRAME_BUFFER[y * SCREEN_WIDTH + x] = static_cast<uint8_t>((y / 120) * 64 + x * 64 / SCREEN_WIDTH);
}

}  // namespace

void game_thread_main() {
  game_thread_hook();
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  // Test only: VESSARION_TEST_FATAL=TEXT ends the program through the fatal
  // exit with TEXT, so that tests can check the exit.
  if (const char* text = std::getenv("VESSARION_TEST_FATAL")) fatal_error("%s", text);
  draw_test_picture();
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  while (quit_flag.load() == 0) present_frame_vsync();
  game_thread_hook();
  quit_flag.exchange(1);
}

// Until the game lands, the game thread shows a test picture: four palette
// ramps (grey, red, green, blue), presented every vertical blank until the
// program ends. It answers input so that tests can see it arrive: once the
// mouse has moved, a white cross marks the pointer; key presses and mouse
// clicks are reported on standard output.
#include "game/game_thread.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/disc_prompt.h"
#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/input/input.h"
#include "engine/gfx/lines.h"
#include "engine/memory/memory.h"
#include "engine/input/mouse.h"
#include "engine/core/program.h"

namespace {

uint8_t test_pixel(int x, int y) { return static_cast<uint8_t>((y / 120) * 64 + x * 64 / SCREEN_WIDTH); }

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
      FRAME_BUFFER[y * SCREEN_WIDTH + x] = test_pixel(x, y);
}

constexpr int32_t MARKER_COLOUR = 63;  // white
constexpr int MARKER_ARM = 2;

struct POINTER_MARKER {
  bool shown = false;
  int16_t x = 320, y = 240;  // where the mouse starts
};

void echo_input(POINTER_MARKER& marker) {
  int16_t x = 0, y = 0;
  mouse_position(&x, &y);
  if (x != marker.x || y != marker.y) {
    if (marker.shown)
      for (int dy = -MARKER_ARM; dy <= MARKER_ARM; ++dy)
        for (int dx = -MARKER_ARM; dx <= MARKER_ARM; ++dx) {
          const int px = marker.x + dx, py = marker.y + dy;
          if (px >= 0 && px < SCREEN_WIDTH && py >= 0 && py < SCREEN_HEIGHT)
            FRAME_BUFFER[py * SCREEN_WIDTH + px] = test_pixel(px, py);
        }
    draw_line_mode(&screen_canvas, x - MARKER_ARM, y, x + MARKER_ARM, y, LINE_COLOUR, MARKER_COLOUR);
    draw_line_mode(&screen_canvas, x, y - MARKER_ARM, x, y + MARKER_ARM, LINE_COLOUR, MARKER_COLOUR);
    marker = {true, x, y};
  }
  for (int scan = 1; scan < 256; ++scan) {
    if (!key_pressed(scan, KEY_PLAIN, KEY_EDGE)) continue;
    if (scan_char_table[scan])
      std::printf("key %d %c\n", scan, scan_char_table[scan]);
    else
      std::printf("key %d\n", scan);
  }
  int16_t left = 0, right = 0;
  mouse_clicks(&left, &right);
  if (left) std::printf("click left %d,%d\n", x, y);
  if (right) std::printf("click right %d,%d\n", x, y);
  std::fflush(stdout);
}

}  // namespace

void game_thread_main() {
  game_thread_hook();
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  mem_init();
  current_disc = int16_t(disc_in_drive());
  // Test only: VESSARION_TEST_DISC=N asks for disc N with the disc prompt
  // before the test picture shows.
  if (const char* disc = std::getenv("VESSARION_TEST_DISC")) prompt_for_disc(int16_t(std::atoi(disc)));
  // Test only: VESSARION_TEST_FATAL=TEXT ends the program through the fatal
  // exit with TEXT, so that tests can check the exit.
  if (const char* text = std::getenv("VESSARION_TEST_FATAL")) fatal_error("%s", text);
  draw_test_picture();
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  POINTER_MARKER marker;
  while (quit_flag.load() == 0) {
    echo_input(marker);
    present_frame_vsync();
  }
  game_thread_hook();
  quit_flag.exchange(1);
}

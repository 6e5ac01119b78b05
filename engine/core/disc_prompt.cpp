/*
 * Identifies the disc through cd.dat and holds the game on a full-screen picture until the wanted
 * number turns up. The prompt polls disc_in_drive, which leaves its directory change in force, so
 * the polling loop has to settle the current directory itself. Here current_disc changes only
 * after a match, so quitting leaves it as it was. The key editor shares no state with the disc
 * code.
 */
#include "engine/core/disc_prompt.h"

#include <cstdio>
#include <cstring>

#include "engine/gfx/canvas.h"
#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/memory/memory.h"
#include "engine/gfx/palette.h"
#include "engine/core/program.h"
#include "engine/core/settings.h"
#include "engine/gfx/shapes/shapes.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/wail32/sound_api.h"

int16_t current_disc = 0;

namespace {

constexpr const char* INSERT_SHAPES = "INSERT.SHP";
constexpr int32_t PROMPT_X = 251;
constexpr int32_t PROMPT_Y = 283;

constexpr int32_t SCAN_ESCAPE = 1;
constexpr int32_t SCAN_BACKSPACE = 14;
constexpr int32_t SCAN_ENTER = 28;
constexpr int32_t SCAN_DELETE = 83;

void blank_screen() {
  fade_to_black(&screen_bitmap);
  fill_canvas(&screen_canvas, 0);
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
}

// INSERT.SHP read whole into an engine heap block; a missing or bad file is
// fatal, since the prompt would have nothing to show.
SHAPE_FILE* load_insert_shapes() {
  int32_t size = FILE_size(INSERT_SHAPES);
  if (size <= 0) fatal_error("Cannot read %s", INSERT_SHAPES);
  void* buffer = mem_alloc(size_t(size));
  if (!FILE_read(INSERT_SHAPES, buffer)) fatal_error("Cannot read %s", INSERT_SHAPES);
  SHAPE_FILE* shapes = shape_set_require(static_cast<const uint8_t*>(buffer), size_t(size), INSERT_SHAPES, "");
  // Only the shape set outlives this call; the caller releases it with mem_free.
  mem_free(buffer);
  return shapes;
}

}  // namespace

int32_t disc_in_drive() {
  if (!change_dir(game_settings.cd_path.c_str())) return -1;
  std::FILE* f = ves::files::open("cd.dat", "rb");
  if (!f) return -1;
  int c = std::fgetc(f);
  std::fclose(f);
  // The cast wraps bytes below '0' upward: a newline (10) gives 218, so -1 stays reserved for
  // failure.
  return c == EOF ? -1 : uint8_t(c - '0');
}

void prompt_for_disc(int16_t n) {
  change_dir(game_settings.install_path.c_str());
  if (n == 0 || n == current_disc) return;
  // Mapped after the test above, so -1 shows the prompt even when current_disc is already 1.
  if (n == -1) n = 1;

  blank_screen();
  SHAPE_FILE* shapes = load_insert_shapes();
  draw_shape(&screen_canvas, shapes, 0, 0, 0);
  // Shape 0 is the background and shape 1 supplies the palette, so disc 1 takes shape 2.
  draw_shape(&screen_canvas, shapes, n + 1, PROMPT_X, PROMPT_Y);
  present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);

  bool found = false;
  while (!found && quit_flag.load() == 0) {
    fade_to_shape_palette(&screen_bitmap, shapes, 1);
    ves::os::sleep_ms(500);
    if (change_dir(game_settings.cd_path.c_str())) {
      ves::os::sleep_ms(500);
      std::fflush(nullptr);
      found = disc_in_drive() == n;
      // The check left cd_path current; going back keeps install_path current if the loop then
      // ends on quit.
      if (!found) change_dir(game_settings.install_path.c_str());
    } else {
      ves::os::sleep_ms(1000);
    }
  }

  blank_screen();
  mem_free(shapes);
  if (found) current_disc = n;
}

int32_t edit_text_field(char* text, size_t size, int32_t capacity, int32_t scan, const uint8_t* table) {
  if (scan == SCAN_ENTER) return 1;
  if (size == 0) return 0;
  // The field never reaches past the buffer's last byte, kept for the NUL.
  size_t room = capacity < 0 ? 0 : size_t(capacity);
  // size is at least 1 here, so size - 1 cannot wrap; capacity 20 in a 16-byte buffer gives room
  // 15.
  if (room > size - 1) room = size - 1;
  size_t length = strnlen(text, size);
  uint8_t ch = scan >= 0 && scan < 256 ? table[scan] : 0;
  if (ch != 0) {
    if (length < room) {
      text[length] = char(ch);
      text[length + 1] = 0;
    }
    return 0;
  }
  if (scan == SCAN_BACKSPACE || scan == SCAN_DELETE) {
    // length equals size when the buffer holds no NUL; such text is left alone.
    if (length > 0 && length < size) text[length - 1] = 0;
  } else if (scan == SCAN_ESCAPE) {
    if (length == 0) return 2;
    std::memset(text, 0, room);
  }
  return 0;
}

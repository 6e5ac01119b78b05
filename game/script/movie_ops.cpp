// op_play_movie: a movie of MOVIES.IFF from its disc.
#include <string>

#include "engine/core/disc_prompt.h"
#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/data/iff_file.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/palette.h"
#include "game/flow/game_thread.h"
#include "game/script/movie_list.h"
#include "game/script/script_interpreter.h"
#include "game/script/script_ops.h"
#include "movie/play_movie.h"

namespace {

constexpr const char* MOVIE_LIST_FILE = "MOVIES.IFF";
// The movie front end makes the CD path current and takes names relative to
// it, so the CD path itself is not part of the name.
constexpr const char* MOVIE_DIRECTORY = "movies\\";

// Modes 0-3: clear the screen first (0, 1); fade after (0, 2).
bool clears_first(int32_t mode) { return mode == 0 || mode == 1; }
bool fades_after(int32_t mode) { return mode == 0 || mode == 2; }

}  // namespace

int32_t op_play_movie(SCRIPT_CURSOR& c) {
  const int32_t mode = c.next_signed();
  const int32_t n = c.next_signed();
  IFF_FILE file;
  file.iff_open_read(MOVIE_LIST_FILE);
  int32_t count = 0;
  switch (find_movie_list(&file, &count)) {
    case MOVIE_LIST_NO_FILM: fatal_error("ID_FILM not found\n");
    case MOVIE_LIST_NO_LIST: fatal_error("Movie ID_LIST not found");
    case MOVIE_LIST_OK: break;
  }
  // The number indexes the list's rows; past them lies other data.
  if (n < 0 || n >= count) fatal_error("Movie %d is not in %s (%d movies)", n, MOVIE_LIST_FILE, count);
  uint8_t row[MOVIE_LIST_ENTRY_SIZE];
  file.m_Logical += int64_t(n) * int64_t(MOVIE_LIST_ENTRY_SIZE);
  file.iff_read(row, int32_t(sizeof row));
  MOVIE_LIST_ENTRY entry;
  read_movie_list_entry(row, entry);
  // The name goes into a path: only a plain file name in the movies directory.
  if (const std::string why = movie_name_problem(entry.m_Name); !why.empty())
    fatal_error("Movie %d of %s has a bad name: %s", n, MOVIE_LIST_FILE, why.c_str());
  if (const std::string why = movie_disc_problem(entry.m_Disc); !why.empty())
    fatal_error("Movie %d of %s has a bad disc: %s", n, MOVIE_LIST_FILE, why.c_str());
  prompt_for_disc(int16_t(entry.m_Disc));
  const std::string path = std::string(MOVIE_DIRECTORY) + entry.m_Name;
  play_movie(path.c_str(), clears_first(mode), fades_after(mode));
  if (fades_after(mode)) {
    fade_to_black(&screen_bitmap);
    fill_canvas(&screen_canvas, 0);
    present_frame(&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    ++redraw_request_flag;
  }
  file.iff_close();
  return 0;
}

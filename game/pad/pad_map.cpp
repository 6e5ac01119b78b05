// The area map: one of TMAP's maps built up on the pad, the places the
// player knows named and marked, and the place nearest a click selected
// until the exit ring or a double click takes it.
#include "game/pad/pad_map.h"

#include <cstdlib>

#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/core/vblank.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"
#include "game/flow/chunk_loads.h"
#include "game/flow/texts/game_texts.h"
#include "game/pad/pad.h"
#include "game/state/game_state.h"

namespace {

using ves::make_id;

constexpr IFF_ID ID_TMAP = make_id("TMAP");
constexpr IFF_ID ID_DAT1 = make_id("DAT1");

// TMAP shapes: 0 the map screen's frame, 1 a place, 2 the current place,
// 3 the selection. Picture shapes: 0-10 the build-up, 11 + i place i's
// highlight.
constexpr int32_t MAP_FRAME = 0, MAP_PLACE_MARK = 1, MAP_HERE_MARK = 2, MAP_SELECTION_MARK = 3;
constexpr int32_t PICTURE_LAST = 10, PICTURE_HIGHLIGHT = 11;
constexpr int32_t PICTURE_X = 152, PICTURE_Y = 91;
constexpr int32_t TITLE_TEXT = 425, TITLE_X = 320, TITLE_Y = 69;
constexpr int32_t HERE_TEXT = 558, HERE_DY = 30;
constexpr int32_t HINT_TEXTS[2] = {551, 552}, HINT_X = 320, HINT_Y[2] = {330, 345};
constexpr int32_t BUILD_VBLANKS = 3, PLACE_FRAMES = 8;
// Where a place's pieces go, from its point (pad coordinates) to screen.
constexpr int32_t NAME_RIGHT_DX = 70, NAME_LEFT_DX = 50, NAME_DY = 15;
constexpr int32_t MARK_DX = PAD_LEFT, MARK_DY = PAD_TOP;
constexpr int32_t HIGHLIGHT_RIGHT_DX = -34, HIGHLIGHT_LEFT_DX = 58, HIGHLIGHT_DY = -10;
constexpr int32_t FAR_AWAY = 9999;

PAD_MAP_DOUBLE pad_map_double = nullptr;

// State of one showing of the map. Only the first count entries of places are filled; picture is
// the loaded shape set, which run_pad_map frees before it returns.
struct MAP {
  MAP_PLACE places[MAP_MAX_PLACES];
  int32_t count = 0;
  int32_t here = 0;  // the current place id
  SHAPE_FILE* picture = nullptr;
};

[[noreturn]] void refuse_map(IFF_ID id, int32_t map) {
  fatal_error("Pad IFF - chunk %s, map %d", iff_id_text(id).text, map);
}

// Moves to the chunk after the current one; a map whose chunks are not all
// there ends the program naming the last chunk found.
void next_map_chunk(IFF_FILE& f, int32_t map) {
  const IFF_ID id = f.m_ChunkId;
  const int64_t next = f.chunk_after();
  // The 8 bytes are the next chunk's header, which must fit inside both the enclosing level and
  // the file before the skip may go there.
  if (next < 0 || next + 8 > std::min(f.level_end(), f.m_Size)) refuse_map(id, map);
  f.iff_skip_chunk();
  if (f.m_ChunkStart != next || f.m_ChunkSize < 0) refuse_map(id, map);
}

}  // namespace

int32_t pad_find_map(PAD* pad, int32_t map, MAP_PLACE* places) {
  IFF_FILE& f = pad->m_File;
  pad_find_chunk(pad, ID_DAT1);
  // A negative number would run the loop below zero times and show map 0's places.
  if (map < 0) refuse_map(ID_DAT1, map);
  // DAT1 itself holds map 0's places, and a map takes two chunks, places then picture: map 3 lies
  // six chunks on.
  for (int32_t i = 0; i < 2 * map; ++i) next_map_chunk(f, map);
  // At most ten places, at least one, the end record inside the chunk.
  uint8_t bytes[(MAP_MAX_PLACES + 1) * MAP_PLACE_SIZE] = {};
  // The buffer holds eleven records, ten places and the end record. A shorter chunk is read only
  // to its own size, and the check gets the count of bytes read, so a list without its end record
  // is refused.
  const int32_t want = std::min<int32_t>(f.m_ChunkSize, int32_t(sizeof bytes));
  const int32_t got = want > 0 ? f.iff_read(bytes, want) : 0;
  const int32_t count = check_map_places(bytes, size_t(got), nullptr);
  if (count < 1) refuse_map(f.m_ChunkId, map);
  for (int32_t i = 0; i < count; ++i) places[i] = read_map_place(bytes + size_t(i) * MAP_PLACE_SIZE);
  next_map_chunk(f, map);
  return count;
}

namespace {

bool known(const MAP_PLACE& p) { return test_gameflow_flag(p.m_Flag) != 0; }

// Under the current place's name: the here text.
void draw_here(const PAD* pad, const MAP_PLACE& p) {
  const bool right = p.m_Side == 0;
  pad_text(pad, &screen_canvas, p.m_X + (right ? NAME_RIGHT_DX : NAME_LEFT_DX), p.m_Y + NAME_DY + HERE_DY,
           game_text(HERE_TEXT), PAD_MAP_RED, right ? ALIGN_LEFT : ALIGN_RIGHT);
}

// Plays frames 1 to 10; frame 0 is already on the screen from the wipe. pad_frame waits one
// vertical blank itself, so a frame stays up for about four.
void build_up(PAD* pad, const MAP* m) {
  for (int32_t n = 1; n <= PICTURE_LAST; ++n) {
    draw_shape(&screen_canvas, m->picture, n, PICTURE_X, PICTURE_Y);
    pad_frame(pad);
    wait_vblanks(BUILD_VBLANKS);
  }
  draw_shape(&pad->m_BackCanvas, m->picture, PICTURE_LAST, PICTURE_X, PICTURE_Y);
  for (int32_t i = 0; i < m->count; ++i) {
    const MAP_PLACE& p = m->places[i];
    if (!known(p)) continue;
    const bool here = p.m_Place == m->here;
    draw_map_place(pad, &screen_canvas, p, game_text(p.m_Text), here ? MAP_HERE_MARK : MAP_PLACE_MARK);
    if (here) draw_here(pad, p);
    // Holds each new place for eight pad frames, so the places appear one after another while the
    // pointer keeps moving.
    for (int32_t f = 0; f < PLACE_FRAMES; ++f) {
      pad_frame(pad);
      wait_vblanks(1);
    }
  }
  // Keeps the finished map as the background that show_selection restores before it draws a new
  // selection. The pointer is not caught in it, because redraw_pad_frame puts back the pixels
  // under the pointer before it returns.
  copy_bitmap_rect(&screen_bitmap, &pad->m_BackBuffer, PAD_LEFT, PAD_TOP, PAD_LEFT, PAD_TOP, PAD_RIGHT - PAD_LEFT,
                   PAD_BOTTOM - PAD_TOP);
}

void show_selection(PAD* pad, const MAP* m, int32_t selected) {
  copy_bitmap_rect(&pad->m_BackBuffer, &screen_bitmap, PAD_LEFT, PAD_TOP, PAD_LEFT, PAD_TOP, PAD_RIGHT - PAD_LEFT,
                   PAD_BOTTOM - PAD_TOP);
  const MAP_PLACE& p = m->places[selected];
  const int32_t dx = p.m_Side == 0 ? HIGHLIGHT_RIGHT_DX : HIGHLIGHT_LEFT_DX;
  // The highlight goes by record index, not by place id: record 3 uses shape 14.
  draw_shape(&screen_canvas, m->picture, PICTURE_HIGHLIGHT + selected, p.m_X + dx, p.m_Y + HIGHLIGHT_DY);
  draw_map_place(pad, &screen_canvas, p, game_text(p.m_Text), MAP_SELECTION_MARK);
  for (int32_t i = 0; i < 2; ++i)
    draw_text(&screen_canvas, HINT_X, HINT_Y[i], pad->m_pFont[0], game_text(HINT_TEXTS[i]),
              pad->m_ColourMaps[PAD_MAP_DIM], ALIGN_CENTRE);
}

}  // namespace

void draw_map_place(const PAD* pad, const CANVAS* canvas, const MAP_PLACE& p, const char* name, int32_t mark) {
  if (p.m_Side == 0)
    pad_text(pad, canvas, p.m_X + NAME_RIGHT_DX, p.m_Y + NAME_DY, name, PAD_MAP_NORMAL, ALIGN_LEFT);
  else
    pad_text(pad, canvas, p.m_X + NAME_LEFT_DX, p.m_Y + NAME_DY, name, PAD_MAP_NORMAL, ALIGN_RIGHT);
  draw_shape(canvas, pad->m_pFormShapes, mark, p.m_X + MARK_DX, p.m_Y + MARK_DY);
}

int32_t initial_map_place(const MAP_PLACE* places, int32_t count, int32_t here) {
  int32_t selected = 0;
  // There is no break at a match, so with the current place in records 1 and 3 the result is 3.
  // Only the flag number is looked at, not whether the flag is set.
  for (int32_t i = 0; i < count; ++i)
    if (places[i].m_Place == here && places[i].m_Flag != 0) selected = i;
  return selected;
}

int32_t nearest_map_place(const MAP_PLACE* places, int32_t count, int32_t x, int32_t y) {
  int32_t best = -1, best_distance = FAR_AWAY;
  for (int32_t i = 0; i < count; ++i) {
    const MAP_PLACE& p = places[i];
    if (!known(p)) continue;
    // The differences are 64-bit so that extreme coordinates cannot overflow; the cast below fits
    // because d is then under 9999.
    const int64_t d = std::llabs(int64_t(p.m_X) - x) + std::llabs(int64_t(p.m_Y) - y);
    // From (100, 100), places at (90, 105) and (110, 95) are both 15 away; the strict comparison
    // keeps the first.
    if (d < best_distance) {
      best_distance = int32_t(d);
      best = i;
    }
  }
  return best;
}

void set_pad_map_double(PAD_MAP_DOUBLE map_double) { pad_map_double = map_double; }

int32_t run_pad_map(PAD* pad, int32_t map, int32_t place) {
  if (pad_map_double) return pad_map_double(pad, map, place);
  MAP m;
  m.here = place;
  load_pad(pad);
  pad_enter_form(pad, ID_TMAP);
  pad_load_form_shapes(pad);
  IFF_FILE& f = pad->m_File;
  m.count = pad_find_map(pad, map, m.places);
  int32_t selected = initial_map_place(m.places, m.count, place);
  // Reads at the position pad_find_map left, the picture chunk, so nothing may move the file in
  // between.
  m.picture = ves::load_lz_shape_set(&f);

  draw_shape(&pad->m_BackCanvas, pad->m_pFormShapes, MAP_FRAME, PAD_LEFT, PAD_TOP);
  draw_shape(&pad->m_BackCanvas, m.picture, 0, PICTURE_X, PICTURE_Y);
  draw_text(&pad->m_BackCanvas, TITLE_X, TITLE_Y, pad->m_pFont[0], game_text(TITLE_TEXT + map),
            pad->m_ColourMaps[PAD_MAP_NORMAL], ALIGN_CENTRE);
  pad_sound(pad, PAD_SOUND_OPEN);
  wipe_pad_up(pad);
  build_up(pad, &m);
  show_selection(pad, &m, selected);

  for (;;) {
    poll_pad_input(pad);
    if (pad->m_ButtonDown) {
      // The loop ends before the search, so a double click takes the place its first press
      // selected, even if the pointer has moved a little since.
      if (pad_exit_hit(pad) || pad->m_DoubleClick) break;
      const int32_t nearest = nearest_map_place(m.places, m.count, pad->m_PointerX, pad->m_PointerY);
      if (nearest >= 0) selected = nearest;
      show_selection(pad, &m, selected);
    }
    redraw_pad_frame(pad);
  }
  // A double click shows the ring pressed too. The steps after it undo the setup in reverse order;
  // m.places is a local copy, so the chosen id can still be read once the pad is unloaded.
  press_pad_exit(pad);
  mem_free(m.picture);
  pad_free_form_shapes(pad);
  f.iff_leave_form();
  unload_pad(pad);
  return m.places[selected].m_Place;
}

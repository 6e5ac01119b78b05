// The ship page: the ship's name, the names of its fitted items in the
// three mount lists, and each system's condition in per cent; without a
// ship the chunk's second text list says so.
#include "engine/core/display.h"
#include "engine/gfx/shapes/shapes.h"
#include "game/booth/equipment_types.h"
#include "game/booth/ship_types.h"
#include "game/flow/texts/game_texts.h"
#include "game/pad/pad.h"
#include "game/pad/pad_pages.h"
#include "game/state/game_state.h"

namespace {

using ves::make_id;

constexpr int32_t SHIP_BACKGROUND = 2;  // SCRN shape
constexpr IFF_ID ID_TXT5 = make_id("TXT5");
constexpr int32_t NAME_X = 112, NAME_Y = 110;
constexpr int32_t LINE_STEP = 14;
constexpr int32_t NOTHING_FITTED_TEXT = 11;
// Where each mount list's names start.
struct LIST_PLACE {
  int32_t x, y;
};
constexpr LIST_PLACE LIST_PLACES[MOUNT_LIST_COUNT] = {{112, 146}, {112, 269}, {341, 297}};
constexpr int32_t SYSTEMS_X = 529, SYSTEMS_Y = 173;
constexpr int32_t FULL_CONDITION = 255;

void draw_mount_list(PAD* pad, int32_t list) {
  const LIST_PLACE at = LIST_PLACES[list];
  int32_t line = 0;
  for (const MOUNT_ENTRY& e : ship_mounts.m_Lists[list]) {
    // An empty mount (kind -1) has no name to show.
    const EQUIPMENT_ROW* row = equipment_row(list, e.m_Kind);
    if (e.m_Count <= 0 || row == nullptr) continue;
    pad_text(pad, &pad->m_BackCanvas, at.x, at.y + LINE_STEP * line++, game_text(row->m_NameText), PAD_MAP_DIM);
  }
  if (line == 0) pad_text(pad, &pad->m_BackCanvas, at.x, at.y, game_text(NOTHING_FITTED_TEXT), PAD_MAP_DIM);
}

}  // namespace

int32_t system_percent(int32_t condition) {
  const int32_t percent = condition * 100 / FULL_CONDITION;
  return percent == 0 ? 1 : percent;
}

void draw_ship_page(PAD* pad) {
  const CANVAS* back = &pad->m_BackCanvas;
  draw_shape(back, pad->m_pFormShapes, SHIP_BACKGROUND, PAD_LEFT, PAD_TOP);
  draw_pad_text_list(pad, back);
  const int32_t type = player_state.m_ShipType;
  if (type < 0 || type >= SHIP_TYPE_COUNT) {
    draw_pad_text_list(pad, back);
    wipe_pad_right(pad);
    return;
  }
  pad_find_chunk(pad, ID_TXT5);
  draw_pad_text_list(pad, back);
  pad_text(pad, back, NAME_X, NAME_Y, game_text(ship_type_table[type].m_NameText), PAD_MAP_DIM);
  for (int32_t list = 0; list < MOUNT_LIST_COUNT; ++list) draw_mount_list(pad, list);
  for (int32_t k = 0; k < SHIP_SYSTEM_COUNT; ++k)
    pad_number(pad, back, SYSTEMS_X, SYSTEMS_Y + LINE_STEP * k, system_percent(player_state.m_Systems[k]),
               PAD_MAP_DIM, ALIGN_RIGHT);
  wipe_pad_right(pad);
}

int32_t run_ship_page(PAD* pad) { return run_tabs_only_page(pad, PAGE_SHIP); }

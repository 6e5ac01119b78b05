/*
 * Runs the menu pages until an entry yields a result, and maps results to screens. For each page
 * booth_menu reads the hotspots, renders four full-screen images and plays the opening tiles, then
 * repeats menu_frame until a left click lands on a permitted entry. Ids from MENU_PAGE_MAIN up
 * switch the page inside the loop, while lower ids end it and go back to the caller. The hotspot
 * table in the booth object is shared by drawing, hit testing and the final lookup, so it must
 * hold the current page's entries throughout.
 */
#include "game/booth/booth_menu.h"

#include <algorithm>
#include <cstring>

#include "engine/core/display.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/remap.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/memory/memory.h"
#include "game/booth/booth_drawing.h"
#include "game/booth/booth_screens.h"
#include "game/state/game_state.h"

namespace {

constexpr IFF_ID ID_MENU = ves::make_id("MENU");
constexpr IFF_ID ID_SHP1 = ves::make_id("SHP1");
constexpr IFF_ID ID_DAT1 = ves::make_id("DAT1");
constexpr IFF_ID ID_TXT1 = ves::make_id("TXT1");
constexpr IFF_ID PAGE_FORMS[3] = {ves::make_id("MEN0"), ves::make_id("MEN1"), ves::make_id("MEN2")};

constexpr int32_t PAGE_IMAGES = 4;
constexpr int32_t ENTRY_HALF = 40;  // entry boxes are 80x80
constexpr int32_t SHADOW_DX = 25, SHADOW_DY = 35;
constexpr int32_t SHAPE_TILE = 8, SHAPE_BUTTON = 9, SHAPE_FLOURISH = 16, SHAPE_PLANET = 25;
constexpr int32_t PLANET_COUNT = 8, PLANET_X = 144, PLANET_Y = 20;
constexpr int32_t HOVER_LAST = 4;
constexpr int32_t FLOURISH_FRAMES = 36, FLOURISH_FRAME_STEP = 4, FLOURISH_CHANCE = 100;
constexpr int32_t WIPE_FRAMES = 8;
constexpr int32_t APPEAR_FRAMES = 4;
constexpr int32_t COLUMN_LEVEL_LAST = 7, COLUMN_GAIN = 2;
constexpr int32_t MIDDLE_COLUMN = 2, MIDDLE_COLUMN_FREE_Y = 380;
constexpr int32_t NONE = -1;
// Ids that the booth cannot use without a ship.
constexpr int32_t ID_REPAIR = 2, ID_EQUIPMENT = 3;

// State that lasts for one booth_menu call. The images are owned by that call, which allocates and
// frees them; hover holds a frame from 0 to HOVER_LAST for each hotspot index.
struct MENU {
  BOOTH_TERMINAL* booth;
  const SHAPE_FILE* shapes = nullptr;
  GFX_BITMAP images[PAGE_IMAGES];
  int16_t hover[BOOTH_MAX_MENU_ENTRIES] = {};
  MENU_COLUMN columns[MENU_COLUMN_COUNT];
  int32_t selected = NONE;
  MENU_FLOURISH flourish;
};

bool booth_sound_wanted() { return game_settings.m_BoothSfx && game_settings.m_GlobalSound; }

// Maps pages 12, 13 and 14 to 0, 1 and 2; other values are clamped, so the index always fits
// PAGE_FORMS.
int32_t page_form_index(int32_t page) { return std::clamp(page - MENU_PAGE_MAIN, 0, 2); }

// Uses the visible screen as the drawing surface and copies each result away, so the screen is
// left holding the last image until appear draws image 0 again.
void build_page_images(MENU& m, int32_t page) {
  for (int32_t j = 0; j < PAGE_IMAGES; ++j) {
    draw_menu_page_image(m.booth, m.shapes, page, j);
    std::memcpy(m.images[j].m_pPixels, screen_bitmap.m_pPixels, size_t(FRAME_PIXELS));
  }
}

void show_image(const GFX_BITMAP& image) { std::memcpy(screen_bitmap.m_pPixels, image.m_pPixels, size_t(FRAME_PIXELS)); }

void draw_at_entry(const MENU& m, int32_t k, int32_t shape) {
  const BOOTH_HOTSPOT& h = m.booth->m_Hotspots[k];
  draw_shape(&screen_canvas, m.shapes, shape, h.m_X0 + ENTRY_HALF, h.m_Y0 + ENTRY_HALF);
}

void draw_buttons(const MENU& m) {
  for (int32_t k = 0; k < m.booth->m_nHotspots; ++k) draw_at_entry(m, k, SHAPE_BUTTON + m.hover[k]);
}

void appear(MENU& m) {
  // s takes the values 0, 2, 4 and 6, every second wipe frame, so a page opens faster than wipe
  // closes it.
  for (int32_t s = 0; s < APPEAR_FRAMES * 2; s += 2) {
    show_image(m.images[0]);
    draw_buttons(m);
    tile_booth_shape(m.shapes, s);
    // Drawn over the tiles, so the marked entry stays visible while the rest of the page is still
    // covered.
    if (m.selected != NONE) draw_at_entry(m, m.selected, SHAPE_BUTTON);
    present_booth_frame(m.booth);
  }
  show_image(m.images[0]);
  draw_buttons(m);
  present_booth_frame(m.booth);
}

// One frame of the page; the entry under the pointer that may be chosen, or
// none.
int32_t menu_frame(MENU& m) {
  BOOTH_TERMINAL* booth = m.booth;
  read_booth_input(booth);
  const int32_t count = booth->m_nHotspots;
  start_menu_flourish(&m.flourish, count);
  int32_t images[MENU_COLUMN_COUNT];
  step_menu_columns(m.columns, booth->m_Input.m_MouseX, booth->m_Input.m_MouseY, images);
  // The changed columns are copied before the buttons are drawn, because a column image holds only
  // background, labels and shadows and would erase any button above it.
  for (int32_t k = 0; k < MENU_COLUMN_COUNT; ++k)
    if (images[k] != NONE)
      copy_bitmap_rect(&m.images[images[k]], &screen_bitmap, k * MENU_COLUMN_WIDTH, 0, k * MENU_COLUMN_WIDTH, 0,
                       MENU_COLUMN_WIDTH - 1, SCREEN_HEIGHT - 1);
  const int32_t hit = find_hotspot_index(booth, booth->m_Input.m_MouseX, booth->m_Input.m_MouseY);
  for (int32_t k = 0; k < count; ++k) {
    if (k == hit) {
      m.hover[k] = int16_t(std::min(m.hover[k] + 1, HOVER_LAST));
      // Frame 1 is reached here only from rest, so the sound plays once per approach. A pointer
      // that returns while the button is still at frame 2 goes to 3 silently.
      if (m.hover[k] == 1 && booth_sound_wanted()) play_booth_sound(booth, BOOTH_SOUND_HOVER);
    } else {
      m.hover[k] = int16_t(std::max(m.hover[k] - 1, 0));
    }
    draw_at_entry(m, k, menu_entry_shape(&m.flourish, k, m.hover[k]));
  }
  // This also presents the frame, so everything else must be drawn before it.
  draw_booth_cursor(booth);
  if (hit == NONE) return NONE;
  const int32_t id = booth->m_Hotspots[hit].m_Id;
  // The check comes after the drawing: without a ship the repair and equipment entries still react
  // to the pointer but cannot be chosen.
  if (player_state.m_ShipType == NO_SHIP && (id == ID_REPAIR || id == ID_EQUIPMENT)) return NONE;
  return hit;
}

void wipe(MENU& m, int32_t clicked) {
  if (booth_sound_wanted()) play_booth_sound(m.booth, BOOTH_SOUND_CLICK);
  // The link is a hotspot index, not an id; a negative one means that no button is kept visible
  // during the wipe.
  const int32_t link = m.booth->m_Hotspots[clicked].m_Link;
  // Counts through shapes 7 to 0 and then uses -1 for a last frame of the plain background tile,
  // nine presented frames in all.
  for (int32_t n = WIPE_FRAMES - 1; n >= -1; --n) {
    tile_booth_shape(m.shapes, n >= 0 ? n : SHAPE_TILE);
    if (link >= 0) draw_at_entry(m, link, SHAPE_BUTTON);
    present_booth_frame(m.booth);
  }
}

}  // namespace

void draw_menu_page_image(BOOTH_TERMINAL* booth, const SHAPE_FILE* shapes, int32_t page, int32_t j) {
  if (j > 0 && page == MENU_PAGE_MAIN)
    draw_shape(&screen_canvas, booth->m_pStandardShapes, STD_MENU_BACKGROUND + j - 1, 0, 0);
  else
    tile_booth_shape(shapes, SHAPE_TILE);
  const int32_t location = player_state.m_Location;
  if (page == MENU_PAGE_RECORDS && location >= 0 && location < PLANET_COUNT)
    draw_shape(&screen_canvas, shapes, SHAPE_PLANET + location, PLANET_X, PLANET_Y);
  // The chunk is looked up again for every image, so that the labels are read from its start each
  // time.
  find_booth_chunk(booth, ID_TXT1);
  draw_panel_labels(booth);
  for (int32_t k = 0; k < booth->m_nHotspots; ++k) {
    const BOOTH_HOTSPOT& h = booth->m_Hotspots[k];
    // With the box corner at (60, 60) the centre is (100, 100) and the shadow is drawn at (75,
    // 65).
    draw_shape_tinted(&screen_canvas, booth->m_pStandardShapes, STD_BUTTON_SHADOW, h.m_X0 + ENTRY_HALF - SHADOW_DX,
                      h.m_Y0 + ENTRY_HALF - SHADOW_DY);
  }
}

void draw_menu_page(BOOTH_TERMINAL* booth, const SHAPE_FILE* shapes, int32_t page) {
  // The caller has already entered form MENU; only the page form entered here is left again at the
  // end.
  enter_booth_form(booth, PAGE_FORMS[page_form_index(page)]);
  find_booth_chunk(booth, ID_DAT1);
  read_menu_hotspots(booth);
  draw_menu_page_image(booth, shapes, page, 0);
  for (int32_t k = 0; k < booth->m_nHotspots; ++k) {
    const BOOTH_HOTSPOT& h = booth->m_Hotspots[k];
    draw_shape(&screen_canvas, shapes, SHAPE_BUTTON, h.m_X0 + ENTRY_HALF, h.m_Y0 + ENTRY_HALF);
  }
  booth->m_BoothFile.iff_leave_form();
}

void start_menu_flourish(MENU_FLOURISH* f, int32_t entry_count) {
  // The running flourish is tested first, so no random number is drawn while one plays.
  // entry_count must be above 0, because it is used as a divisor below.
  if (f->m_Entry != NONE || rand15() % FLOURISH_CHANCE != 0) return;
  f->m_Entry = rand15() % entry_count;
  f->m_Frame = 0;
}

int32_t menu_entry_shape(MENU_FLOURISH* f, int32_t k, int32_t hover) {
  // While the entry is hovered its flourish does not advance; it resumes from the same frame once
  // the button is back at rest.
  if (hover != 0 || k != f->m_Entry) return SHAPE_BUTTON + hover;
  // Frames 0 to 35 divided by 4 give shapes 16 to 24, each held for four frames.
  const int32_t shape = SHAPE_FLOURISH + f->m_Frame / FLOURISH_FRAME_STEP;
  if (++f->m_Frame == FLOURISH_FRAMES) f->m_Entry = NONE;
  return shape;
}

BOOTH_HOTSPOT menu_entry_hotspot(const MENU_ENTRY& e) {
  return {e.m_X - ENTRY_HALF, e.m_Y - ENTRY_HALF, e.m_X + ENTRY_HALF, e.m_Y + ENTRY_HALF, e.m_Id, e.m_Link};
}

int32_t menu_selected_entry(const BOOTH_HOTSPOT* hotspots, int32_t count, int32_t page, int32_t previous) {
  int32_t selected = NONE;
  // There is no early exit, so the last matching entry is the one kept.
  for (int32_t k = 0; k < count; ++k)
    if (hotspots[k].m_Id == previous) selected = k;
  if (page == MENU_PAGE_MAIN && previous == 0) selected = NONE;
  if (page != MENU_PAGE_MAIN && previous == MENU_PAGE_MAIN) selected = 0;
  return selected;
}

// The slides to and from a page mirror each other: 64 to 108 opens page 13 and 108 to 64 leaves
// it, while 320 to 80 opens page 14 and 80 to 320 leaves it.
void menu_slide_ends(int32_t id, int32_t page, int32_t* a, int32_t* b) {
  if (id == MENU_PAGE_MAIN)
    *a = page == MENU_PAGE_SHIPS ? 108 : 80, *b = page == MENU_PAGE_SHIPS ? 64 : 320;
  else if (id == MENU_PAGE_SHIPS)
    *a = 64, *b = 108;
  else
    *a = 320, *b = 80;
}

void step_menu_columns(MENU_COLUMN* columns, int32_t mouse_x, int32_t mouse_y, int32_t* images) {
  for (int32_t k = 0; k < MENU_COLUMN_COUNT; ++k) {
    MENU_COLUMN& c = columns[k];
    images[k] = NONE;
    // Only a change asks for a redraw, and it shows the target set in the previous frame. Levels 2
    // and 3 both give image 1, levels 6 and 7 image 3.
    if (c.m_Shown != c.m_Target) {
      images[k] = c.m_Target / 2;
      c.m_Shown = c.m_Target;
    }
    // Every column falls by 1 and the pointed one then gains 2, a net rise of 1 a frame. From rest
    // the targets run 2, 3, 4 up to 7, where 7 - 1 + 2 is cut back to 7 and redrawing stops.
    if (c.m_Target > 0) --c.m_Target;
  }
  // x = 300 gives column 2; the clamp keeps positions outside the screen within the array.
  const int32_t k = std::clamp(mouse_x / MENU_COLUMN_WIDTH, 0, MENU_COLUMN_COUNT - 1);
  if (k != MIDDLE_COLUMN || mouse_y < MIDDLE_COLUMN_FREE_Y)
    columns[k].m_Target = int16_t(std::min(columns[k].m_Target + COLUMN_GAIN, COLUMN_LEVEL_LAST));
}

int32_t booth_menu(BOOTH_TERMINAL* booth, int32_t page, int32_t previous) {
  MENU m;
  m.booth = booth;
  set_remap_table(booth->m_BoothRemaps[REMAP_50]);
  booth->m_Input.m_CursorFrame = 0;
  // The bitmap fields hold the last valid column and row, not the width and height.
  for (GFX_BITMAP& image : m.images)
    image = {static_cast<uint8_t*>(mem_alloc(size_t(FRAME_PIXELS))), SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  enter_booth_form(booth, ID_MENU);
  SHAPE_FILE* shapes = load_booth_shapes(booth, ID_SHP1);
  m.shapes = shapes;
  int32_t id = 0;
  for (;;) {
    // Page forms lie inside form MENU, which stays entered for the whole loop; the shapes were
    // loaded before this because they belong to MENU itself.
    enter_booth_form(booth, PAGE_FORMS[page_form_index(page)]);
    find_booth_chunk(booth, ID_DAT1);
    read_menu_hotspots(booth);
    // Level 0 stands for image 0, which is what appear leaves on the screen, so the levels must
    // restart with each page.
    std::fill(std::begin(m.columns), std::end(m.columns), MENU_COLUMN{});
    build_page_images(m, page);
    m.selected = menu_selected_entry(booth->m_Hotspots, booth->m_nHotspots, page, previous);
    appear(m);
    int32_t clicked = NONE;
    while (clicked == NONE) {
      const int32_t hit = menu_frame(m);
      // Only the left button chooses, although m_Pressed also counts the right one.
      if (hit != NONE && booth->m_Input.m_Left) clicked = hit;
    }
    wipe(m, clicked);
    id = booth->m_Hotspots[clicked].m_Id;
    // Leaves the loop with the page form still entered, which is why two forms are left after it.
    if (id < MENU_PAGE_MAIN) break;
    tile_booth_shape(m.shapes, SHAPE_TILE);
    // slide_booth_marker restores the saved panel under each frame, so the plain tiled screen has
    // to be saved first.
    save_booth_screen(booth);
    int32_t a = 0, b = 0;
    menu_slide_ends(id, page, &a, &b);
    slide_booth_marker(booth, m.shapes, a, b);
    booth->m_BoothFile.iff_leave_form();
    // Passing the old page on lets the next one mark the entry that leads back: going from 13 to
    // 12 marks the entry with id 13.
    previous = page;
    page = id;
  }
  mem_free(shapes);
  // The first call leaves the page form, the second form MENU.
  booth->m_BoothFile.iff_leave_form();
  booth->m_BoothFile.iff_leave_form();
  for (GFX_BITMAP& image : m.images) mem_free(image.m_pPixels);
  return id;
}

// Indexed by the menu result, so the order of the rows matters. The small lambdas drop the result
// for screens that take none, while records_screen receives it to tell its four rows apart.
const BOOTH_DISPATCH_ROW booth_dispatch_table[MENU_RESULT_COUNT] = {
    {nullptr, 0},
    {[](BOOTH_TERMINAL* b, int32_t) { ship_dealer_screen(b); }, MENU_PAGE_SHIPS},
    {[](BOOTH_TERMINAL* b, int32_t) { repair_screen(b); }, MENU_PAGE_SHIPS},
    {[](BOOTH_TERMINAL* b, int32_t) { equipment_screen(b); }, MENU_PAGE_SHIPS},
    {[](BOOTH_TERMINAL* b, int32_t) { news_screen(b); }, MENU_PAGE_MAIN},
    {[](BOOTH_TERMINAL* b, int32_t) { bbs_screen(b); }, MENU_PAGE_MAIN},
    {[](BOOTH_TERMINAL* b, int32_t) { commodity_screen(b); }, MENU_PAGE_MAIN},
    {records_screen, MENU_PAGE_RECORDS},
    {records_screen, MENU_PAGE_RECORDS},
    {records_screen, MENU_PAGE_RECORDS},
    {records_screen, MENU_PAGE_RECORDS},
    {[](BOOTH_TERMINAL* b, int32_t) { test_booth_screen(b); }, MENU_PAGE_MAIN},
};

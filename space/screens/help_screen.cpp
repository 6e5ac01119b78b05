// The flight's help screen: two pages of key caps and their descriptions,
// laid out from tables, with a button that turns the page and one that
// leaves.
#include "engine/core/display.h"
#include "engine/gfx/canvas.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "engine/input/mouse.h"
#include "game/flow/texts/game_texts.h"
#include "space/cockpit/cockpit.h"
#include "space/resources/space_resources.h"
#include "space/screens/options.h"
#include "space/screens/page_pointer.h"
#include "space/screens/screen_frame.h"
#include "space/world/space_world.h"

namespace {

// Shapes drawn plain, screen coordinates of their anchors.
struct HELP_SHAPE {
  // A shape's anchor lies 3 below that of the text on its row: a cap at y 58 goes with texts at y
  // 55, and the button at y 433 with the label at y 430.
  int16_t m_X, m_Y, m_Shape;
};
// Texts: the map 1 normal, 0 half brightness; the alignment 0 left, 1
// centred, 2 right.
struct HELP_TEXT {
  int16_t m_X, m_Y, m_Text;
  uint8_t m_Map, m_Align;
};

// The first two rows are the buttons. The caps come in three shapes, anchored at x 109, 83 and 44,
// whose texts are centred at x 120, 106 and 87, so moving a cap or changing its shape means
// changing its row in PAGE1_TEXTS as well.
constexpr HELP_SHAPE PAGE1_SHAPES[] = {
    {580, 433, 211}, {580, 418, 211}, {109, 58, 30},  {83, 73, 31},   {109, 88, 30},  {109, 103, 30}, {109, 118, 30},
    {109, 133, 30},  {109, 148, 30},  {109, 183, 30}, {109, 198, 30}, {109, 213, 30}, {109, 228, 30}, {109, 243, 30},
    {109, 258, 30},  {83, 273, 31},   {83, 288, 31},  {44, 303, 32},  {83, 318, 31},  {44, 353, 32},  {44, 368, 32},
    {44, 383, 32},   {109, 398, 30},  {109, 413, 30}, {109, 428, 30},
};
// After the two button labels and three headings come pairs: a cap's text, centred at normal
// brightness, then its description from x 140 at half brightness. The labels are aligned right at
// x 570, so a longer one grows away from the buttons at x 580.
constexpr HELP_TEXT PAGE1_TEXTS[] = {
    {570, 430, 389, 1, 2}, {570, 415, 290, 1, 2}, {140, 40, 292, 1, 0},  {140, 165, 73, 1, 0},  {140, 335, 71, 1, 0},
    {120, 55, 298, 1, 1},  {140, 55, 299, 0, 0},  {106, 70, 300, 1, 1},  {140, 70, 301, 0, 0},  {120, 85, 302, 1, 1},
    {140, 85, 303, 0, 0},  {120, 100, 304, 1, 1}, {140, 100, 305, 0, 0}, {120, 115, 306, 1, 1}, {140, 115, 307, 0, 0},
    {120, 130, 308, 1, 1}, {140, 130, 309, 0, 0}, {120, 145, 310, 1, 1}, {140, 145, 311, 0, 0}, {120, 180, 312, 1, 1},
    {140, 180, 313, 0, 0}, {120, 195, 314, 1, 1}, {140, 195, 315, 0, 0}, {120, 210, 316, 1, 1}, {140, 210, 317, 0, 0},
    {120, 225, 318, 1, 1}, {140, 225, 319, 0, 0}, {120, 240, 320, 1, 1}, {140, 240, 321, 0, 0}, {120, 255, 322, 1, 1},
    {140, 255, 323, 0, 0}, {106, 270, 324, 1, 1}, {140, 270, 325, 0, 0}, {106, 285, 326, 1, 1}, {140, 285, 327, 0, 0},
    {87, 300, 328, 1, 1},  {140, 300, 329, 0, 0}, {106, 315, 330, 1, 1}, {140, 315, 331, 0, 0}, {87, 350, 332, 1, 1},
    {140, 350, 333, 0, 0}, {87, 365, 334, 1, 1},  {140, 365, 335, 0, 0}, {87, 380, 336, 1, 1},  {140, 380, 337, 0, 0},
    {120, 395, 338, 1, 1}, {140, 395, 339, 0, 0}, {120, 410, 340, 1, 1}, {140, 410, 341, 0, 0}, {120, 425, 342, 1, 1},
    {140, 425, 343, 0, 0},
};
// The right-hand column is the left one moved by 300: anchors 109 and 83 become 409 and 383, and
// the text places 120, 106 and 140 become 420, 406 and 440.
constexpr HELP_SHAPE PAGE2_SHAPES[] = {
    {580, 433, 211}, {580, 418, 211}, {109, 58, 30},  {109, 73, 30},  {109, 88, 30},  {109, 103, 30}, {109, 118, 30},
    {109, 133, 30},  {109, 148, 30},  {109, 163, 30}, {109, 178, 30}, {109, 193, 30}, {109, 208, 30}, {109, 223, 30},
    {83, 273, 31},   {109, 288, 30},  {83, 303, 31},  {83, 318, 31},  {109, 333, 30}, {109, 348, 30}, {83, 383, 31},
    {409, 58, 30},   {409, 73, 30},   {409, 88, 30},  {409, 103, 30}, {409, 118, 30}, {383, 153, 31}, {383, 168, 31},
    {383, 183, 31},  {383, 198, 31},  {383, 213, 31}, {383, 228, 31},
};
// Texts 306, 308, 330 and 338 also stand in page 1's table, so a new wording for one of them shows
// on both pages.
constexpr HELP_TEXT PAGE2_TEXTS[] = {
    {570, 430, 389, 1, 2}, {570, 415, 291, 1, 2}, {140, 40, 293, 1, 0},  {140, 255, 294, 1, 0}, {140, 365, 295, 1, 0},
    {440, 40, 296, 1, 0},  {440, 135, 297, 1, 0}, {120, 55, 344, 1, 1},  {140, 55, 345, 0, 0},  {120, 70, 346, 1, 1},
    {140, 70, 155, 0, 0},  {120, 85, 347, 1, 1},  {140, 85, 157, 0, 0},  {120, 100, 348, 1, 1}, {140, 100, 156, 0, 0},
    {120, 115, 349, 1, 1}, {140, 115, 158, 0, 0}, {120, 130, 350, 1, 1}, {140, 130, 159, 0, 0}, {120, 145, 351, 1, 1},
    {140, 145, 160, 0, 0}, {120, 160, 352, 1, 1}, {140, 160, 161, 0, 0}, {120, 175, 353, 1, 1}, {140, 175, 162, 0, 0},
    {120, 190, 354, 1, 1}, {140, 190, 163, 0, 0}, {120, 205, 306, 1, 1}, {140, 205, 356, 0, 0}, {120, 220, 308, 1, 1},
    {140, 220, 357, 0, 0}, {106, 270, 358, 1, 1}, {140, 270, 359, 0, 0}, {120, 285, 360, 1, 1}, {140, 285, 361, 0, 0},
    {106, 300, 362, 1, 1}, {140, 300, 363, 0, 0}, {106, 315, 364, 1, 1}, {140, 315, 365, 0, 0}, {120, 330, 366, 1, 1},
    {140, 330, 367, 0, 0}, {120, 345, 368, 1, 1}, {140, 345, 369, 0, 0}, {106, 380, 330, 1, 1}, {140, 380, 370, 0, 0},
    {420, 55, 371, 1, 1},  {440, 55, 372, 0, 0},  {420, 70, 373, 1, 1},  {440, 70, 374, 0, 0},  {420, 85, 375, 1, 1},
    {440, 85, 376, 0, 0},  {420, 100, 377, 1, 1}, {440, 100, 378, 0, 0}, {420, 115, 379, 1, 1}, {440, 115, 380, 0, 0},
    {406, 150, 381, 1, 1}, {440, 150, 382, 0, 0}, {406, 165, 383, 1, 1}, {440, 165, 87, 0, 0},  {406, 180, 338, 1, 1},
    {440, 180, 384, 0, 0}, {406, 195, 385, 1, 1}, {440, 195, 89, 0, 0},  {406, 210, 386, 1, 1}, {440, 210, 86, 0, 0},
    {406, 225, 387, 1, 1}, {440, 225, 388, 0, 0},
};
// Page 1 has 23 caps: with 2 buttons that makes 25 shapes, and 2 labels, 3 headings and 2 texts a
// cap make 51 texts. A row added or dropped stops the build until the count here is changed with
// it.
static_assert(std::size(PAGE1_SHAPES) == 25 && std::size(PAGE1_TEXTS) == 51);
// Page 2 has 30 caps and 5 headings, hence 2 + 30 shapes and 2 + 5 + 60 texts.
static_assert(std::size(PAGE2_SHAPES) == 32 && std::size(PAGE2_TEXTS) == 67);

struct HELP_PAGE {
  const HELP_SHAPE* m_pShapes;
  size_t m_ShapeCount;
  const HELP_TEXT* m_pTexts;
  size_t m_TextCount;
};
// help_screen flips its index between 0 and 1, so this array must keep exactly two entries.
constexpr HELP_PAGE HELP_PAGES[2] = {
    {PAGE1_SHAPES, std::size(PAGE1_SHAPES), PAGE1_TEXTS, std::size(PAGE1_TEXTS)},
    {PAGE2_SHAPES, std::size(PAGE2_SHAPES), PAGE2_TEXTS, std::size(PAGE2_TEXTS)},
};

constexpr int32_t TEXT_HELP_TITLE = 86;

// The two buttons, screen coordinates, inclusive.
enum class HELP_HIT { NONE, PAGE, LEAVE };
struct HELP_BOX {
  HELP_HIT m_Hit;
  int32_t m_Left, m_Top, m_Right, m_Bottom;
};
// Each box starts one pixel right of and below its button's anchor and must move with that button
// in both shape tables. Row 433, between the two boxes, belongs to neither.
constexpr HELP_BOX HELP_BOXES[] = {{HELP_HIT::PAGE, 581, 419, 607, 432}, {HELP_HIT::LEAVE, 581, 434, 607, 447}};

HELP_HIT help_hit(int32_t x, int32_t y) {
  for (const HELP_BOX& b : HELP_BOXES)
    if (x >= b.m_Left && x <= b.m_Right && y >= b.m_Top && y <= b.m_Bottom) return b.m_Hit;
  return HELP_HIT::NONE;
}

// The order is frame, caps, texts, because the cap texts lie on top of the caps.
void draw_help_page(SPACE_WORLD* world, const HELP_PAGE& page, const uint8_t* dim) {
  draw_page_frame(world, TEXT_HELP_TITLE);
  // Without the shapes the page still shows its frame and texts.
  if (space_shapes)
    for (size_t i = 0; i < page.m_ShapeCount; ++i)
      draw_shape(&screen_canvas, space_shapes, page.m_pShapes[i].m_Shape, page.m_pShapes[i].m_X, page.m_pShapes[i].m_Y);
  for (size_t i = 0; i < page.m_TextCount; ++i) {
    const HELP_TEXT& t = page.m_pTexts[i];
    draw_screen_text(world, t.m_X, t.m_Y, game_text(t.m_Text), t.m_Align, t.m_Map ? nullptr : dim);
  }
  present_whole_frame();
}

}  // namespace

// The page is drawn on entry and again after each turn of the page; between those the loop only
// reads the mouse, shows the pointer and looks for a way out.
void help_screen(SPACE_WORLD* world) {
  uint8_t dim[256] = {};
  // The table is built from the shapes' own palette, so it can only be filled when they are
  // loaded.
  if (space_shapes) {
    const uint8_t* palette = shape_palette(space_shapes, 0);
    build_brightness_table(dim, palette, palette, 0, 50, 256);
  }
  uint8_t* pointer = take_pointer_buffer(world, "E-Mail Screen: Cannot Allocate! %d\n");
  if (!pointer) return;
  size_t page = 0;
  draw_help_page(world, HELP_PAGES[page], dim);
  for (;;) {
    int16_t x, y, left, right;
    mouse_position(&x, &y);
    mouse_clicks(&left, &right);
    present_with_pointer(pointer, x, y);
    // Escape is tested before the click and leaves silently, while the leave button plays its
    // sound first.
    if (key_pressed(SCAN_ESCAPE, 0, 0)) break;
    if (!left) continue;
    const HELP_HIT hit = help_hit(x, y);
    if (hit == HELP_HIT::NONE) continue;
    play_cockpit_sound(SOUND_SCREEN);
    if (hit == HELP_HIT::LEAVE) break;
    page ^= 1;
    draw_help_page(world, HELP_PAGES[page], dim);
  }
  // Both ways out break to here, so the pointer buffer is handed over once.
  leave_screen(pointer);
}

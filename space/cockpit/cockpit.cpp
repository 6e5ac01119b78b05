// draw_cockpit in its order: message line, view name, gunsight tint,
// crosshair and gauges, lamps, bars, the slides, the radar, the off-screen
// target arrow and the speed read-out; the slides' animation and the hull
// condition. Positions are screen pixels of the 640 x 480 cockpit.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/display.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/gfx/remap.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "engine/sound/game_clock.h"
#include "game/flow/texts/game_texts.h"
#include "game/state/game_state.h"
#include "space/backdrop/camera_views.h"
#include "space/cockpit/cockpit.h"
#include "space/cockpit/cockpit_draw.h"
#include "space/cockpit/comms.h"
#include "space/cockpit/targeting.h"
#include "space/flight/flight_state.h"
#include "space/lines/lines.h"
#include "space/render/changed_cells.h"
#include "space/resources/space_resources.h"
#include "space/world/space_world.h"

namespace {

// Draws the instruments and moves their small animations on while doing so: message countdown,
// warning frames and slide steps all advance by being drawn. draw_cockpit is the entry and fixes
// the order; outside view 0 it stops after the message and the view's name, so slides and warning
// frames stand still there. draw_slide is the shared animation step, also used by the panels, and
// its result tells the caller whether to draw the slide's contents. The shade table is shared
// state that is swapped for the sight and must be put back before later shaded drawing.
constexpr int32_t FONT_LARGE = 0, FONT_SMALL = 1;
constexpr int32_t GAMEVAR_GUNSIGHT = 24;
constexpr int32_t SIGHT_SHADE_SHAPE = 22, SIGHT_SHADE_ROWS = 5;
constexpr int32_t COCKPIT_SHADE_SHAPE = 1, COCKPIT_SHADE_ROWS = 21;

constexpr int32_t CROSSHAIR = 195, THROTTLE_MARK = 196, SPEED_MARK = 197, MOUSE_X_MARK = 198;
constexpr int32_t MOUSE_X_SCALE = 199, MOUSE_Y_SCALE = 200, FIRST_LAMP_SHAPE = 201;
constexpr int32_t TOP_PLATE = 246, AFTERBURNER_SHAPE = 247, BOTTOM_PLATE = 248;
constexpr int32_t FIRST_WARNING = 214, LAST_WARNING = 219;
constexpr int32_t GAUGE_HEIGHT = 51, GAUGE_BASE = 265;
// Indexed by lamp number, not from left to right: lamp 4 is at 470 and lamp 5 at 440.
constexpr int32_t LAMP_X[LAMP_COUNT] = {115, 146, 177, 410, 470, 440, 500, 208};
constexpr int32_t LAMP_Y = 8;
constexpr int32_t LAMP_GUNSIGHT = 0, LAMP_EVENTS = 2;
constexpr int32_t COMMS_TITLE = 68, SPEED_TEXT = 169;
constexpr int32_t MISSILE_WARNING_LINE = 1, WARNING_TICKS = 6;
constexpr int32_t SYSTEM_COMMS = 1;
constexpr int16_t INTACT = 255;
constexpr float READOUT_SCALE = 400.0f;

// A row of one-pixel bars two pixels apart, five rows high.
struct BAR {
  int32_t m_X, m_Top, m_MaxBars;
};
constexpr BAR JUMP_BAR = {300, 46, 20};
// The widest bar: its last possible column is 278 + 2 x 179 = 636, which still lies inside the 640
// columns.
constexpr BAR AFTERBURNER_BAR = {278, 30, 180};
constexpr BAR GUN_HEAT_BAR = {265, 460, 56};
constexpr int32_t BAR_ROWS = 5;
constexpr uint8_t JUMP_READY = 135, JUMP_HOSTILES = 110, JUMP_WAIT = 14, AFTERBURNER_COLOUR = 132, HEAT_COLOUR = 110;

// The off-screen arrow toward the target.
constexpr float ARROW_REACH = 110.0f;
constexpr KIT_ANGLE ARROW_TURN = 16380;
constexpr int32_t ARROW_COLOUR = 47, ARROW_GUN_RANGE_COLOUR = 111, LINE_LEVELS = 16, LINE_BITS = 4;

void shape_plain(int32_t n, int32_t x, int32_t y) { draw_shape(&screen_canvas, space_shapes, n, x, y); }
void shape_shaded(int32_t n, int32_t x, int32_t y) { draw_shape_shaded(&screen_canvas, space_shapes, n, x, y); }

// The first rows of a space shape entry as the shade table, as many as it
// holds.
void load_shade_rows(int32_t entry, int32_t rows) {
  // Without the shape set the current shade table stays in force.
  if (!space_shapes) return;
  const size_t bytes = shape_entry_extent(shape_bytes(space_shapes), shape_set_size(space_shapes), entry);
  // The division drops a partial row, so a short entry gives fewer rows instead of reading past
  // its end.
  set_shade_table(shape_data(space_shapes, entry), std::min<int32_t>(rows, int32_t(bytes / REMAP_SIZE)));
}

// A float kept to the integers before it is truncated.
int32_t trunc_int(float v) { return int32_t(std::clamp(v, -1e9f, 1e9f)); }

int32_t gauge_height(float value, float max_speed) {
  if (max_speed <= 0.0f) return 0;
  return std::min(GAUGE_HEIGHT, trunc_int(value * float(GAUGE_HEIGHT) / max_speed));
}

// n bars at x, x + 2, ... of the colour the function gives bar j, written
// into the frame buffer's rows and logged.
template <typename COLOUR>
void draw_bars(const BAR& bar, int32_t n, COLOUR colour) {
  // The pixels are written straight into the rows, so this cap is what keeps a large value inside
  // the bar's place.
  n = std::min(n, bar.m_MaxBars);
  if (n <= 0) return;
  for (int32_t y = bar.m_Top; y < bar.m_Top + BAR_ROWS; ++y)
    for (int32_t j = 0; j < n; ++j) screen_rows[y][bar.m_X + 2 * j] = colour(j);
  // The logged rectangle includes its last column and row: 20 jump bars cover 300-338 by 46-50.
  // The early return above keeps an empty bar from logging a right edge left of its start.
  add_dirty_rect(bar.m_X, bar.m_Top, bar.m_X + 2 * (n - 1), bar.m_Top + BAR_ROWS - 1);
}

// Decides by chance whether damaged comms work in this call. The threshold grows by 32 for each
// point lost, from 32 at condition 254 to 8160 at 0. An intact system passes without drawing a
// random number.
bool comms_gate(SPACE_WORLD* world) {
  const int32_t c = world->m_SystemCondition[SYSTEM_COMMS];
  return c == INTACT || rand15() >= (255 - c) * 32;
}

void draw_missile_warning(SPACE_WORLD* world) {
  if (world->m_IncomingMissiles == 0) return;
  shape_plain(world->m_WarningFrame, 146, 38);
  const int32_t now = timer_ticks;
  // The current frame is drawn on every call, but it changes only once the clock has passed the
  // stored time. With 6 ticks added, that is at least 7 ticks after the last change.
  if (now <= world->m_WarningTime) return;
  world->m_WarningTime = now + WARNING_TICKS;
  world->m_WarningFrame = world->m_WarningFrame >= LAST_WARNING ? FIRST_WARNING : world->m_WarningFrame + 1;
  // Reached only when the frame changes, so the voice line is asked for at most once per animation
  // step.
  if (world->m_IncomingSeen < world->m_IncomingMissiles) say_computer_line(world, MISSILE_WARNING_LINE);
}

void draw_lamps(SPACE_WORLD* world) {
  // The events lamp is copied from m_EventRollShown before the loop, so a value stored in its
  // slide record elsewhere does not last.
  world->m_Slides[FIRST_LAMP + LAMP_EVENTS].m_Active = world->m_EventRollShown;
  for (int32_t k = 0; k < LAMP_COUNT; ++k)
    if (world->m_Slides[FIRST_LAMP + k].m_Active) shape_plain(FIRST_LAMP_SHAPE + k, LAMP_X[k], LAMP_Y);
  shape_plain(TOP_PLATE, 240, 10);
  shape_plain(BOTTOM_PLATE, 258, 457);
}

void draw_status_bars(SPACE_WORLD* world) {
  const SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  // Ready needs all three: countdown over, no hostiles and a destination other than the present
  // nav point. Of the other two colours, the hostile one wins over waiting.
  const bool ready = world->m_JumpCountdown == 0 && world->m_HostileCount == 0 && p.m_DestNav != p.m_Nav;
  const uint8_t jump = ready ? JUMP_READY : world->m_HostileCount ? JUMP_HOSTILES : JUMP_WAIT;
  // One bar is lost for every 24 left on the countdown: 240 leaves 10 bars. Below 24 the bar is
  // already full, so only the colour shows that the jump is ready.
  draw_bars(JUMP_BAR, std::max(0, 20 - ((world->m_JumpCountdown / 12) >> 1)), [jump](int32_t) { return jump; });
  // About one bar for every 56 units of fuel, less one: 2800 gives 49, and anything under 112
  // gives none. The colour rises by one every four bars.
  draw_bars(AFTERBURNER_BAR, ((world->m_AfterburnerFuel / 28) >> 1) - 1,
            [](int32_t j) { return uint8_t(AFTERBURNER_COLOUR + (j >> 2)); });
}

void draw_comms_slide(SPACE_WORLD* world) {
  // A failed gate also skips draw_slide, so the slide is missing for that frame and its step does
  // not advance.
  if (!comms_gate(world)) return;
  if (!draw_slide(world, SLIDE_COMMS, 258, 61, 167)) return;
  draw_cockpit_text(world, FONT_LARGE, 58, 7, game_text(COMMS_TITLE), ALIGN_CENTRE);
  draw_comms_content(world);
}

// Three lines pointing from the crosshair's ring toward a target off the
// screen.
void draw_target_arrow(SPACE_WORLD* world) {
  const SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  const int32_t target = p.m_Target;
  if (target < 0 || target >= SPACE_OBJECT_COUNT || !targeting_gate(world) || p.m_Loc != 1) return;
  const SPACE_OBJECT& t = world->m_Objects[target];
  if (t.m_Type <= 0 || t.m_OnScreen == 1 || t.m_OnScreen == 2) return;
  const float d[3] = {t.m_pPosition[0] - p.m_pPosition[0], t.m_pPosition[1] - p.m_pPosition[1],
                      t.m_pPosition[2] - p.m_pPosition[2]};
  const KIT_MATRIX34& m = p.m_pActor->m_Matrix;
  // The products with the first two matrix rows give the offset along the ship's own x and y axes.
  // The third is left out because only the direction on the screen matters.
  const float x = d[0] * m.m[0][0] + d[1] * m.m[0][1] + d[2] * m.m[0][2];
  const float y = d[0] * m.m[1][0] + d[1] * m.m[1][1] + d[2] * m.m[1][2];
  // Dead ahead or behind the offset has no direction on the screen.
  const float length = std::sqrt(x * x + y * y);
  // Written as a negated test so that a NaN length also returns here, before the division.
  if (!(length > 0.0f)) return;
  const bool in_range = t.m_InGunRange != 0;
  // The negative back value puts the base between the tip and the centre. In gun range the arrow
  // is longer and wider as well as recoloured.
  draw_screen_arrow(x / length, y / length, ARROW_REACH, in_range ? -12.0f : -10.0f, in_range ? 5.0f : 4.0f,
                    in_range ? ARROW_GUN_RANGE_COLOUR : ARROW_COLOUR);
}

void draw_speed_readout(SPACE_WORLD* world) {
  const SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  draw_cockpit_text(world, FONT_LARGE, 310, 8, game_text(SPEED_TEXT), ALIGN_RIGHT);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", trunc_int(p.m_Speed * READOUT_SCALE));
  draw_cockpit_text(world, FONT_LARGE, 330, 8, digits, ALIGN_LEFT);
}

}  // namespace

// Direction (1, 0) with reach 110 and back -10 puts the tip at (430, 240) and the middle of the
// base at (420, 240). The y parts are subtracted because screen rows grow downward. The two
// corners use the same truncated side offset with opposite signs, which keeps the arrow
// symmetrical.
void draw_screen_arrow(float dx, float dy, float reach, float back, float width, int32_t colour) {
  const KIT_VECTOR2 dir = {dx, dy};
  KIT_MATRIX23 turn;
  kit_matrix23_rotate(&turn, ARROW_TURN);
  KIT_VECTOR2 side;
  kit_matrix23_apply_vector(&side, &dir, &turn);
  const int32_t tx = 320 + trunc_int(reach * dir.x), ty = 240 - trunc_int(reach * dir.y);
  const int32_t bx = tx + trunc_int(back * dir.x), by = ty - trunc_int(back * dir.y);
  const int32_t c1x = bx + trunc_int(width * side.x), c1y = by - trunc_int(width * side.y);
  const int32_t c2x = bx - trunc_int(width * side.x), c2y = by + trunc_int(width * side.y);
  draw_line(&screen_canvas, tx, ty, c1x, c1y, colour, LINE_LEVELS, LINE_BITS, 0);
  draw_line(&screen_canvas, tx, ty, c2x, c2y, colour, LINE_LEVELS, LINE_BITS, 0);
  draw_line(&screen_canvas, c2x, c2y, c1x, c1y, colour, LINE_LEVELS, LINE_BITS, 0);
}

void draw_cockpit_text(SPACE_WORLD* world, int32_t font, int32_t x, int32_t y, const char* text, int32_t align) {
  // A font that is not loaded draws nothing.
  if (const TEXT_FONT* f = world->m_pFonts[font]) draw_text(&screen_canvas, x, y, f, text, world->m_TextColours, align);
}

bool draw_slide(SPACE_WORLD* world, int32_t n, int32_t base, int32_t x, int32_t y) {
  COCKPIT_SLIDE& s = world->m_Slides[n];
  if (!s.m_Active) return false;
  // Step 500 is where a slide either stays or goes. With a nonzero m_Value it returns to 9 and
  // runs through the open steps again; otherwise the switch sound plays, once, because the step
  // moves on to 501 just below.
  if (s.m_Step == SLIDE_CLOSING) {
    if (s.m_Value) s.m_Step = SLIDE_OPEN;
    else play_cockpit_sound(SOUND_SWITCH);
  }
  const int32_t step = ++s.m_Step;
  if (step < SLIDE_END) {
    // Steps 1-7 show frames 1-7, frame 7 then holds up to step 499, and steps 500-507 run back
    // from 7 to 0.
    const int32_t frame = step <= 7 ? step : step < SLIDE_CLOSING ? 7 : SLIDE_END - 1 - step;
    shape_plain(base + frame, x, y);
    return step >= SLIDE_OPEN && step < SLIDE_CLOSING;
  }
  s.m_Step = 0;
  s.m_Active = 0;
  uint8_t& mode = world->m_PanelMode;
  // The mode is cleared only if it still names this slide's panel. A panel that finishes closing
  // after another was opened must not clear the new one's mode.
  if ((n == SLIDE_MISSILES && mode == PANEL_MISSILES) || (n == SLIDE_GUNS && mode == PANEL_GUNS) ||
      (n == SLIDE_COUNTERMEASURES && mode == PANEL_COUNTERMEASURES))
    mode = PANEL_NONE;
  return false;
}

void update_hull_condition(SPACE_WORLD* world) {
  const SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  // At least 1, so that a type with no armour step does not divide by zero.
  const int32_t fifth = std::max<int32_t>(object_type_table[p.m_Type].m_ArmourStep, 1);
  int32_t sum = 0;
  // A quadrant counts five steps at most, so that intact armour is 250.
  for (int16_t armour : p.m_Armour) sum += std::min(armour / fifth, 5) * 5;
  // Four full quadrants sum to 100 and give 250; with one of them down to three steps the sum is
  // 90 and the result 225. The lower bound catches negative armour.
  world->m_SystemCondition[0] = int16_t(std::max(0, (sum * 10) >> 2));
}

void draw_cockpit(SPACE_WORLD* world) {
  // Counted before the view test, so a message runs out in every view.
  if (world->m_MessageFrames > 0) {
    --world->m_MessageFrames;
    draw_cockpit_text(world, FONT_SMALL, 320, 340, world->m_MessageText, ALIGN_CENTRE);
  }
  if (world->m_View != 0) {
    draw_cockpit_text(world, FONT_SMALL, 320, 0, game_text(view_name_text(world->m_View)), ALIGN_CENTRE);
    return;
  }
  const bool tinted = gamevars[GAMEVAR_GUNSIGHT] != 0;
  world->m_Slides[FIRST_LAMP + LAMP_GUNSIGHT].m_Active = tinted;
  // The sight's tint comes from swapping the shade table, so it colours every shaded shape drawn
  // until the table is loaded again below. Both places must test the same condition.
  if (tinted && gunsight_on_target) load_shade_rows(SIGHT_SHADE_SHAPE, SIGHT_SHADE_ROWS);
  shape_shaded(CROSSHAIR, 320, 240);
  const SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  const float max_speed = object_type_table[p.m_Type].m_MaxSpeed;
  // Wanted and actual speed share one scale, side by side. Half speed puts a mark at 265 - 25 =
  // 240, level with the crosshair.
  shape_shaded(THROTTLE_MARK, 357, GAUGE_BASE - gauge_height(p.m_WantedSpeed, max_speed));
  shape_shaded(SPEED_MARK, 367, GAUGE_BASE - gauge_height(p.m_Speed, max_speed));
  // The mouse scales appear only when the low two bits of the control method are 0. A mark moves
  // one pixel for every ten mouse units off centre: 100 units right puts it at 330.
  if ((game_settings.m_ControlMethod & 3) == 0) {
    shape_shaded(MOUSE_X_SCALE, 295, 190);
    shape_shaded(MOUSE_Y_SCALE, 270, 215);
    shape_shaded(MOUSE_X_MARK, 320 + (world->m_MouseX - world->m_MouseCentreX) / 10, 196);
    shape_shaded(SPEED_MARK, 276, 240 + (world->m_MouseY - world->m_MouseCentreY) / 10);
  }
  if (tinted && gunsight_on_target) {
    load_shade_rows(COCKPIT_SHADE_SHAPE, COCKPIT_SHADE_ROWS);
    alias_shade_zero();
  }
  draw_missile_warning(world);
  draw_lamps(world);
  draw_status_bars(world);
  draw_comms_slide(world);
  draw_weapon_panels(world);
  draw_damage_panels(world);
  draw_radar(world);
  draw_target_arrow(world);
  // Heat is capped at 15000, which gives 111, then 55, then 54 bars, just under the bar's limit of
  // 56.
  draw_bars(GUN_HEAT_BAR, ((std::min(world->m_GunHeat, 15000) / 135) >> 1) - 1, [](int32_t) { return HEAT_COLOUR; });
  draw_target_panels(world);
  draw_speed_readout(world);
  if (p.m_Afterburner) shape_plain(AFTERBURNER_SHAPE, 270, 31);
}

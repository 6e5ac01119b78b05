// The repair screen: a handle per graded system dragged along its bar up to
// what the credits pay for, system 6 switched on whole, repair all, and the
// payment, asked for again when the player leaves with a plan.
#include "game/booth/ship/repair_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/display.h"
#include "engine/core/wrapping.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "game/booth/booth_screens.h"
#include "game/booth/booth_text.h"
#include "game/booth/panel/booth_panel.h"
#include "game/booth/ship/ship_screens.h"
#include "game/booth/ship/ship_trade.h"
#include "game/flow/texts/game_texts.h"

namespace {

// HOT1 ids of the REPR panel.
constexpr int32_t ID_LEAVE = 0, ID_PAY = 1, ID_REPAIR_ALL = 2;
constexpr int32_t ID_HANDLE = 3;  // 3-9: systems 0-6
// The handles' ids follow the systems' order, so the switch's handle is 3 + 6 = 9, just before the
// bars.
constexpr int32_t ID_SWITCH_HANDLE = ID_HANDLE + SWITCHED_SYSTEM;
constexpr int32_t ID_BAR = 10;    // 10-15: systems 0-5
constexpr int32_t ID_SWITCH = 16;

// REPR shapes.
constexpr int32_t SHAPE_HANDLE = 5, SHAPE_HANDLE_SELECTED = 6, SHAPE_BAR = 8;
constexpr int32_t SHAPE_SWITCH_ON = 9, SHAPE_SWITCH_OFF = 10;
constexpr int32_t SHAPE_DIALOG = 11, SHAPE_YES_HOVER = 12, SHAPE_YES_PRESSED = 13;
constexpr int32_t SHAPE_NO = 14, SHAPE_NO_HOVER = 15, SHAPE_NO_PRESSED = 16;
// Each system has nine gauge shapes in a row, so system i starts at 17 + 9 x i.
constexpr int32_t SHAPE_GAUGE = 17, GAUGE_FRAMES = 9;

constexpr int32_t ROW_Y = 262, ROW_STEP = 28;
constexpr int32_t GAME_TEXT_YES = 0, GAME_TEXT_NO = 1, GAME_TEXT_PAY = 7, GAME_TEXT_NOW = 15;
constexpr int32_t GAME_TEXT_SYSTEM = 67;
constexpr int32_t BOOTH_TEXT_PAY_FIRST = 125;
// Passes of repair all before the first redraw, and between the later ones.
constexpr int32_t FIRST_SHOWN_PASS = 6, SHOWN_PASS_STEP = 4;

const TEXT_FONT* ft14(const BOOTH_TERMINAL* booth) { return booth->m_pTextFonts[FONT_FT14]; }

void text_at(const BOOTH_TERMINAL* booth, const char* text, int32_t x, int32_t y, int32_t map, int32_t align) {
  draw_text(&screen_canvas, x, y, ft14(booth), text, booth->m_BoothColourMaps[map], align);
}

// Costs are kept in 64 bits but drawn as 32, so a larger value is clamped rather than wrapped.
void number_at(const BOOTH_TERMINAL* booth, const CANVAS* canvas, int64_t value, int32_t x, int32_t y) {
  draw_number(canvas, x, y, ft14(booth), ves::clamp32(value), booth->m_BoothColourMaps[MAP_PLAIN], ALIGN_RIGHT);
}

int64_t total_of(const int64_t* costs) {
  int64_t total = 0;
  for (int32_t i = 0; i < SHIP_SYSTEM_COUNT; ++i) total += costs[i];
  return total;
}

// Leaves out the switch's own cost, so that a plan already made for system 6 isn't counted against
// itself in switch_step.
int64_t graded_costs(const int64_t* costs) { return total_of(costs) - costs[SWITCHED_SYSTEM]; }

void redraw(REPAIR_SCREEN* s) { draw_repair_panel(s->m_pBooth, s->m_Plans, s->m_Costs, s->m_Selected); }

// The total is taken before the loop clears the costs. Afterwards plans and levels agree and the
// total is 0, which the rest of the screen reads as nothing to pay. Credits aren't checked here,
// because the limit is applied when the plans are made.
void pay(REPAIR_SCREEN* s) {
  player_state.m_Credits = pay_credits(player_state.m_Credits, total_of(s->m_Costs));
  for (int32_t i = 0; i < SHIP_SYSTEM_COUNT; ++i) {
    player_state.m_Systems[i] = s->m_Plans[i];
    s->m_Costs[i] = 0;
  }
}

void draw_credits(BOOTH_TERMINAL* booth) {
  // This rectangle also covers the plans' total at y 125, so a redraw has to follow to bring it
  // back.
  restore_booth_rect(booth, 200, 100, 310, 150);
  number_at(booth, &screen_canvas, player_state.m_Credits, 305, 110);
}

// One step of the handle of graded system i at the mouse's x.
void drag_step(REPAIR_SCREEN* s, int32_t i) {
  const BOOTH_TERMINAL* booth = s->m_pBooth;
  // What is left for this system once the others' plans are paid. With 1000 credits and plans of
  // 700, of which 200 are this system's, the budget is 500.
  const int64_t budget = player_state.m_Credits - (total_of(s->m_Costs) - s->m_Costs[i]);
  const REPAIR_PLAN p =
      drag_repair_plan(player_state.m_Systems[i], booth->m_RepairCosts[i], budget, booth->m_Input.m_MouseX);
  s->m_Plans[i] = p.m_Plan;
  s->m_Costs[i] = p.m_Cost;
}

// One step of system 6's switch at the mouse's x.
void switch_step(REPAIR_SCREEN* s) {
  const int32_t i = SWITCHED_SYSTEM;
  const REPAIR_PLAN p =
      switch_repair_plan(player_state.m_Systems[i], s->m_pBooth->m_RepairCosts[i], player_state.m_Credits,
                         graded_costs(s->m_Costs), s->m_pBooth->m_Input.m_MouseX, {s->m_Plans[i], s->m_Costs[i]});
  s->m_Plans[i] = p.m_Plan;
  s->m_Costs[i] = p.m_Cost;
}

// Steps while a button stays down, the panel redrawn each frame.
template <typename STEP>
void drag(REPAIR_SCREEN* s, STEP step) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  // The step runs before the button is tested, so even a short click moves the handle once. Only
  // the mouse's x matters from then on; the pointer may leave the handle's row.
  do {
    step();
    redraw(s);
    read_booth_input(booth);
    draw_booth_cursor(booth);
  } while (booth->m_Input.m_Pressed);
  // The hotspots are moved only now, as nothing tests them during the drag. Without this the next
  // click would look for the handle in its old place.
  place_repair_handles(booth, s->m_Plans);
}

// Plans system 6 first, then raises the others pass by pass until repair_all_pass reports that it
// is done. Nothing is paid here: credits stay as they are and only serve as the limit.
void repair_all(REPAIR_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  const int64_t credits = player_state.m_Credits;
  if (!plan_switched_system(booth->m_RepairCosts, s->m_Plans, s->m_Costs, credits)) return;
  redraw(s);
  read_booth_input(booth);
  // Passes 6, 10, 14 and so on are shown, which makes the handles visibly climb without drawing
  // each small step.
  for (int32_t pass = 1; repair_all_pass(booth->m_RepairCosts, s->m_Plans, s->m_Costs, credits); ++pass)
    if (pass >= FIRST_SHOWN_PASS && (pass - FIRST_SHOWN_PASS) % SHOWN_PASS_STEP == 0) {
      redraw(s);
      present_booth_frame(booth);
    }
  place_repair_handles(booth, s->m_Plans);
  // The last passes may have fallen between two shown ones, so the final plans are drawn once
  // more.
  redraw(s);
  read_booth_input(booth);
  draw_booth_cursor(booth);
}

void act(REPAIR_SCREEN* s, int32_t id) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  if (id == ID_LEAVE) {
    // The flag is set before the dialog and its answer isn't looked at: yes and no both leave.
    // After no, the plans are simply dropped, since they live only in the screen's own state.
    booth->m_Exit = 1;
    if (total_of(s->m_Costs) != 0) repair_payment_dialog(s);
  } else if (id == ID_PAY) {
    if (total_of(s->m_Costs) == 0) return;
    pay(s);
    // The order matters: draw_credits wipes the total as well, and the redraw then puts it back as
    // 0.
    draw_credits(booth);
    redraw(s);
    draw_booth_cursor(booth);
  } else if (id == ID_REPAIR_ALL) {
    repair_all(s);
  } else if (id >= ID_HANDLE && id < ID_SWITCH_HANDLE) {
    const int32_t i = id - ID_HANDLE;
    // Selected before the drag starts, so that its first redraw already shows this system's
    // handle, name, percentage and gauge.
    s->m_Selected = i;
    drag(s, [s, i] { drag_step(s, i); });
  } else if (id == ID_SWITCH_HANDLE) {
    s->m_Selected = SWITCHED_SYSTEM;
    drag(s, [s] { switch_step(s); });
  } else if (id >= ID_BAR && id < ID_BAR + GRADED_SYSTEMS) {
    s->m_Selected = id - ID_BAR;
    // A click on the bar takes a single step straight to the mouse's position, under the same
    // budget as a drag.
    drag_step(s, s->m_Selected);
    redraw(s);
    place_repair_handles(booth, s->m_Plans);
  } else if (id == ID_SWITCH) {
    s->m_Selected = SWITCHED_SYSTEM;
    switch_step(s);
    redraw(s);
    place_repair_handles(booth, s->m_Plans);
  }
}

}  // namespace

// Fills the booth's unit costs from the player's state. Both repair_cost and the plans read them,
// so this has to run first.
void compute_repair_units(BOOTH_TERMINAL* booth) { repair_units(player_state, booth->m_RepairCosts); }

int64_t repair_cost(const BOOTH_TERMINAL* booth) { return full_repair_cost(player_state, booth->m_RepairCosts); }

void place_repair_handles(BOOTH_TERMINAL* booth, const int32_t* plans) {
  for (int32_t i = 0; i < SHIP_SYSTEM_COUNT; ++i) {
    // Stops early if the panel has fewer hotspots than expected, so nothing is written past those
    // in use.
    if (ID_HANDLE + i >= booth->m_nHotspots) return;
    // The 20-pixel square follows the plan: at 100 in row 2 it spans x 340-360 and y 308-328. The
    // switch has just two places, 403 for on and 339 for off.
    int32_t x0 = plans[i] + 240;
    if (i == SWITCHED_SYSTEM) x0 = plans[i] != 0 ? 403 : 339;
    BOOTH_HOTSPOT& h = booth->m_Hotspots[ID_HANDLE + i];
    h.m_X0 = x0, h.m_Y0 = 252 + ROW_STEP * i, h.m_X1 = x0 + 20, h.m_Y1 = 272 + ROW_STEP * i;
  }
}

void draw_repair_panel(BOOTH_TERMINAL* booth, const int32_t* plans, const int64_t* costs, int32_t selected) {
  restore_booth_rect(booth, 239, 246, 601, 445);
  const CANVAS clip = {&screen_bitmap, 250, 246, 504, 445};
  const SHAPE_FILE* b = booth->m_pSetB;
  for (int32_t i = 0; i < GRADED_SYSTEMS; ++i) {
    const int32_t y = ROW_Y + ROW_STEP * i;
    // The bar is slid rather than shortened: its x is relative to the clip, which is 255 pixels
    // wide. A plan of 255 puts it at 0, and one of 100 puts it at -155, so that the clip hides its
    // left part.
    draw_shape(&clip, b, SHAPE_BAR, plans[i] - 255, y - 249);
    // Drawn on the whole screen instead of the clip, so the handle isn't cut at either end of the
    // bar.
    draw_shape(&screen_canvas, b, i == selected ? SHAPE_HANDLE_SELECTED : SHAPE_HANDLE, plans[i] + 252, y);
  }
  const bool on = plans[SWITCHED_SYSTEM] != 0;
  const int32_t handle = selected == SWITCHED_SYSTEM ? SHAPE_HANDLE_SELECTED : SHAPE_HANDLE;
  draw_shape(&screen_canvas, b, on ? SHAPE_SWITCH_ON : SHAPE_SWITCH_OFF, 349, 426);
  draw_shape(&screen_canvas, b, handle, on ? 413 : 349, 428);
  for (int32_t j = 0; j < SHIP_SYSTEM_COUNT; ++j) number_at(booth, &screen_canvas, costs[j], 595, 254 + ROW_STEP * j);
  restore_booth_rect(booth, 200, 123, 310, 143);
  number_at(booth, &screen_canvas, total_of(costs), 305, 125);
  restore_booth_rect(booth, 350, 190, 600, 210);
  text_at(booth, game_text(GAME_TEXT_SYSTEM + selected), 365, 190, MAP_PLAIN, ALIGN_LEFT);
  // The two extra characters leave room for the percent sign.
  char percent[NUMBER_TEXT_SIZE + 2];
  format_number(percent, repair_percent(plans[selected]));
  std::strcat(percent, "%");
  text_at(booth, percent, 590, 190, MAP_PLAIN, ALIGN_RIGHT);
  const int32_t p = plans[selected];
  // The switch has two frames, 0 and 1. A graded system uses p / 32, so a plan of 100 gives 3;
  // frame 8 is kept for a fully intact one, so a nearly whole system still looks different. For
  // system 2 at 100 the shape is 17 + 18 + 3 = 38.
  const int32_t f = selected == SWITCHED_SYSTEM ? (p != 0) : p == SYSTEM_INTACT ? 8 : std::clamp(p / 32, 0, 7);
  draw_shape(&screen_canvas, b, SHAPE_GAUGE + GAUGE_FRAMES * selected + f, 401, 112);
}

REPAIR_SCREEN open_repair_screen(BOOTH_TERMINAL* booth) {
  REPAIR_SCREEN s;
  s.m_pBooth = booth;
  compute_repair_units(booth);
  const BOOTH_PANEL_VALUES v = booth_panel_values(BOOTH_PANEL::REPR);
  load_ship_panel_sets(booth, v, &s.m_pSetA, &s.m_pSetB);
  open_booth_panel(booth, s.m_pSetA, s.m_pSetB, v);
  // Plans start at the present levels with costs of 0, so leaving at once asks for no payment.
  for (int32_t i = 0; i < SHIP_SYSTEM_COUNT; ++i) s.m_Plans[i] = player_state.m_Systems[i];
  place_repair_handles(booth, s.m_Plans);
  booth->m_Input.m_CursorFrame = 0;
  restore_booth_screen(booth);
  // Credits are drawn here and again after a payment; redraw leaves them alone.
  number_at(booth, &screen_canvas, player_state.m_Credits, 305, 110);
  redraw(&s);
  booth->m_Exit = 0;
  return s;
}

void repair_screen_frame(REPAIR_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  read_booth_input(booth);
  const int32_t id = update_booth_buttons(booth);
  if (id != -1 && booth->m_Input.m_Pressed) act(s, id);
  // After leaving, perhaps through the dialog, nothing more is drawn.
  if (booth->m_Exit) return;
  draw_booth_buttons(booth);
  if (total_of(s->m_Costs) != 0) {
    text_at(booth, game_text(GAME_TEXT_PAY), 357, 110, MAP_HIGHLIGHT, ALIGN_CENTRE);
    text_at(booth, game_text(GAME_TEXT_NOW), 357, 125, MAP_HIGHLIGHT, ALIGN_CENTRE);
  }
  draw_booth_cursor(booth);
}

bool repair_payment_dialog(REPAIR_SCREEN* s) {
  BOOTH_TERMINAL* booth = s->m_pBooth;
  const SHAPE_FILE* b = s->m_pSetB;
  restore_booth_rect(booth, 350, 100, 600, 210);
  expand_booth_text(booth, &screen_canvas, 400, 140, ft14(booth), booth_text(booth, BOOTH_TEXT_PAY_FIRST),
                    booth->m_BoothColourMaps[MAP_PLAIN], 200, 17, 0);
  draw_shape(&screen_canvas, b, SHAPE_DIALOG, 317, 87);
  for (;;) {
    read_booth_input(booth);
    const BOOTH_INPUT& in = booth->m_Input;
    const bool across = in.m_MouseX > 317 && in.m_MouseX < 397;
    int32_t answer = -1;
    // Yes takes y 88-126 and no takes 127-166, so the two never overlap and one press gives one
    // answer.
    if (across && in.m_MouseY > 87 && in.m_MouseY < 127) {
      draw_shape(&screen_canvas, b, in.m_Pressed ? SHAPE_YES_PRESSED : SHAPE_YES_HOVER, 317, 87);
      if (in.m_Pressed) answer = 1;
    } else {
      // Drawn again whenever the mouse is elsewhere, to remove the hover or pressed look of the
      // frame before.
      draw_shape(&screen_canvas, b, SHAPE_DIALOG, 317, 87);
    }
    if (across && in.m_MouseY > 126 && in.m_MouseY < 167) {
      draw_shape(&screen_canvas, b, in.m_Pressed ? SHAPE_NO_PRESSED : SHAPE_NO_HOVER, 317, 87);
      if (in.m_Pressed) answer = 0;
    } else {
      draw_shape(&screen_canvas, b, SHAPE_NO, 317, 87);
    }
    // The labels come after the shapes, which would otherwise cover them.
    text_at(booth, game_text(GAME_TEXT_YES), 357, 100, MAP_HIGHLIGHT, ALIGN_CENTRE);
    text_at(booth, game_text(GAME_TEXT_NO), 357, 135, MAP_HIGHLIGHT, ALIGN_CENTRE);
    draw_booth_cursor(booth);
    // Handled after the cursor call has presented the frame, so the pressed look is seen before
    // the dialog closes.
    if (answer == 1) pay(s);
    if (answer != -1) return answer == 1;
  }
}

void close_repair_screen(REPAIR_SCREEN* s) {
  // This screen has no turning picture or scratch buffer, hence the two nulls.
  close_ship_panel(s->m_pBooth, booth_panel_values(BOOTH_PANEL::REPR), s->m_pSetA, s->m_pSetB, nullptr, nullptr);
  *s = REPAIR_SCREEN{};
}

void repair_screen(BOOTH_TERMINAL* booth) {
  REPAIR_SCREEN s = open_repair_screen(booth);
  while (!booth->m_Exit) repair_screen_frame(&s);
  close_repair_screen(&s);
}

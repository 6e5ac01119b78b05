// The ship screens' own steps (the screens themselves are among the booth
// screens): the dealer's information block, the repair panel and its
// handles, the unit costs held in the booth while a screen runs, and the
// equipment shop's mount markers and item pictures.
#pragma once

#include <cstdint>

#include "game/booth/booth_terminal.h"
#include "game/booth/panel/booth_panel.h"

struct SHAPE_FILE;

// Enters SHIP and loads its SHP1 as set A, then the screen's own form and its
// SHP1 as set B (the booth file then stands in that form).
void load_ship_panel_sets(BOOTH_TERMINAL* booth, const BOOTH_PANEL_VALUES& v, SHAPE_FILE** set_a,
                          SHAPE_FILE** set_b);
// Closes the panel and frees what the screen holds beside it: its turning
// picture and scratch area (either may be null) and both sets, leaving
// their forms.
void close_ship_panel(BOOTH_TERMINAL* booth, const BOOTH_PANEL_VALUES& v, SHAPE_FILE* set_a, SHAPE_FILE* set_b,
                      SHAPE_FILE* picture, uint8_t* scratch);
// One frame of a list's scroll: moves by step, stopping at 0 and at the
// limit, and counts the scroll's frames down (a stop ends them).
void step_list_scroll(int32_t* scroll, int32_t* frames, int32_t step, int32_t limit);

// The dealer's block on the player's ship, credits and the offered type.
void draw_ship_offer(BOOTH_TERMINAL* booth, int32_t type);

// The seven repair unit costs of the player's ship, into the booth.
void compute_repair_units(BOOTH_TERMINAL* booth);
// The sum over the seven systems of (255 - level) x unit cost.
int64_t repair_cost(const BOOTH_TERMINAL* booth);
// The bars, handles, costs, total, selected system and gauge of the plans.
void draw_repair_panel(BOOTH_TERMINAL* booth, const int32_t* plans, const int64_t* costs, int32_t selected);
// Hotspots 3-9 over the handles of the plans.
void place_repair_handles(BOOTH_TERMINAL* booth, const int32_t* plans);

// The markers of the ship's mounts of the category, the selected one lit.
void draw_ship_mounts(BOOTH_TERMINAL* booth, int32_t category, int32_t selected);
// The turning picture of the item of the category (the booth file stands in
// form EQUP).
SHAPE_FILE* load_equipment_picture(BOOTH_TERMINAL* booth, int32_t category, int32_t item);

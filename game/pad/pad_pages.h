// The pad's pages. Each draw_ function draws its page into the back buffer
// (background, the page's text list at the file's position, its values) and
// wipes it onto the screen; each run_ function is the page's input loop and
// returns the next page, or -1 when the exit ring was clicked.
#pragma once

#include <cstdint>

struct CANVAS;
struct PAD;

// Status: the objective message, the worth, the rank and the kills.
void draw_status_page(PAD* pad);
int32_t run_status_page(PAD* pad);
// Ship: the ship's equipment and the condition of its systems.
void draw_ship_page(PAD* pad);
int32_t run_ship_page(PAD* pad);
// Cargo: the hold's goods at local prices and the button that sells them.
void draw_cargo_page(PAD* pad);
int32_t run_cargo_page(PAD* pad);
// Options: the sound and transition switches, save and load. Leaving the
// page writes the settings.
void show_options_page(PAD* pad);
void draw_options_page(PAD* pad, const CANVAS* canvas);
int32_t run_options_page(PAD* pad);
// The options row under a pad point: 0-10 the rows, 11 the strip below
// them; -1 outside the rows box.
int32_t options_row_hit(int32_t x, int32_t y);

// The save and load pages over the pad's ten save names.
enum SLOT_MODE : int32_t { SLOTS_SAVE = 0, SLOTS_LOAD = 1 };
// The slot list with the slot selected (or -1), and the Save button when
// the selected slot may be saved under its name (the save-allowed flag), or
// the Load button.
void draw_save_slots(PAD* pad, const CANVAS* canvas, int32_t mode, int32_t selected);
// The pages' loops, -1 when done. A load asks for the scene to be reloaded.
int32_t run_save_page(PAD* pad);
int32_t run_load_page(PAD* pad);
// Saves the slot under its name and says on the pad whether it was saved.
void pad_save_game(PAD* pad, int32_t slot);
// Says on the pad that nothing was saved.
void pad_save_cancelled(PAD* pad);
// The slot 0-9 under a pad point on the page of the mode, or -1; whether a
// pad point lies on the Save or Load button.
int32_t save_slot_hit(int32_t mode, int32_t x, int32_t y);
bool in_slot_button(int32_t x, int32_t y);

// The objective message the status page shows next, starting at the pad's
// message index and moving it on: a new mem_alloc text the caller frees,
// and the slot whose parameters expand it.
char* next_status_message(PAD* pad, int32_t* slot);
// Whether a pad point lies in the status page's next-message box and the
// cargo page's sell box (both edges included).
bool in_next_message_box(int32_t x, int32_t y);
bool in_sell_box(int32_t x, int32_t y);
// The ship page's percentage of a system's condition 0-255 (at least 1).
int32_t system_percent(int32_t condition);

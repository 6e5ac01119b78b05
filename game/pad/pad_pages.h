// The pad's pages. Each draw_ function draws its page into the back buffer
// (background, the page's text list at the file's position, its values) and
// wipes it onto the screen; each run_ function is the page's input loop and
// returns the next page, or -1 when the exit ring was clicked.
#pragma once

#include <cstdint>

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
// Options: the sound and transition switches, save and load.
void show_options_page(PAD* pad);
int32_t run_options_page(PAD* pad);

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

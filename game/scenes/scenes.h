// Planet scenes: a location's point-and-click scenes from SETS.IFF, their
// objects, labels, hot spots and ambient sound, and the screen resources
// they share with the planet loop.
#pragma once

#include <cstdint>

#include "engine/gfx/bitmap.h"
#include "engine/gfx/palette.h"
#include "engine/gfx/remap.h"
#include "engine/sound/sound_bank.h"
#include "game/scenes/ambients.h"
#include "game/scenes/scene_objects.h"

// The scene's palette as loaded; entries 253 and 254 are the label white and
// grey, 255 black.
extern RGB_PALETTE scene_palette;
// The scene's colours dimmed (for label and prompt bands); entry 0 is 255.
extern REMAP_TABLE dim_remap;
// The location's sound bank (chunk FATF), empty when it has none.
extern SOUND_BANK scene_sound_bank;
void free_scene_sound_bank();

// The scene last asked for: its member and number.
extern char scene_member[16];
extern int32_t scene_number;
// The scene's INTR script and its pending FILM script, or null.
extern uint8_t* intro_script;
extern uint8_t* film_script;

// Loads scene number scene of the SETS.IFF member: its background on the
// screen and the background canvas, its palette, its objects and its
// ambient channels; a film scene only its film script. A missing or bad part
// ends the program naming it.
void load_scene(const char* member, int32_t scene);
// Frees the objects with their tables and scripts, the intro and film
// scripts and the shapes.
void free_scene();
void run_intro_script();
// The right button moves the pointer to the next clickable object.
void next_hot_spot(int16_t right_click);
// Hover labels, hover animation and the left click's script.
void check_hot_spots(int16_t x, int16_t y, int16_t left_click);
// Runs a pending film script, then takes off (locations 18 and 35, the
// credits first at 35) or opens the area map and reloads.
void run_pending_film();
// The scene from black: background, objects from their first frames, the
// label bar saved, faded in.
void redraw_scene();
// The label of the hovered object in the label bar.
void draw_label();

// Copies the inclusive block sx..sx+w, sy..sy+h of one bitmap to tx, ty of
// another (w = 639 copies 640 columns).
void blit_rect(GFX_BITMAP* source, GFX_BITMAP* target, int32_t sx, int32_t sy, int32_t tx, int32_t ty, int32_t w,
               int32_t h);

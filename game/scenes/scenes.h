// Planet scenes: a location's point-and-click scenes from SETS.IFF, their
// objects, labels, hot spots and ambient sound, and the screen resources
// they share with the planet loop.
#pragma once

#include <cstdint>

#include "engine/gfx/palette.h"
#include "engine/gfx/remap.h"
#include "engine/sound/sound_bank.h"

// The scene's palette as loaded; entries 253 and 254 are the label white and
// grey, 255 black.
extern RGB_PALETTE scene_palette;
// The scene's colours dimmed (for label and prompt bands); entry 0 is 255.
extern REMAP_TABLE dim_remap;
// The location's sound bank (chunk FATF), empty when it has none.
extern SOUND_BANK scene_sound_bank;
void free_scene_sound_bank();

// Loads scene number scene of the SETS.IFF member: its background on the
// screen and the background canvas, its palette and its objects.
void load_scene(const char* member, int32_t scene);
void free_scene();
void run_intro_script();
// Once a frame: erases, draws and steps the objects.
void animate_objects();
// The right button moves the pointer to the next clickable object.
void next_hot_spot(int16_t right_click);
// Hover labels, hover animation and the left click's script.
void check_hot_spots(int16_t x, int16_t y, int16_t left_click);
void run_pending_film();
void redraw_scene();
// The label of the hovered object in the label bar.
void draw_label();
// Ambient sound channels: once a frame, and stopped.
void tick_ambients();
void stop_ambients();

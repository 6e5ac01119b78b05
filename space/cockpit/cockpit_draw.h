// The parts of draw_cockpit that have files of their own: the radar
// (radar.cpp) and the slides' panels (cockpit_panels.cpp).
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// While slide 7 is active: the radar, its range bar and blips.
void draw_radar(SPACE_WORLD* world);
// The weapon slides 2-4, the damage slide 5 and the own-ship slide 6.
void draw_weapon_panels(SPACE_WORLD* world);
void draw_damage_panels(SPACE_WORLD* world);
// The target-ship slide 8 and the target slide 9.
void draw_target_panels(SPACE_WORLD* world);

// A game text or string in one of the two space fonts (0 the large one).
void draw_cockpit_text(SPACE_WORLD* world, int32_t font, int32_t x, int32_t y, const char* text, int32_t align);

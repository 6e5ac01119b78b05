// The player's target as the cockpit shows it.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Set by the overlay while the lead reticle sits on the crosshair.
extern uint8_t gunsight_on_target;

// Steps the player's TARGET from the start index (29 when -1) forward
// (direction 0) or backward to the next candidate, hostile ones only when
// hostile_only is 1; also called when the player's target is replaced or
// removed.
void step_target(SPACE_WORLD* world, int32_t start, int32_t direction, int32_t hostile_only);
// Every frame in the front view: the target brackets, lead reticle and
// missile lock.
void draw_target_overlay(SPACE_WORLD* world);
// The A (direction 0) and Z (1) keys of the target panel.
void target_panel_key(SPACE_WORLD* world, int32_t direction);
// Whether this frame's targeting works, by the condition of system 6.
bool targeting_gate(SPACE_WORLD* world);

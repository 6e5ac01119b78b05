// Flight events: the arrival test, the player's death, the view-9 chase
// camera and the attract demo's fly-by (the pending mail: mail_alerts.h).
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Frames of the death sequence, counted down by each frame's ticks.
constexpr int32_t DEATH_COUNT_START = 350;

// Every frame: near base 0 (with gamevar 26) or a base 1-16 whose docking
// was asked the end code becomes 18 + the base; near a base with nothing
// asked the landing prompt is queued every 120 frames.
void check_arrival(SPACE_WORLD* world);
// Every frame: in view 9 the camera moves to a new point behind the player
// every 200-399 frames and looks at it.
void step_chase_camera(SPACE_WORLD* world);
// Acts once a flight: the missions' ships released and their slots reset,
// the mail cancelled, restart_flag raised, view 4 on the wreck and six
// pieces, and the death countdown started (held at 9999 while an arrival
// delay runs).
void kill_player(SPACE_WORLD* world);
// The attract demo's flight; raises the leave flag and clears m_Mode.
void run_fly_by(SPACE_WORLD* world);
// Waits, a platform wait each turn, for the first key 1-82 other than the
// two Shift keys whose pressed latch is set; takes that latch and returns
// its scan code.
int32_t wait_key_press();

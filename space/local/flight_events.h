// Flight events: the pending mail, the arrival test, the player's death,
// the view-9 chase camera and the attract demo's fly-by.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Frames of the death sequence, counted down by each frame's ticks.
constexpr int32_t DEATH_COUNT_START = 350;

void tick_mail(SPACE_WORLD* world);
void check_arrival(SPACE_WORLD* world);
void step_chase_camera(SPACE_WORLD* world);
// Acts once a flight: raises restart_flag and starts the death countdown.
void kill_player(SPACE_WORLD* world);
// The attract demo's flight; raises the leave flag and clears m_Mode.
void run_fly_by(SPACE_WORLD* world);
// Waits, a platform wait each turn, for the first key 1-82 other than the
// two Shift keys whose pressed latch is set; takes that latch and returns
// its scan code.
int32_t wait_key_press();

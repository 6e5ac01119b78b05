// The actions of the strategy programs that have files of their own: the
// player's controls and the AI weapons (strategy_weapons.cpp), the cameras
// and the travel between nav points (strategy_travel.cpp).
#pragma once

#include <cstdint>

struct SPACE_WORLD;

constexpr int32_t STRATEGY_SOUND_VOLUME = 80;

// A sound of the flight bank when sound and space effects are on.
void play_strategy_sound(int32_t sound, int32_t volume);

void op_player_control(SPACE_WORLD* world, int32_t slot);
void op_fire_guns(SPACE_WORLD* world, int32_t slot);
void op_fire_missile(SPACE_WORLD* world, int32_t slot);

void op_chase_camera(SPACE_WORLD* world, int32_t slot);
void op_orbit_camera(SPACE_WORLD* world, int32_t slot);
void op_hatch(SPACE_WORLD* world, int32_t slot);
void op_jump_nav(SPACE_WORLD* world, int32_t slot);
void op_arrive(SPACE_WORLD* world, int32_t slot);
void op_approach_planet(SPACE_WORLD* world, int32_t slot);

// The player's controls keep these between frames; 0 when the program
// starts and never reset.
struct PLAYER_CONTROL_STATE {
  int16_t m_GunRepeat = 0;
  int16_t m_MissileRepeat = 0;
};
extern PLAYER_CONTROL_STATE player_control_state;

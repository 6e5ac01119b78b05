// One whole space flight, from launch to landing, death or the end of the
// attract demo's fly-by. Its outcome goes back through the game state: on
// an arrival the location code in gamevar 16 and PLAYER_STATE, its landing
// scene in gamevar 17; on death restart_flag raised.
//
// A flight is its set-up, its frame repeated until the leave flag is
// raised, and its tear-down. Each frame waits once for the 60 Hz vertical
// blank before it presents the cells the previous frame drew.
#pragma once

#include <cstdint>

#include "space/geo/geography.h"

struct KIT_ACTOR;

struct SPACE_WORLD;

void run_space_flight(SPACE_WORLD* world);

void set_up_flight(SPACE_WORLD* world);
// One frame of the loop; it may raise the leave flag.
void run_flight_frame(SPACE_WORLD* world);
void tear_down_flight(SPACE_WORLD* world);

// Frame start = now, end = now + 20, frame time 20, after a full-screen
// interruption.
void reset_frame_clock(SPACE_WORLD* world);
// With sound and space music on: binds the music variables, zeroes them,
// starts the flight's music cue and raises the music flag.
void start_flight_music(SPACE_WORLD* world);
// The mouse position and buttons into the world.
void read_flight_mouse(SPACE_WORLD* world);
// Every object, projectile and effect actor without a model is hidden.
void hide_empty_actors(SPACE_WORLD* world);
// A z-buffered scene of the root seen by the camera into the flight's
// pixelmaps; with hide_empty, hide_empty_actors first.
void render_flight_scene(KIT_ACTOR* root, KIT_ACTOR* camera, SPACE_WORLD* world, bool hide_empty);

// Location codes 0-35 (planets, 18 + base, the time-out) and the scene
// landed in at each.
constexpr int32_t LOCATION_CODE_COUNT = 36;
extern const int16_t landing_scene_table[LOCATION_CODE_COUNT];

// The departures a flight can start from: planets, bases and the time-out.
constexpr int32_t LAST_DEPARTURE = LOCATION_FIRST_BASE + BASE_COUNT - 1;  // 46

// Where a flight from the departure location starts, and its nav point. A
// location outside 0-46 ends the program naming it.
GEO_CELL departure_cell(int32_t location, int32_t* nav);

// The frame's closing steps, in the loop's order.
// Frame end, frame time (5 for a frame of 0 ticks), total time and count.
void close_frame_clock(SPACE_WORLD* world);
// Every third frame the guns cool by the cooler's grade.
void cool_guns(SPACE_WORLD* world);
// The tractor's pull, docking and drop.
void step_tractor(SPACE_WORLD* world);
// While dying: text 628, and the countdown by the frame time to 1, where
// the leave flag is raised.
void count_down_death(SPACE_WORLD* world);

// What a flight holds besides the SPACE_WORLD, from set-up to tear-down:
// the two pixelmaps and the depth buffer the scenes render into, the scene
// roots, the frame counter and the row table of the screen.
#pragma once

#include <cstdint>

#include "platform/render3d/render3d.h"

constexpr int32_t DEPTH_BUFFER_BYTES = 614400;
constexpr uint8_t FLIGHT_PIXELMAP_FLAGS = 6;
constexpr KIT_ANGLE FLIGHT_FIELD_OF_VIEW = 0x271A;  // 55 degrees
constexpr float FLIGHT_ASPECT = 1.33f;
constexpr float FLIGHT_HITHER = 1.0f;
constexpr float FLIGHT_YON = 1024.0f;
constexpr int32_t SCREEN_ROWS = 480;

extern KIT_PIXELMAP* flight_depth_pixelmap;
extern uint16_t* flight_depth_buffer;
extern KIT_ACTOR* main_root;
extern KIT_ACTOR* backdrop_root;
// Counts the frames of the loop from 1.
extern int32_t flight_frame_counter;
// Row y of the screen.
extern uint8_t* screen_rows[SCREEN_ROWS];

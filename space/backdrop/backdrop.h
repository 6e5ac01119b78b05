// The star field, the backdrop planets, the space dust and the lens flare.
//
// Stars: 650 STAR records (10400 bytes of the render memory). Star 0 is the
// sun, the point (0, 0, 512) carried by the main light's matrix, shape 40.
// Stars 1-649 draw from the random generator in this order: three Euler
// angles (each rand % 360 x 182, about X, then Y, then Z) that carry the
// point (512, 512, 512); the colour 207 + rand % 16; then four draws, and
// when all four are odd the shape is 42; otherwise four more draws, and
// when all those are odd the shape is 41; otherwise the star is a pixel.
// Every draw of a group of four is made, odd or not.
//
// Dust: 10 DUST_PARTICLEs (160 bytes of the render memory), x, y, z each
// (rand - 16383.5) / 32767 x 32, particle by particle.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

constexpr int32_t STAR_COUNT = 650;
constexpr int32_t DUST_COUNT = 10;
constexpr int32_t SUN_SHAPE = 40;
constexpr uint8_t SUN_COLOUR = 254;  // the sun shape's pixel at its draw point

struct STAR {
  float m_X, m_Y, m_Z;
  uint8_t m_Colour;
  int16_t m_Shape;  // -1 a single pixel
};
static_assert(sizeof(STAR) == 16);

struct DUST_PARTICLE {
  float m_X, m_Y, m_Z;
  float m_Spare;  // records of 16 bytes
};
static_assert(sizeof(DUST_PARTICLE) == 16);

// Set-up, once a flight.
void build_starfield(SPACE_WORLD* world);
void build_space_dust(SPACE_WORLD* world);
void build_backdrop(SPACE_WORLD* world);
// Every frame.
void draw_starfield(SPACE_WORLD* world);
void update_backdrop(SPACE_WORLD* world);
void draw_space_dust(SPACE_WORLD* world);
// Records a flare point (screen coordinates) of this frame: none at (0, 0),
// at most FLARE_POINTS.
void add_flare_source(SPACE_WORLD* world, int32_t x, int32_t y);
void draw_lens_flare(SPACE_WORLD* world);
// Tear-down.
void free_starfield(SPACE_WORLD* world);
void free_space_dust(SPACE_WORLD* world);

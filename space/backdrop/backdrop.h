// The star field, the backdrop planets, the space dust and the lens flare.
#pragma once

struct SPACE_WORLD;

// Set-up, once a flight.
void build_starfield(SPACE_WORLD* world);
void build_space_dust(SPACE_WORLD* world);
void build_backdrop(SPACE_WORLD* world);
// Every frame.
void draw_starfield(SPACE_WORLD* world);
void update_backdrop(SPACE_WORLD* world);
void draw_space_dust(SPACE_WORLD* world);
void draw_lens_flare(SPACE_WORLD* world);
// Tear-down.
void free_starfield(SPACE_WORLD* world);
void free_space_dust(SPACE_WORLD* world);

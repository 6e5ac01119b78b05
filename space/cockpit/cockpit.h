// The cockpit drawn over the rendered scene in the front view: gauges,
// bars, lamps, the radar and the ten slides, and the weapon panels' switches
// that the flight keys call.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Slides of m_Slides; the lamps follow them.
constexpr int32_t SLIDE_COMMS = 0;
constexpr int32_t SLIDE_MISSILES = 2;
constexpr int32_t SLIDE_GUNS = 3;
constexpr int32_t SLIDE_COUNTERMEASURES = 4;
constexpr int32_t SLIDE_DAMAGE = 5;
constexpr int32_t SLIDE_OWN_SHIP = 6;
constexpr int32_t SLIDE_RADAR = 7;
constexpr int32_t SLIDE_TARGET_SHIP = 8;
constexpr int32_t SLIDE_TARGET = 9;
constexpr int32_t FIRST_LAMP = 10;
constexpr int32_t LAMP_COUNT = 8;

// Steps of a slide: sliding in, open from SLIDE_OPEN, closing from
// SLIDE_CLOSING, gone at SLIDE_END.
constexpr int32_t SLIDE_OPEN = 9;
constexpr int32_t SLIDE_CLOSING = 500;
constexpr int32_t SLIDE_END = 508;

// m_PanelMode.
constexpr uint8_t PANEL_GUNS = 1;
constexpr uint8_t PANEL_MISSILES = 2;
constexpr uint8_t PANEL_COUNTERMEASURES = 3;
constexpr uint8_t PANEL_NONE = 255;

// Countermeasures are the equipment kinds 17-21; kind 16 is a bomb.
constexpr int32_t FIRST_COUNTERMEASURE = 17;
constexpr int32_t LAST_COUNTERMEASURE = 21;
constexpr int32_t BOMB_KIND = 16;

// Sounds of the space bank the cockpit and the keys play.
constexpr int32_t SOUND_SCREEN = 1;
constexpr int32_t SOUND_DISABLER = 2;
constexpr int32_t SOUND_SWITCH = 3;
constexpr int32_t SOUND_BOMB = 15;

// Entry n of the space bank at volume 128, once, centred, when sound and
// space effects are on.
void play_cockpit_sound(int32_t n);
// A line of the ship computer's voice when sound and its speech are on.
void say_computer_line(SPACE_WORLD* world, int32_t line);

// Three lines pointing from the screen's centre toward the unit direction
// (dx, dy) (+y up): the tip reach pixels out, the base back along it and
// width to each side (the base's corners turned a quarter turn).
void draw_screen_arrow(float dx, float dy, float reach, float back, float width, int32_t colour);

// System 0's condition from the player's armour.
void update_hull_condition(SPACE_WORLD* world);
void draw_cockpit(SPACE_WORLD* world);
// The radar record of every object.
void update_radar(SPACE_WORLD* world);

// Opens slide n with the keep-open value, or holds it open when it is.
void start_slide(SPACE_WORLD* world, int32_t n, int32_t value);
// Starts closing slide n when it is shown.
void close_slide(SPACE_WORLD* world, int32_t n);
// Draws and advances slide n at its anchor; true while it is open (steps
// 9-499 after the advance).
bool draw_slide(SPACE_WORLD* world, int32_t n, int32_t base, int32_t x, int32_t y);

void open_missile_panel(SPACE_WORLD* world);
void open_gun_panel(SPACE_WORLD* world);
void open_countermeasure_panel(SPACE_WORLD* world);
void toggle_missile_arm(SPACE_WORLD* world);
void toggle_gun(SPACE_WORLD* world);
void toggle_damage_panels(SPACE_WORLD* world);
// Shows the panel (mode 1-3) and closes the other two panels' slides.
void show_weapon_panel(SPACE_WORLD* world, uint8_t mode);

// The armed missiles at the locked target.
void fire_missiles(SPACE_WORLD* world);
// The selected countermeasure dropped below the ship.
void launch_countermeasure(SPACE_WORLD* world);

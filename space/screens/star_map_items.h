// The star map's items and rules, apart from its screen: the items built
// from the nav points, planets, bases and objects, their projection, the
// marker nearest the pointer and what the find box selects.
//
// MAP_ITEM (36 bytes): position (3 x f32, nav cells), camera-frame position
// (3 x f32), screen x, y (s16, relative to the map area), visible and kind
// (bytes), number (s32). Items 0-225 are the nav points; objects follow.
#pragma once

#include <cstdint>

#include "platform/render3d/kit_math.h"

struct SPACE_WORLD;

constexpr int32_t MAP_ITEM_CAPACITY = 375;

enum MAP_ITEM_KIND : uint8_t {
  MAP_NAV_POINT = 1,
  MAP_PLANET = 2,        // a planet's nav point; number the planet
  MAP_OBJECT = 3,        // number the object's slot
  MAP_SPECIAL_BASE = 4,  // a base of type 18's nav point; number the base
};

struct MAP_ITEM {
  float m_Position[3];
  float m_View[3];
  int16_t m_ScreenX, m_ScreenY;
  uint8_t m_fVisible;
  uint8_t m_Kind;
  int32_t m_Number;
};
static_assert(sizeof(MAP_ITEM) == 36);

// Fills items (room for MAP_ITEM_CAPACITY) and returns their count.
int32_t build_map_items(const SPACE_WORLD* world, MAP_ITEM* items);
// Each item moved into the view's frame and, in front of it, projected
// into the map area; visible when it falls within a screen's width and
// height of it.
void project_map_items(MAP_ITEM* items, int32_t count, const KIT_MATRIX34& view);
// The visible nav point (items 0-225) whose marker is nearest the point,
// the lowest number on a tie; -1 when none is visible.
int32_t nearest_nav_item(const MAP_ITEM* items, int32_t x, int32_t y);
// The first planet, or base, at the nav point; -1 none.
int32_t planet_at_nav(int32_t nav);
int32_t base_at_nav(int32_t nav);
// The nav point that the find box's text selects, starting from the
// selection it opened with: a number 0-225, else (two letters or more) the
// planet and then the base whose name it begins; a hidden code acts on the
// flight.
int32_t find_selection(SPACE_WORLD* world, const char* text, int32_t remembered);

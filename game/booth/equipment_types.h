// What the player can fit to a ship: three tables of items, one per mount
// category (0 devices and countermeasures, 1 missile launchers, 2 guns). An
// item is its category and its row; its running number g counts the rows of
// the categories before it, its name is game text 239 + g and its
// description booth text g.
#pragma once

#include <cstdint>

constexpr int32_t EQUIPMENT_ROW_COUNT = 22;
constexpr int32_t MISSILE_ROW_COUNT = 9;
constexpr int32_t GUN_ROW_COUNT = 7;
constexpr int32_t EQUIPMENT_NAME_TEXT = 239;

struct EQUIPMENT_ROW {
  int32_t m_NameText;     // game text
  int32_t m_Description;  // booth text
  int32_t m_Price;
  int32_t m_Units;  // units per purchase
};

extern const EQUIPMENT_ROW equipment_table[EQUIPMENT_ROW_COUNT];
extern const EQUIPMENT_ROW missile_table[MISSILE_ROW_COUNT];
extern const EQUIPMENT_ROW gun_table[GUN_ROW_COUNT];

// The row of item kind in category 0-2, or null for a kind outside the
// category's table (such as -1, an empty mount).
const EQUIPMENT_ROW* equipment_row(int32_t category, int32_t kind);

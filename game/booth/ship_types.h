// The ship and cargo hold types: rows 0-17 are the ships the dealer sells,
// rows 18-23 the cargo holds 0-5 (hold type h is row 18 + h; its price is
// the rent charged at each take-off). Of the figures, only f2, f7, f8 and
// f10 of the hold rows are shown anywhere, so only those are kept.
#pragma once

#include <cstdint>

constexpr int32_t SHIP_TYPE_COUNT = 18;
constexpr int32_t HOLD_TYPE_COUNT = 6;
constexpr int32_t SHIP_TYPE_ROW_COUNT = SHIP_TYPE_COUNT + HOLD_TYPE_COUNT;
constexpr int32_t HOLD_TYPE_FIRST_ROW = SHIP_TYPE_COUNT;
constexpr int32_t MOUNT_CATEGORY_COUNT = 3;

struct SHIP_TYPE_ROW {
  int32_t m_NameText;      // game text number
  char m_Code[12];         // model code, NUL-padded
  int32_t m_Picture;
  int32_t m_Price;         // a hold's rent
  int32_t m_F2, m_F7, m_F8;
  int32_t m_Mounts[MOUNT_CATEGORY_COUNT];
  int32_t m_F10;
  int32_t m_HoldCapacity;  // units
  int32_t m_HoldSlots;
};

extern const SHIP_TYPE_ROW ship_type_table[SHIP_TYPE_ROW_COUNT];

// The row of hold type 0-5.
const SHIP_TYPE_ROW& hold_type_row(int32_t hold_type);

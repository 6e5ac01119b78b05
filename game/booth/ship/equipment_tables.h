// Where each ship type's mounts of the three equipment categories (0
// devices and countermeasures, 1 missiles, 2 guns) sit on the equipment
// shop's ship picture, and the repair factors of the seven ship systems.
#pragma once

#include <cstdint>

#include "game/booth/ship_types.h"
#include "game/state/game_state.h"

constexpr int32_t MOUNT_POINTS_PER_CATEGORY = 8;

// A mount's point relative to (160, 323) of the equipment shop's ship
// picture; (-1, -1) past the type's mount count.
struct MOUNT_POINT {
  int32_t m_X, m_Y;
};

extern const MOUNT_POINT mount_position_table[SHIP_TYPE_COUNT][MOUNT_CATEGORY_COUNT][MOUNT_POINTS_PER_CATEGORY];

// Repair unit cost of system i: repair_factors[i] x the ship's price / 255000.
extern const int32_t repair_factors[SHIP_SYSTEM_COUNT];

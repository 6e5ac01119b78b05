// The static tables of what is on sale where, compiled into the program
// from their readable source (make_tables sales). A byte is 1 when the row's
// ship or item is on sale at the location.
#pragma once

#include <cstdint>

constexpr int32_t SALE_LOCATION_COUNT = 36;
constexpr int32_t SALE_SHIP_COUNT = 18;       // ship types 0-17
constexpr int32_t SALE_EQUIPMENT_COUNT = 22;  // equipment list: devices 0-21
constexpr int32_t SALE_MISSILE_COUNT = 9;     // missile launchers 0-8
constexpr int32_t SALE_GUN_COUNT = 7;         // guns 0-6

extern const uint8_t ship_sale_table[SALE_SHIP_COUNT][SALE_LOCATION_COUNT];
extern const uint8_t equipment_sale_table[SALE_EQUIPMENT_COUNT][SALE_LOCATION_COUNT];
extern const uint8_t missile_sale_table[SALE_MISSILE_COUNT][SALE_LOCATION_COUNT];
extern const uint8_t gun_sale_table[SALE_GUN_COUNT][SALE_LOCATION_COUNT];

/*
 * Holds the fixed tables of what can be fitted to a ship and looks up one row by category and
 * kind. The kind is simply the index into its table, so moving a row changes which item a stored
 * kind means.
 */
#include "game/booth/equipment_types.h"

#include "game/state/game_state.h"

const EQUIPMENT_ROW equipment_table[EQUIPMENT_ROW_COUNT] = {
    {239, 0, 6000, 1},   {240, 1, 12000, 1},  {241, 2, 24000, 1}, {242, 3, 48000, 1}, {243, 4, 8000, 1},
    {244, 5, 16000, 1},  {245, 6, 4000, 1},   {246, 7, 8000, 1},  {247, 8, 14000, 1}, {248, 9, 7000, 1},
    {249, 10, 14000, 1}, {250, 11, 25000, 1}, {251, 12, 12000, 1}, {252, 13, 18000, 1}, {253, 14, 6000, 1},
    {254, 15, 25000, 1}, {255, 16, 4000, 1},  {256, 17, 150, 10}, {257, 18, 200, 10},  {258, 19, 350, 10},
    {259, 20, 400, 15},  {260, 21, 800, 15},
};

const EQUIPMENT_ROW missile_table[MISSILE_ROW_COUNT] = {
    {261, 22, 100, 1}, {262, 23, 150, 1}, {263, 24, 200, 1}, {264, 25, 225, 1},  {265, 26, 250, 1},
    {266, 27, 205, 1}, {267, 28, 210, 1}, {268, 29, 500, 1}, {269, 30, 1000, 1},
};

const EQUIPMENT_ROW gun_table[GUN_ROW_COUNT] = {
    {270, 31, 600, 1},   {271, 32, 7000, 1},  {272, 33, 3000, 1}, {273, 34, 5000, 1},
    {274, 35, 8000, 1},  {275, 36, 10000, 1}, {276, 37, 16000, 1},
};

// Category 1, kind 2 is missile_table[2]: its running number is 22 + 2 = 24, hence name text 263
// and description 24.
const EQUIPMENT_ROW* equipment_row(int32_t category, int32_t kind) {
  static const EQUIPMENT_ROW* const tables[MOUNT_LIST_COUNT] = {equipment_table, missile_table, gun_table};
  static const int32_t counts[MOUNT_LIST_COUNT] = {EQUIPMENT_ROW_COUNT, MISSILE_ROW_COUNT, GUN_ROW_COUNT};
  // The category is tested first, because counts[category] is read in the same condition.
  if (category < 0 || category >= MOUNT_LIST_COUNT || kind < 0 || kind >= counts[category]) return nullptr;
  return &tables[category][kind];
}

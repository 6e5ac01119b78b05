// The rules of the ship dealer, the repair screen and the equipment shop,
// apart from their screens: repair unit costs and plans, the trade value and
// purchasing power of the player's ship, a purchase, and the equipment
// shop's mounts, stock lists, purchases and sales.
//
// Sums of credits are formed in 64 bits (a saved game may hold any count and
// any credits); credits after a trade are clamped to s32.
#pragma once

#include <cstdint>

#include "game/booth/equipment_types.h"
#include "game/booth/ship/equipment_tables.h"
#include "game/pad/value_sums.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"

constexpr int32_t SYSTEM_INTACT = 255;
constexpr int32_t SWITCHED_SYSTEM = 6;  // only ever installed whole
constexpr int32_t GRADED_SYSTEMS = 6;   // systems 0-5

// Repair unit cost of a system: its factor x the ship type's price / 255000,
// at least 1; 0 without a ship.
int32_t repair_unit_cost(int32_t ship_type, int32_t system);
// The seven unit costs of the player's ship.
void repair_units(const PLAYER_STATE& player, int32_t* units);
// The sum over the seven systems of (255 - level) x unit.
int64_t full_repair_cost(const PLAYER_STATE& player, const int32_t* units);

// The value of ship_mounts: the pad's equipment value.
inline int32_t booth_equipment_value() { return equipment_value(); }
// Of player_state and ship_mounts: the price of the own type + the equipment
// value - the full repair cost; 0 without a ship.
int64_t ship_trade_value(const int32_t* units);
// The credits + the trade value.
int64_t purchasing_power(const int32_t* units);

// Buys ship type `type` when the purchasing power covers its price: every
// mounted item goes into its category's list of equipment_on_sale (the mount
// keeps its item, its count becomes 0), the credits become the purchasing
// power less the price, and the new ship comes intact. Returns whether it
// was bought.
bool buy_ship(const int32_t* units, int32_t type);

// One step of dragging a graded system's handle to mouse x: the plan lies
// between the current level and 255 and its cost (plan - level) x unit stays
// within the budget.
struct REPAIR_PLAN {
  int32_t m_Plan;
  int64_t m_Cost;
};
REPAIR_PLAN drag_repair_plan(int32_t level, int32_t unit, int64_t budget, int32_t mouse_x);
// One step of dragging system 6's switch to mouse x from the plan given:
// switched on only from level 0 when the credits less the other costs pay
// unit x 255, off again only while the level is 0.
REPAIR_PLAN switch_repair_plan(int32_t level, int32_t unit, int64_t credits, int64_t other_costs, int32_t mouse_x,
                               REPAIR_PLAN now);

// Repair all's start: system 6 planned on when it is off and the credits
// cover it with the others' costs; false when they do not (nothing happens).
bool plan_switched_system(const int32_t* units, int32_t* plans, int64_t* costs, int64_t credits);
// One pass of repair all: every graded system planned at the lowest plan
// gains 1 when the credits cover the costs with it; false when none is left
// below 255 or the credits run out.
bool repair_all_pass(const int32_t* units, int32_t* plans, int64_t* costs, int64_t credits);

// A plan in per cent of intact, as the repair panel shows it: 1 where it
// would be 0.
int32_t repair_percent(int32_t plan);

// Credits less a payment, clamped to s32.
int32_t pay_credits(int32_t credits, int64_t amount);

// The first mount slot of the category, among the ship type's mounts, that
// is empty (occupied 0) or fitted (occupied not 0), searching from after + 1
// and wrapping, slot `after` itself last; -1 when none.
int32_t find_mount_slot(const SHIP_MOUNTS& mounts, int32_t ship_type, int32_t after, int32_t category,
                        int32_t occupied);
// The item's 1-based position in the list, appended when absent; 0 when the
// list is full and lacks it.
int32_t add_stock_item(EQUIPMENT_LIST& list, int32_t item);
// The item's 0-based position in the list, or -1.
int32_t stock_position(const EQUIPMENT_LIST& list, int32_t item);

// What a fitted mount sells for: category 0 price x count / units, the others
// the price; 0 for an item without a row.
int64_t mount_sale_value(int32_t category, const MOUNT_ENTRY& entry);
// Fits item to the mount when the credits pay its price: count = the row's
// units (category 0) or 1. Returns whether it was bought.
bool buy_equipment(PLAYER_STATE& player, MOUNT_ENTRY& mount, int32_t category, int32_t item);
// Sells the mount: credits + its sale value, count 0, and its item (unless
// -1) added to the stock list.
void sell_equipment(PLAYER_STATE& player, MOUNT_ENTRY& mount, EQUIPMENT_LIST& list, int32_t category);
// The mount of the category whose point on the shop's ship picture lies
// nearest (x, y), distances rounded to whole pixels, the first of equals;
// 0 without mounts.
int32_t nearest_mount(int32_t ship_type, int32_t category, int32_t x, int32_t y);

/*
 * Computes what the player's ship is worth and carries out ship purchases, repair plans and
 * equipment trades on the game state. Unit costs come from the ship's price and feed the full
 * repair cost, which lowers the trade value and so the purchasing power that buy_ship tests.
 * Callers pass the unit costs in, so these must belong to the current ship and be renewed after it
 * changes. Repair plans only change the caller's plan and cost values, never the player. The stock
 * lists are shared by ship purchases and equipment sales, both of which add items through
 * add_stock_item.
 */
#include "game/booth/ship/ship_trade.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/wrapping.h"

namespace {

constexpr int32_t REPAIR_DIVISOR = 255000;
// A handle's x runs from 250 for plan 0 to 505 for plan 255, one pixel per level.
constexpr int32_t HANDLE_ORIGIN = 250;  // mouse x of a graded system's plan 0
constexpr int32_t SWITCH_ON_X = 380;    // mouse x right of which system 6 is on
constexpr int32_t PICTURE_X = 160, PICTURE_Y = 323;

bool has_ship(const PLAYER_STATE& player) { return player.m_ShipType >= 0 && player.m_ShipType < SHIP_TYPE_COUNT; }

}  // namespace

int32_t repair_unit_cost(int32_t ship_type, int32_t system) {
  // Without a ship there is nothing to repair: no row -1 is read.
  if (ship_type < 0 || ship_type >= SHIP_TYPE_COUNT) return 0;
  // Factor 100 at price 51000 gives 5100000 / 255000 = 20. The product is formed in 64 bits
  // because it can outgrow an s32 before the division.
  const int64_t unit = int64_t{repair_factors[system]} * ship_type_table[ship_type].m_Price / REPAIR_DIVISOR;
  return static_cast<int32_t>(std::max<int64_t>(unit, 1));
}

void repair_units(const PLAYER_STATE& player, int32_t* units) {
  for (int32_t i = 0; i < SHIP_SYSTEM_COUNT; ++i) units[i] = repair_unit_cost(player.m_ShipType, i);
}

int64_t full_repair_cost(const PLAYER_STATE& player, const int32_t* units) {
  int64_t cost = 0;
  // A saved level may be any s32: the difference too is formed in 64 bits.
  for (int32_t i = 0; i < SHIP_SYSTEM_COUNT; ++i) cost += (int64_t{SYSTEM_INTACT} - player.m_Systems[i]) * units[i];
  return cost;
}

int64_t ship_trade_value(const int32_t* units) {
  if (!has_ship(player_state)) return 0;
  // Price 50000 with equipment worth 3000 and repairs of 8000 gives 45000. Heavy repairs can push
  // the result below 0.
  return int64_t{ship_type_table[player_state.m_ShipType].m_Price} + booth_equipment_value() -
         full_repair_cost(player_state, units);
}

int64_t purchasing_power(const int32_t* units) { return player_state.m_Credits + ship_trade_value(units); }

int32_t repair_percent(int32_t plan) {
  // Plan 128 shows 50; plan 2 would truncate to 0 and shows 1.
  return static_cast<int32_t>(std::max<int64_t>(int64_t{plan} * 100 / SYSTEM_INTACT, 1));
}

// A negative amount is a payment to the player.
int32_t pay_credits(int32_t credits, int64_t amount) { return ves::clamp32(credits - amount); }

bool buy_ship(const int32_t* units, int32_t type) {
  // Taken before anything changes: it depends on the old ship type, its damage and the mounted
  // equipment, all overwritten below.
  const int64_t power = purchasing_power(units);
  const int32_t price = ship_type_table[type].m_Price;
  if (power < price) return false;
  for (int32_t category = 0; category < MOUNT_LIST_COUNT; ++category)
    for (MOUNT_ENTRY& mount : ship_mounts.m_Lists[category]) {
      if (mount.m_Count <= 0) continue;
      // An item already in stock is not listed twice. If the list is full the item is not added,
      // but the mount is emptied all the same.
      if (mount.m_Kind != -1) add_stock_item(equipment_on_sale.m_Lists[category], mount.m_Kind);
      mount.m_Count = 0;
    }
  // Paying price - power from 0 leaves power - price, clamped: power 60000 and price 45000 leave
  // 15000.
  player_state.m_Credits = pay_credits(0, price - power);
  player_state.m_ShipType = type;
  for (int32_t& level : player_state.m_Systems) level = SYSTEM_INTACT;
  return true;
}

REPAIR_PLAN drag_repair_plan(int32_t level, int32_t unit, int64_t budget, int32_t mouse_x) {
  // Mouse x 350 plans 100, but a level of 120 holds the plan at 120: a repair cannot lower a
  // level.
  const int32_t plan = std::max(std::min(mouse_x - HANDLE_ORIGIN, SYSTEM_INTACT), level);
  const int64_t cost = (int64_t{plan} - level) * unit;
  // A budget below 0 (credits owed after a fine) would plan below the
  // level at a negative cost; and a plan cut to the budget costs only its
  // whole units.
  budget = std::max<int64_t>(budget, 0);
  if (cost <= budget) return {plan, cost};
  // Below the plan, so within an s32 again.
  const int64_t cut = budget / unit + level;
  return {static_cast<int32_t>(cut), (cut - level) * unit};
}

REPAIR_PLAN switch_repair_plan(int32_t level, int32_t unit, int64_t credits, int64_t other_costs, int32_t mouse_x,
                               REPAIR_PLAN now) {
  const int64_t whole = int64_t{unit} * SYSTEM_INTACT;
  if (mouse_x > SWITCH_ON_X && level == 0 && credits - other_costs >= whole) return {SYSTEM_INTACT, whole};
  if (mouse_x <= SWITCH_ON_X && level == 0) return {0, 0};
  // With a level other than 0, or too few credits to switch on, the plan stays as it was.
  return now;
}

bool plan_switched_system(const int32_t* units, int32_t* plans, int64_t* costs, int64_t credits) {
  if (plans[SWITCHED_SYSTEM] != 0) return true;
  const int64_t whole = int64_t{units[SWITCHED_SYSTEM]} * SYSTEM_INTACT;
  int64_t others = 0;
  for (int32_t i = 0; i < GRADED_SYSTEMS; ++i) others += costs[i];
  if (others + whole > credits) return false;
  plans[SWITCHED_SYSTEM] = SYSTEM_INTACT;
  costs[SWITCHED_SYSTEM] = whole;
  return true;
}

bool repair_all_pass(const int32_t* units, int32_t* plans, int64_t* costs, int64_t credits) {
  const int32_t v = *std::min_element(plans, plans + GRADED_SYSTEMS);
  if (v >= SYSTEM_INTACT) return false;
  int64_t cost = costs[SWITCHED_SYSTEM];
  // The whole pass is priced before any plan moves, so either all the lowest plans rise or none
  // does. Plans 100, 100 and 120 would go to 101, 101 and 120.
  for (int32_t i = 0; i < GRADED_SYSTEMS; ++i) cost += costs[i] + (plans[i] == v ? units[i] : 0);
  if (cost > credits) return false;
  for (int32_t i = 0; i < GRADED_SYSTEMS; ++i)
    if (plans[i] == v) {
      ++plans[i];
      costs[i] += units[i];
    }
  return true;
}

int32_t find_mount_slot(const SHIP_MOUNTS& mounts, int32_t ship_type, int32_t after, int32_t category,
                        int32_t occupied) {
  if (ship_type < 0 || ship_type >= SHIP_TYPE_COUNT) return -1;
  const int32_t count = std::clamp(ship_type_table[ship_type].m_Mounts[category], 0, MOUNT_ENTRY_COUNT);
  // With no mounts the loop does not run, which also keeps % count from dividing by 0.
  for (int32_t k = 1; k <= count; ++k) {
    // Adding count makes a negative remainder positive. After -1 the search starts at slot 0; k =
    // count comes back to `after` itself.
    const int32_t slot = ((after + k) % count + count) % count;
    const bool fitted = mounts.m_Lists[category][slot].m_Count >= 1;
    if (fitted == (occupied != 0)) return slot;
  }
  return -1;
}

int32_t stock_position(const EQUIPMENT_LIST& list, int32_t item) {
  const int32_t count = std::clamp(list.m_Count, 0, EQUIPMENT_ON_SALE_MAX);
  for (int32_t i = 0; i < count; ++i)
    if (list.m_Entry[i] == item) return i;
  return -1;
}

int32_t add_stock_item(EQUIPMENT_LIST& list, int32_t item) {
  const int32_t at = stock_position(list, item);
  if (at != -1) return at + 1;
  // A full list takes no 32nd item: it would run into the next list.
  if (list.m_Count < 0 || list.m_Count >= EQUIPMENT_ON_SALE_MAX) return 0;
  list.m_Entry[list.m_Count++] = item;
  return list.m_Count;
}

int64_t mount_sale_value(int32_t category, const MOUNT_ENTRY& entry) {
  const EQUIPMENT_ROW* row = equipment_row(category, entry.m_Kind);
  if (row == nullptr) return 0;
  // A partly used item sells in proportion: price 1000 with 30 of 100 units left gives 300.
  if (category == MOUNT_EQUIPMENT) return int64_t{row->m_Price} * entry.m_Count / row->m_Units;
  return row->m_Price;
}

bool buy_equipment(PLAYER_STATE& player, MOUNT_ENTRY& mount, int32_t category, int32_t item) {
  const EQUIPMENT_ROW* row = equipment_row(category, item);
  if (row == nullptr || row->m_Price > player.m_Credits) return false;
  player.m_Credits -= row->m_Price;
  // Replaces whatever the mount held; nothing is credited for it here.
  mount = {item, category == MOUNT_EQUIPMENT ? row->m_Units : 1};
  return true;
}

void sell_equipment(PLAYER_STATE& player, MOUNT_ENTRY& mount, EQUIPMENT_LIST& list, int32_t category) {
  // The value must be taken before the count is cleared, since category 0 is priced by its count.
  player.m_Credits = pay_credits(player.m_Credits, -mount_sale_value(category, mount));
  mount.m_Count = 0;
  if (mount.m_Kind != -1) add_stock_item(list, mount.m_Kind);
}

int32_t nearest_mount(int32_t ship_type, int32_t category, int32_t x, int32_t y) {
  if (ship_type < 0 || ship_type >= SHIP_TYPE_COUNT) return 0;
  const int32_t count = std::clamp(ship_type_table[ship_type].m_Mounts[category], 0, MOUNT_ENTRY_COUNT);
  int32_t best = 0;
  int64_t best_distance = std::numeric_limits<int64_t>::max();
  for (int32_t i = 0; i < count; ++i) {
    const MOUNT_POINT& p = mount_position_table[ship_type][category][i];
    const double dx = double(p.m_X + PICTURE_X - x), dy = double(p.m_Y + PICTURE_Y - y);
    // Rounding makes near distances equal: 9.6 and 10.4 both become 10, and the strict comparison
    // below keeps the earlier mount.
    const int64_t d = std::llround(std::sqrt(dx * dx + dy * dy));
    if (d < best_distance) best = i, best_distance = d;
  }
  return best;
}

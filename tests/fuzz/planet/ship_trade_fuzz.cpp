// The rules of the ship dealer, the repair screen and the equipment shop on
// whatever a saved game may hold: credits, system levels and mount counts
// of any value, mounts and stock lists as the load's checks let them
// through. The input is the state, then a list of steps (purchases, drags,
// switches, repair all, payments, equipment bought and sold, mount lookups),
// each checked against what the rules promise: plans between the level and
// 255 at whole units within the budget, stock lists of at most 31 items,
// mount slots of the ship's own, a ship bought intact and empty.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "game/booth/ship/ship_trade.h"

namespace {

// Reads values from the input, 0 once it is used up.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
  bool more() const { return m_At < m_Size; }
  uint8_t byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
  int32_t s32() {
    uint32_t v = 0;
    for (int32_t k = 0; k < 4; ++k) v |= uint32_t(byte()) << (8 * k);
    return int32_t(v);
  }
  // 0 to n - 1.
  int32_t below(int32_t n) { return byte() % n; }

 private:
  const uint8_t* m_Data;
  size_t m_Size;
  size_t m_At = 0;
};

constexpr int32_t ROWS[MOUNT_LIST_COUNT] = {EQUIPMENT_ROW_COUNT, MISSILE_ROW_COUNT, GUN_ROW_COUNT};
// Passes of repair all at most: 255 for each level from 0 and more for
// levels below it (a save may hold any); enough to see it cannot overrun.
constexpr int32_t REPAIR_ALL_PASSES = 4096;

// A pointer coordinate: on the screen, and some way past it.
int32_t pointer(Input& in) { return in.s32() % 2000; }

void check(bool ok) {
  if (!ok) __builtin_trap();
}

int32_t mount_count(int32_t category) {
  const int32_t type = player_state.m_ShipType;
  return type < 0 ? 0 : std::clamp(ship_type_table[type].m_Mounts[category], 0, MOUNT_ENTRY_COUNT);
}

void read_state(Input& in) {
  player_state = PLAYER_STATE{};
  player_state.m_Credits = in.s32();
  player_state.m_ShipType = in.below(SHIP_TYPE_COUNT + 1) - 1;
  for (int32_t& level : player_state.m_Systems) level = in.byte() < 224 ? in.byte() : in.s32();
  ship_mounts = SHIP_MOUNTS{};
  for (int32_t c = 0; c < MOUNT_LIST_COUNT; ++c)
    for (MOUNT_ENTRY& m : ship_mounts.m_Lists[c]) {
      m.m_Count = in.byte() < 128 ? in.byte() % 16 : in.s32();
      // The load lets a fitted mount hold -1 or a row; an empty one anything.
      m.m_Kind = m.m_Count > 0 ? in.below(ROWS[c] + 1) - 1 : in.s32();
    }
  equipment_on_sale = PEQU{};
  for (int32_t c = 0; c < MOUNT_LIST_COUNT; ++c) {
    EQUIPMENT_LIST& list = equipment_on_sale.m_Lists[c];
    list.m_Count = in.below(EQUIPMENT_ON_SALE_MAX + 1);
    for (int32_t k = 0; k < list.m_Count; ++k) list.m_Entry[k] = in.below(ROWS[c]);
  }
}

void buy(const int32_t* units, int32_t type) {
  const int64_t power = purchasing_power(units);
  const bool bought = buy_ship(units, type);
  check(bought == (power >= ship_type_table[type].m_Price));
  if (!bought) return;
  check(player_state.m_ShipType == type);
  for (int32_t level : player_state.m_Systems) check(level == SYSTEM_INTACT);
  for (const auto& list : ship_mounts.m_Lists)
    for (const MOUNT_ENTRY& m : list) check(m.m_Count <= 0);
}

void drag(Input& in, const int32_t* units) {
  const int32_t i = in.below(GRADED_SYSTEMS);
  const int32_t level = player_state.m_Systems[i];
  const int64_t budget = in.byte() < 200 ? in.s32() : int64_t{in.s32()} * 3;
  const REPAIR_PLAN p = drag_repair_plan(level, units[i], budget, pointer(in));
  check(p.m_Plan >= level && (p.m_Plan <= SYSTEM_INTACT || p.m_Plan == level));
  check(p.m_Cost == (int64_t{p.m_Plan} - level) * units[i]);
  check(p.m_Cost >= 0 && p.m_Cost <= std::max<int64_t>(budget, 0));
}

void flip_switch(Input& in, const int32_t* units) {
  const int32_t level = player_state.m_Systems[SWITCHED_SYSTEM];
  const REPAIR_PLAN now{level, 0};
  const int64_t others = in.s32();
  const REPAIR_PLAN p =
      switch_repair_plan(level, units[SWITCHED_SYSTEM], player_state.m_Credits, others, pointer(in), now);
  // Only a system that is off changes, and only to off or to whole.
  if (level != 0) check(p.m_Plan == now.m_Plan && p.m_Cost == now.m_Cost);
  else if (p.m_Plan != 0) check(p.m_Plan == SYSTEM_INTACT && player_state.m_Credits - others >= p.m_Cost);
}

void repair_all(const int32_t* units) {
  int32_t plans[SHIP_SYSTEM_COUNT];
  int64_t costs[SHIP_SYSTEM_COUNT] = {};
  std::copy(std::begin(player_state.m_Systems), std::end(player_state.m_Systems), plans);
  const int64_t credits = player_state.m_Credits;
  if (!plan_switched_system(units, plans, costs, credits)) return;
  for (int32_t pass = 0; pass < REPAIR_ALL_PASSES && repair_all_pass(units, plans, costs, credits); ++pass) {
  }
  int64_t total = 0;
  for (int32_t i = 0; i < SHIP_SYSTEM_COUNT; ++i) total += costs[i];
  for (int32_t i = 0; i < GRADED_SYSTEMS; ++i) check(plans[i] >= player_state.m_Systems[i]);
  // The plans stay within the credits; then they are paid for.
  check(total == 0 || total <= credits);
  player_state.m_Credits = pay_credits(player_state.m_Credits, total);
  for (int32_t i = 0; i < SHIP_SYSTEM_COUNT; ++i) player_state.m_Systems[i] = plans[i];
}

void shop(Input& in) {
  const int32_t c = in.below(MOUNT_LIST_COUNT);
  const int32_t count = mount_count(c);
  EQUIPMENT_LIST& list = equipment_on_sale.m_Lists[c];
  const int32_t after = in.below(count + 1) - 1;
  const int32_t occupied = in.below(2);
  const int32_t slot = find_mount_slot(ship_mounts, player_state.m_ShipType, after, c, occupied);
  check(slot >= -1 && slot < count);
  if (slot >= 0) check((ship_mounts.m_Lists[c][slot].m_Count >= 1) == (occupied != 0));
  const int32_t nearest = nearest_mount(player_state.m_ShipType, c, pointer(in), pointer(in));
  check(nearest >= 0 && nearest < std::max(count, 1));
  if (count == 0) return;
  MOUNT_ENTRY& mount = ship_mounts.m_Lists[c][in.below(count)];
  if (in.below(2) == 0) {
    const int32_t item = in.below(ROWS[c] + 2) - 1;
    const int32_t credits = player_state.m_Credits;
    if (buy_equipment(player_state, mount, c, item)) check(player_state.m_Credits <= credits && mount.m_Count >= 1);
    else check(player_state.m_Credits == credits);
  } else {
    const int32_t kind = mount.m_Kind;
    const bool listed = stock_position(list, kind) != -1;
    const int32_t before = list.m_Count;
    sell_equipment(player_state, mount, list, c);
    check(mount.m_Count == 0);
    check(list.m_Count >= before && list.m_Count <= EQUIPMENT_ON_SALE_MAX);
    if (kind != -1 && before < EQUIPMENT_ON_SALE_MAX && !listed) check(list.m_Count == before + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  read_state(in);
  for (int32_t step = 0; step < 64 && in.more(); ++step) {
    int32_t units[SHIP_SYSTEM_COUNT];
    repair_units(player_state, units);
    for (int32_t u : units) check(player_state.m_ShipType < 0 ? u == 0 : u >= 1);
    switch (in.below(6)) {
      case 0:
        buy(units, in.below(SHIP_TYPE_COUNT));
        break;
      case 1:
        drag(in, units);
        break;
      case 2:
        flip_switch(in, units);
        break;
      case 3:
        repair_all(units);
        break;
      case 4:
        player_state.m_Credits = pay_credits(player_state.m_Credits, int64_t{in.s32()} * in.below(4));
        break;
      default:
        shop(in);
        break;
    }
    (void)full_repair_cost(player_state, units);
    (void)ship_trade_value(units);
    for (const EQUIPMENT_LIST& list : equipment_on_sale.m_Lists) check(list.m_Count >= 0 && list.m_Count <= 31);
  }
  return 0;
}

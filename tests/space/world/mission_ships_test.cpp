// The move of mission ships between their records and the object table.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "game/state/missions.h"
#include "space/world/mission_ships.h"
#include "tests/space/world/world_fixture.h"

namespace {

using ves::test::WorldTest;
using RECORD_BYTES = std::array<uint8_t, MISSION_OBJECT_SIZE>;

// Slots are handed out in the order of creation: the fixed objects, then the camera, then the
// player. The first mission ship loaded therefore lands in slot 31.
constexpr int32_t CAMERA_SLOT = 29;
constexpr int32_t PLAYER_SLOT = 30;
constexpr int32_t FIRST_LOADED = 31;

// The flight as far as the mission ships: fixed objects, camera, player.
void start_flight(SPACE_WORLD* world) {
  create_fixed_objects(world);
  world->m_CameraObject = create_space_object(world, TYPE_CAMERA, -1, 2, -1, 0, 0, 0);
  world->m_PlayerObject = create_space_object(world, 19, -1, 0, -1, 0, 0, 20.0f);
  ASSERT_EQ(world->m_CameraObject, CAMERA_SLOT);
  ASSERT_EQ(world->m_PlayerObject, PLAYER_SLOT);
}

// Builds a link whose numbers depend on both seed and event, so that mixed-up events or bays show.
// Every third counter is -1: with seed 2, counters 3, 4 and 5 are -1, 6 and 7, and value 4 is 2 *
// 2 - 4 = 0.
MISSION_LINK link(int16_t slot, int16_t seed) {
  MISSION_LINK l;
  l.m_Slot = slot;
  for (int e = 0; e < MISSION_EVENT_COUNT; ++e) {
    l.m_Counter[e] = int16_t(e % 3 == 0 ? -1 : seed + e);
    l.m_Value[e] = int16_t(seed * 2 - e);
  }
  return l;
}

// A record of a mission ship that uses every field; reserved bytes hold a
// pattern of their own.
MISSION_OBJECT ship(int16_t type, int16_t n) {
  MISSION_OBJECT r;
  r.m_Type = type;
  std::snprintf(r.m_Id, sizeof r.m_Id, "Ship %d of the mission", n);
  r.m_Id[29] = 'Q';  // bytes after the NUL go back as they came
  r.m_Pilot = int16_t(60 + n);
  r.m_Role = 0;
  r.m_Formation = 1;
  r.m_Leader = CODE_NONE;
  r.m_Target = CODE_NONE;
  r.m_Reserved44[0] = uint8_t(0xA0 + n);
  r.m_Reserved44[1] = 0x44;
  r.m_Life = int16_t(100 * n);
  r.m_Reserved48[1] = uint8_t(0xB0 + n);
  // For records 0 to 5 this gives the odd numbers 53 to 63, clear of the strategies that storing
  // rewrites, so a test that wants one of those sets it itself.
  r.m_Strat = int16_t(53 + 2 * n);
  r.m_SavedStrat = 52;
  r.m_WingmanFlags = int16_t(n & 1);
  r.m_Cell[0] = 1000 * n - 30000;
  r.m_Cell[1] = -77 * n;
  r.m_Cell[2] = 20000 + n;
  r.m_ClanSide = int16_t(n % 3);
  r.m_Clan = int16_t(2 + n % 7);
  r.m_DamageFlags = int16_t(n & 6);
  r.m_Misn = link(int16_t(n % 5), n);
  for (int k = 0; k < BAY_COUNT; ++k) {
    // Bay 4 is empty, yet its name, strategy, link and pilot are filled in below. The byte
    // comparison demands that these too survive a load and store.
    r.m_BayType[k] = int16_t(k == 4 ? -1 : 90 + k + n);
    std::snprintf(r.m_BayName[k], sizeof r.m_BayName[k], "Bay %d.%d", n, k);
    r.m_BayName[k][14] = char('a' + k);
    r.m_BayStrat[k] = int16_t(60 + k);
    r.m_BayWord[k] = int16_t(-k);
    r.m_BayLink[k] = link(int16_t(k), int16_t(n + k));
    r.m_BayPilot[k] = int16_t(k + n);
  }
  for (size_t i = 0; i < sizeof r.m_Reserved518; ++i) r.m_Reserved518[i] = uint8_t(i * 7 + n);
  r.m_Nav = int16_t(10 + n);
  r.m_DestNav = int16_t(200 + n);
  return r;
}

// Type -1 alone marks a record as free. The other fields stay filled, so loading must go by the
// type, and leftovers that storing disturbs will show.
MISSION_OBJECT free_record(int16_t n) {
  MISSION_OBJECT r = ship(90, n);
  r.m_Type = -1;
  return r;
}

// Writes the record out through its field table, so the tests compare the stored layout and not
// the struct's memory with its padding.
RECORD_BYTES bytes_of(const MISSION_OBJECT& r) {
  RECORD_BYTES b;
  ves::write_record(r, mission_object_fields, b.data());
  return b;
}

// Sets the whole global table, with free records after those given, so nothing from an earlier
// test is left in it.
void set_records(const std::vector<MISSION_OBJECT>& records) {
  for (int32_t n = 0; n < MISSION_OBJECT_COUNT; ++n)
    mission_objects[n] = n < int32_t(records.size()) ? records[size_t(n)] : free_record(int16_t(n));
}

// Puts a value into the record bytes with the low byte first: 58 becomes 3A 00 and -1 becomes FF
// FF.
void put16(RECORD_BYTES& b, size_t at, int16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(uint16_t(v) >> 8);
}

// Leader and target in a record count from the record itself: 1 in record 0 means record 1, and -5
// in record 5 means record 0. Loading turns them into slots and storing turns them back. Since -1
// is the record before, a missing link needs CODE_NONE in a record, while the object table uses -1
// for it.
TEST_F(WorldTest, MissionShipsGoThroughLoadAndStoreByteForByte) {
  start_flight(world.get());
  std::vector<MISSION_OBJECT> records;
  for (int16_t n = 0; n < 6; ++n) records.push_back(ship(int16_t(90 + 2 * n), n));
  records[0].m_Leader = CODE_PLAYER;
  records[0].m_Target = 1;  // record 1
  records[0].m_Role = ROLE_ESCORT;
  records[1].m_Leader = -1;  // record 0
  records[1].m_Strat = 43;   // an approach, stored as 58
  records[2].m_Leader = 10;  // record 12 is free
  records[4].m_Target = 1;   // record 5, which will not be stored
  records[5].m_Target = -5;  // record 0
  set_records(records);
  std::vector<RECORD_BYTES> before;
  // The copy must be taken before the store, which writes over these same records.
  for (const MISSION_OBJECT& r : mission_objects) before.push_back(bytes_of(r));

  load_mission_ships(world.get());
  for (int32_t n = 0; n < 6; ++n) {
    const SPACE_OBJECT& o = object(FIRST_LOADED + n);
    EXPECT_EQ(o.m_Type, records[size_t(n)].m_Type) << n;
    EXPECT_EQ(o.m_Duration, DUR_MISSION) << n;
    EXPECT_EQ(o.m_Loc, 0) << n;
    EXPECT_EQ(o.m_Foe, -1) << n;
    EXPECT_STREQ(o.m_Id, records[size_t(n)].m_Id) << n;
    EXPECT_EQ(o.m_X, records[size_t(n)].m_Cell[0]) << n;
    // Record 1's approach strategy 43 is still 43 in the object table; it becomes 58 only on the
    // way back.
    EXPECT_EQ(o.m_Strat, records[size_t(n)].m_Strat) << n;
    EXPECT_EQ(o.m_Misn.m_Value[12], records[size_t(n)].m_Misn.m_Value[12]) << n;
    EXPECT_EQ(o.m_Bays[3].m_Link.m_Counter[2], records[size_t(n)].m_BayLink[3].m_Counter[2]) << n;
  }
  EXPECT_EQ(object(FIRST_LOADED + 6).m_Type, 0) << "free records load nothing";
  EXPECT_EQ(object(FIRST_LOADED).m_Leader, PLAYER_SLOT);
  EXPECT_EQ(object(FIRST_LOADED).m_Target, FIRST_LOADED + 1);
  EXPECT_EQ(object(FIRST_LOADED + 1).m_Leader, FIRST_LOADED);
  EXPECT_EQ(object(FIRST_LOADED + 1).m_Target, -1);
  EXPECT_EQ(object(FIRST_LOADED + 2).m_Leader, -1) << "a free record links to nothing";
  EXPECT_EQ(object(FIRST_LOADED + 4).m_Target, FIRST_LOADED + 5);
  EXPECT_EQ(object(FIRST_LOADED + 5).m_Target, FIRST_LOADED);

  // A ship without the mission duration is not stored, so its record is freed and record 4 loses
  // the target that pointed to it.
  object(FIRST_LOADED + 5).m_Duration = DUR_LOCAL;  // lives only in the bubble now
  store_mission_ships(world.get());

  // The four differences allowed: record 1's strategy at byte 50, record 2's leader at 40, record
  // 4's target at 42 and record 5's type at 0. Only the type marks record 5 as free; its other
  // bytes stay, and so do those of the records that were free before.
  std::vector<RECORD_BYTES> expected = before;
  put16(expected[1], 50, 58);
  put16(expected[2], 40, CODE_NONE);
  put16(expected[4], 42, CODE_NONE);
  put16(expected[5], 0, -1);
  for (int32_t n = 0; n < MISSION_OBJECT_COUNT; ++n) {
    const RECORD_BYTES after = bytes_of(mission_objects[n]);
    for (size_t i = 0; i < MISSION_OBJECT_SIZE; ++i)
      ASSERT_EQ(after[i], expected[size_t(n)][i]) << "record " << n << " byte " << i;
  }
}

// A value out of range refuses the whole record with a printed line, and the ships around it still
// load. Links are resolved through the records actually loaded, so one to the refused record or
// outside the table becomes -1.
TEST_F(WorldTest, DamagedMissionRecordsAreNotLoadedAndLinksToThemGoNowhere) {
  struct CASE {
    const char* what;
    void (*damage)(MISSION_OBJECT&);
    const char* line;  // printed
  };
  // The upper cases lie one past the end: type 136, pilot 113, clan 9, nav 226. Type -1 is not
  // among them because it marks a free record.
  const CASE cases[] = {
      {"type 0", [](MISSION_OBJECT& r) { r.m_Type = 0; }, "Mission ship 1 not loaded: type out of range\n"},
      {"type 136", [](MISSION_OBJECT& r) { r.m_Type = 136; }, "Mission ship 1 not loaded: type out of range\n"},
      {"type -2", [](MISSION_OBJECT& r) { r.m_Type = -2; }, "Mission ship 1 not loaded: type out of range\n"},
      {"pilot 113", [](MISSION_OBJECT& r) { r.m_Pilot = 113; }, "Mission ship 1 not loaded: pilot out of range\n"},
      {"pilot -1", [](MISSION_OBJECT& r) { r.m_Pilot = -1; }, "Mission ship 1 not loaded: pilot out of range\n"},
      {"clan 9", [](MISSION_OBJECT& r) { r.m_Clan = 9; }, "Mission ship 1 not loaded: clan out of range\n"},
      {"clan -1", [](MISSION_OBJECT& r) { r.m_Clan = -1; }, "Mission ship 1 not loaded: clan out of range\n"},
      {"nav 226", [](MISSION_OBJECT& r) { r.m_Nav = 226; }, "Mission ship 1 not loaded: nav out of range\n"},
      {"destination -1", [](MISSION_OBJECT& r) { r.m_DestNav = -1; },
       "Mission ship 1 not loaded: destination nav out of range\n"},
  };
  bool first = true;
  for (const CASE& c : cases) {
    if (!first) {
      // gtest calls SetUp and TearDown once per test, before the first case and after the last. In
      // between they are called by hand, because start_flight expects slots 29 and 30 to be the
      // next free ones.
      TearDown();  // a fresh world for each case
      SetUp();
    }
    first = false;
    start_flight(world.get());
    std::vector<MISSION_OBJECT> records = {ship(90, 0), ship(92, 1), ship(94, 2)};
    c.damage(records[1]);
    records[0].m_Leader = 1;    // the damaged record
    records[0].m_Target = -7;   // no record -7
    records[2].m_Leader = 200;  // no record 202
    records[2].m_Target = -2;   // record 0
    set_records(records);
    // Loading reports a refused record on standard output, so the capture encloses just that call.
    testing::internal::CaptureStdout();
    load_mission_ships(world.get());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.line), std::string::npos) << c.what << ": " << out;
    EXPECT_EQ(object(FIRST_LOADED).m_Type, 90) << c.what;
    EXPECT_EQ(object(FIRST_LOADED + 1).m_Type, 94) << c.what << ": the damaged record takes no slot";
    EXPECT_EQ(object(FIRST_LOADED + 2).m_Type, 0) << c.what;
    EXPECT_EQ(object(FIRST_LOADED).m_Leader, -1) << c.what;
    EXPECT_EQ(object(FIRST_LOADED).m_Target, -1) << c.what;
    EXPECT_EQ(object(FIRST_LOADED + 1).m_Leader, -1) << c.what;
    // Record 2 sits in slot 32 since record 1 took none, and its -2 still finds record 0. Adding
    // the record number to 31 would give the wrong slots here.
    EXPECT_EQ(object(FIRST_LOADED + 1).m_Target, FIRST_LOADED) << c.what;
  }
}

TEST_F(WorldTest, MissionNamesWithoutTheirNulKeepWhatFitsAndRoleMinusOneIsThePilots) {
  start_flight(world.get());
  MISSION_OBJECT r = ship(90, 0);
  // Filling the arrays to the last byte leaves them without a NUL. The load must stop at 31 and 15
  // characters and end the names itself, and the store then writes the id back with a NUL as its
  // byte 31.
  std::memset(r.m_Id, 'N', sizeof r.m_Id);
  std::memset(r.m_BayName[2], 'b', sizeof r.m_BayName[2]);
  r.m_Role = -1;
  set_records({r});
  EXPECT_EQ(load_mission_ship(world.get(), 0), FIRST_LOADED);
  EXPECT_EQ(load_mission_ship(world.get(), 1), -1) << "a free record";
  EXPECT_EQ(load_mission_ship(world.get(), 120), -1);
  const SPACE_OBJECT& o = object(FIRST_LOADED);
  EXPECT_EQ(std::string(o.m_Id), std::string(31, 'N'));
  EXPECT_EQ(std::string(o.m_Bays[2].m_Name), std::string(15, 'b'));
  EXPECT_EQ(o.m_Role, 0) << "the pilot record's role";
  store_mission_ships(world.get());
  EXPECT_EQ(std::string(mission_objects[0].m_Id, 32), std::string(31, 'N') + '\0');
}

TEST_F(WorldTest, StoringWritesMissionShipsInSlotOrderWithTheirCells) {
  start_flight(world.get());
  set_records({});
  // A local mission ship: its cell comes from its position and the bubble's
  // centre; the slot's old cell fields do not count.
  world->m_CentreX = 100;
  world->m_CentreY = 200;
  world->m_CentreZ = -300;
  // Its cell is the centre plus the position in whole cells, rounded down: 40 lies 2 cells on, so
  // 100 + 2 = 102, and -17 lies 2 cells back, so 200 - 2 = 198. 0.5 stays in the centre's cell,
  // -300.
  const int32_t local = create_space_object(world.get(), 92, -1, 4, -1, 40.0f, -17.0f, 0.5f);
  object(local).m_Duration = DUR_MISSION;
  object(local).m_X = 77777;
  object(local).m_Leader = 5;  // a fixed object: not stored
  const int32_t other = create_space_object(world.get(), 90, -1, 4, -1, 0, 0, 0);  // DUR 2
  // A parked object is given its cell directly, and the store takes that as it is without adding
  // the centre.
  const int32_t parked = create_parked_object(world.get(), 94, -1, 5, -1, 7, 8, 9);
  object(parked).m_Duration = DUR_MISSION;
  object(parked).m_Target = int16_t(local);
  // Strategies 42 to 45 are stored as 58, and 41 and 46 on either side show where the range ends.
  // Each store starts again at record 0, so the parked ship is record 1 every time.
  for (int16_t strat : {41, 42, 43, 44, 45, 46}) {
    object(parked).m_Strat = strat;
    store_mission_ships(world.get());
    EXPECT_EQ(mission_objects[1].m_Strat, strat >= 42 && strat <= 45 ? 58 : strat) << strat;
  }
  EXPECT_EQ(object(other).m_StoredIndex, 9999);
  EXPECT_EQ(mission_objects[0].m_Type, 92);
  EXPECT_EQ(mission_objects[0].m_Cell[0], 102);
  EXPECT_EQ(mission_objects[0].m_Cell[1], 198);
  EXPECT_EQ(mission_objects[0].m_Cell[2], -300);
  EXPECT_EQ(mission_objects[0].m_Leader, CODE_NONE);
  EXPECT_EQ(mission_objects[1].m_Type, 94);
  EXPECT_EQ(mission_objects[1].m_Cell[0], 7);
  EXPECT_EQ(mission_objects[1].m_Target, -1) << "record 0 from record 1";
  // The ship without the mission duration left no gap: the two stored ships fill records 0 and 1,
  // and the next one is free.
  EXPECT_EQ(mission_objects[2].m_Type, -1);
}

}  // namespace

// The object-type table and loadouts as the program is built with them.
#include "space/geo/object_types.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/common/file_bytes.h"
#include "tools/writers/game/object_type_writer.h"

namespace {

// Type 19 is the ship that the flight and scan tests create, so a change to its row reaches them
// as well. The float columns are compared exactly, which works because the literals are floats
// like the table's own values.
TEST(ObjectTypes, RowsTheGameFixes) {
  const OBJECT_TYPE& ship = object_type_table[19];
  EXPECT_EQ(ship.m_NameText, 171);
  EXPECT_EQ(ship.m_Model, 1);
  EXPECT_EQ(ship.m_Strategy, 46);
  EXPECT_EQ(ship.m_Life, 0);
  EXPECT_EQ(ship.m_fTargetable, 1);
  EXPECT_EQ(ship.m_fDamageable, 1);
  EXPECT_EQ(ship.m_RadarColour, 79);
  EXPECT_EQ(ship.m_Duration, DUR_UNIVERSE);
  EXPECT_EQ(ship.m_Ship, 1);
  EXPECT_EQ(ship.m_fWreck, 1);
  EXPECT_EQ(ship.m_MaxSpeed, 1.0f);
  EXPECT_EQ(ship.m_MaxDrift, 1.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ship.m_RateLimits[i], 2.7f);
    EXPECT_EQ(ship.m_RateAccels[i], 0.3f);
  }
  EXPECT_EQ(ship.m_SpeedAccel, 0.045f);
  EXPECT_EQ(ship.m_DriftAccel, 0.01f);
  EXPECT_EQ(ship.m_Pilot, 58);
  EXPECT_EQ(ship.m_Shield, 900);
  EXPECT_EQ(ship.m_ShieldStep, 180);
  EXPECT_EQ(ship.m_Armour, 300);
  EXPECT_EQ(ship.m_ArmourStep, 60);

  const TYPE_LOADOUT& l = type_loadout_table[19];
  // In all three lists -1 marks an unused place, while 0 is a value in use, as the first two
  // missiles show.
  const int16_t mounts[9] = {21, 17, 10, 14, -1, -1, -1, -1, -1};
  const int16_t missiles[9] = {0, 0, 2, 3, 4, -1, -1, -1, -1};
  const int16_t guns[9] = {1, 1, 1, 1, -1, -1, -1, -1, -1};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(l.m_Mounts[i], mounts[i]) << i;
    EXPECT_EQ(l.m_Missiles[i], missiles[i]) << i;
    EXPECT_EQ(l.m_Guns[i], guns[i]) << i;
  }

  const OBJECT_TYPE& camera = object_type_table[TYPE_CAMERA];
  EXPECT_EQ(camera.m_NameText, 530);
  EXPECT_EQ(camera.m_Model, 0);
  EXPECT_EQ(camera.m_Strategy, 4);
  EXPECT_EQ(camera.m_fTargetable, 0);
  EXPECT_EQ(camera.m_Duration, DUR_UNIVERSE);
}

// The tables compiled into the program are the writer's output for the demo
// source, every column of every row.
TEST(ObjectTypes, TheProgramHoldsTheTablesOfTheDemoSource) {
  const auto bytes = ves::tools::read_file(std::string(VES_SOURCE_DIR) + "/tools/demo/sources/object_types.txt");
  ASSERT_TRUE(bytes);
  std::string error;
  auto source = ves::tools::parse_object_type_source(std::string(bytes->begin(), bytes->end()), &error);
  ASSERT_TRUE(source) << error;
  // The compiled tables carry no names, so the source's are emptied before the two are compared.
  source->names = {};
  // The compiled tables are gathered back into the form the parser gives, so that both sides can
  // go through the same formatter.
  ves::tools::ObjectTypeSource compiled;
  for (int32_t t = 0; t < OBJECT_TYPE_COUNT; ++t) compiled.types[size_t(t)] = object_type_table[t];
  for (int32_t t = 0; t < TYPE_LOADOUT_COUNT; ++t) compiled.loadouts[size_t(t)] = type_loadout_table[t];
  // Copies as many rows as the program's own array has, so the source's array must be at least
  // that long.
  std::copy(std::begin(missile_descriptions), std::end(missile_descriptions), compiled.missiles.begin());
  std::copy(std::begin(gun_descriptions), std::end(gun_descriptions), compiled.guns.begin());
  std::copy(std::begin(countermeasure_descriptions), std::end(countermeasure_descriptions),
            compiled.countermeasures.begin());
  // The table ends at a row whose type is 0. Each type's list of entries is flattened into single
  // pairs of type and entry, in table order.
  for (const TYPE_EFFECTS* r = type_effects_table; r->m_Type; ++r)
    for (int32_t k = 0; k < r->m_Count; ++k) compiled.turrets.push_back({r->m_Type, r->m_pEntries[k]});
  // Comparing the formatted text leaves out the layout of the source file, and a mismatch shows
  // the rows that differ.
  EXPECT_EQ(ves::tools::format_object_type_source(compiled), ves::tools::format_object_type_source(*source));
}

}  // namespace

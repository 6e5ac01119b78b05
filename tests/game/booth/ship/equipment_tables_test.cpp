// The mount points against the ship type table: every used point lies on
// the equipment shop's ship picture and every unused one is (-1, -1).
#include "game/booth/ship/equipment_tables.h"

#include <gtest/gtest.h>

namespace {

TEST(EquipmentTables, MountPointsFollowTheMountCounts) {
  for (int32_t type = 0; type < SHIP_TYPE_COUNT; ++type)
    for (int32_t category = 0; category < MOUNT_CATEGORY_COUNT; ++category) {
      const int32_t count = ship_type_table[type].m_Mounts[category];
      ASSERT_GE(count, 1) << "type " << type << " category " << category;
      for (int32_t i = 0; i < MOUNT_POINTS_PER_CATEGORY; ++i) {
        const MOUNT_POINT p = mount_position_table[type][category][i];
        if (i >= count) {
          EXPECT_EQ(p.m_X, -1) << type << "/" << category << "/" << i;
          EXPECT_EQ(p.m_Y, -1) << type << "/" << category << "/" << i;
        } else {
          // The shop's ship picture: 242 x 236 pixels at (39, 205).
          EXPECT_GE(p.m_X + 160, 39 + 8) << type << "/" << category << "/" << i;
          EXPECT_LE(p.m_X + 160, 39 + 242 - 8) << type << "/" << category << "/" << i;
          EXPECT_GE(p.m_Y + 323, 205 + 8) << type << "/" << category << "/" << i;
          EXPECT_LE(p.m_Y + 323, 205 + 236 - 8) << type << "/" << category << "/" << i;
        }
      }
    }
}

}  // namespace

// The member of each location, and locations outside the table.
#include "game/scenes/location_sets.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs during static initialisation, so the variable is set before main starts a test; the comma
// expression then yields true.
const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

TEST(LocationSets, MembersOfTheLocations) {
  struct Case {
    int32_t location;
    const char* member;
  };
  // Locations 8 and 17 are the ends of the numbered moons: location minus 7 gives the number, 17
  // giving MOON_10.
  for (const Case& c : {Case{0, "HERMES.IFF"}, Case{7, "KARACTIK.IFF"}, Case{8, "MOON_01.IFF"}, Case{17, "MOON_10.IFF"},
                        Case{18, "KAPPA.IFF"}, Case{20, "SUPER.IFF"}, Case{24, "COMMOD.IFF"}, Case{25, "EQUIP.IFF"},
                        Case{32, "REPAIR.IFF"}, Case{33, "ARSE.IFF"}, Case{34, "VINE.IFF"}, Case{35, "KRONOS.IFF"}})
    EXPECT_STREQ(location_set_member(c.location), c.member) << c.location;
}

TEST(LocationSets, LocationOutsideTheTableEndsTheProgramNamingIt) {
  ASSERT_TRUE(g_headless);
  // EXPECT_EXIT makes the call in a child process, so the loop survives the exit.
  for (int32_t location : {-1, 36, 1000})
    EXPECT_EXIT(location_set_member(location), testing::ExitedWithCode(1),
                "Vessarion 2 - The Gloamfall.: No scene set for location " + std::to_string(location));
}

}  // namespace

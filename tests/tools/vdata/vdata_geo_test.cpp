// vdata geo, vdata geo route, vdata types, vdata sales and vdata mounts list the tables the program is
// built with; their output is stable and kept as goldens in golden/
// (VESSARION_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/writers/space/mount_points_writer.h"

namespace {

using ves::test::check_golden;

// Text and JSON forms have separate goldens, so a change to a table usually means updating both.
// The route from 17 to itself covers a journey with no distance to travel.
TEST(VdataGeo, ListingsMatchTheirGoldens) {
  struct CASE {
    const char* args;
    const char* golden;
  };
  const CASE cases[] = {
      {"geo", "geo.txt"},
      {"geo --json", "geo.json"},
      {"geo route 5 225", "route_5_225.txt"},
      {"geo route --json 5 225", "route_5_225.json"},
      {"geo route 17 17", "route_17_17.txt"},
      {"types", "types.txt"},
      {"types --json", "types.json"},
      {"sales", "sales.txt"},
      {"sales --json", "sales.json"},
      {"mounts", "mounts.txt"},
      {"mounts --json", "mounts.json"},
  };
  for (const CASE& c : cases) {
    const auto r = ves::test::run_vdata(c.args);
    EXPECT_EQ(r.code, 0) << c.args << ": " << r.out;
    // check_golden returns an empty string on a match, so comparing with "" puts its explanation
    // into the failure message.
    EXPECT_EQ(check_golden(c.golden, r.out), "") << c.args;
  }
}

// The listing doubles as source: parsing it must give back the x and z of every mount point of
// every ship class in the built table.
TEST(VdataGeo, TheMountPointListingReadsBackAsTheBuiltTable) {
  const auto r = ves::test::run_vdata("mounts");
  ASSERT_EQ(r.code, 0) << r.out;
  std::string error;
  const auto m = ves::tools::parse_mount_point_source(r.out, &error);
  ASSERT_TRUE(m) << error;
  for (int32_t c = 0; c < SHIP_CLASS_COUNT; ++c)
    for (int32_t k = 0; k < MOUNT_POINT_COUNT; ++k) {
      EXPECT_EQ((*m)[size_t(c)].m_Points[k].x, mount_points_table[c].m_Points[k].x) << c << " " << k;
      EXPECT_EQ((*m)[size_t(c)].m_Points[k].z, mount_points_table[c].m_Points[k].z) << c << " " << k;
    }
}

// Most cases sit next to a valid call: 225 is accepted as a route end above but 226 is not, and
// "sales --json" works until a stray word follows. Each must exit with 2 and print the usage.
TEST(VdataGeo, RefusesMalformedArguments) {
  for (const char* args : {"geo route 5", "geo route 5 226", "geo route -1 5", "geo route x 5", "geo nav", "types all", "sales all", "sales --json x", "mounts 3"}) {
    const auto r = ves::test::run_vdata(args);
    EXPECT_EQ(r.code, 2) << args << ": " << r.out;
    EXPECT_NE(r.out.find("usage:"), std::string::npos) << args;
  }
}

}  // namespace

// The area map over writer-made maps: the place selected first, the nearest
// known place to a click, the ring taking the selection at once, and the
// maps the pad refuses.
#include "game/pad/pad_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/core/display.h"
#include "game/pad/pad.h"
#include "game/state/game_state.h"
#include "platform/os/input_state.h"
#include "tests/game/pad/pad_fixture.h"

namespace {

using namespace pad_test;

constexpr int32_t KNOWN = 500, UNKNOWN = 501;

// A place at a point: text 1, the place id, its flag.
MAP_PLACE place(int32_t id, int32_t flag, int32_t x, int32_t y, int32_t side = 0) { return {1, id, flag, x, y, side}; }

class PadMap : public PadTest {
 protected:
  void SetUp() override {
    PadTest::SetUp();
    set_gameflow_flag(KNOWN, 1);
    set_gameflow_flag(UNKNOWN, 0);
  }
  void TearDown() override {
    set_gameflow_flag(KNOWN, 0);
    PadTest::TearDown();
  }
  // The fixture's pad with a TMAP of the maps given as their place lines.
  void write_maps(const std::vector<std::string>& maps) {
    std::string tmap = "  FORM TMAP\n    SHP1 shapes map\n";
    for (size_t k = 0; k < maps.size(); ++k) {
      tmap += "    " + std::string(k ? "PLA" + std::to_string(k) : "DAT1") + " places\n" + maps[k] + "    END\n";
      tmap += "    MAP" + std::to_string(k) + " shapes picture\n";
    }
    tmap += "  END\n";
    std::string source = fixture_source();
    source.insert(source.find("  FORM MESS"), tmap);
    m_Dir->write("pad.iff", build_pad_file(source));
  }
};

TEST_F(PadMap, TheFirstSelectionIsTheCurrentPlaceListedWithAFlag) {
  struct CASE {
    const char* what;
    std::vector<MAP_PLACE> places;
    int32_t here, selected;
  };
  const CASE cases[] = {
      {"listed", {place(1, KNOWN, 0, 0), place(2, KNOWN, 0, 0)}, 2, 1},
      {"not listed", {place(1, KNOWN, 0, 0), place(2, KNOWN, 0, 0)}, 3, 0},
      {"listed with flag 0", {place(1, KNOWN, 0, 0), place(2, 0, 0, 0)}, 2, 0},
      {"listed twice: the last", {place(2, KNOWN, 0, 0), place(1, KNOWN, 0, 0), place(2, KNOWN, 0, 0)}, 2, 2},
      // The flag's number counts, not whether it is set.
      {"listed with a clear flag", {place(1, KNOWN, 0, 0), place(2, UNKNOWN, 0, 0)}, 2, 1},
  };
  for (const CASE& c : cases)
    EXPECT_EQ(initial_map_place(c.places.data(), int32_t(c.places.size()), c.here), c.selected) << c.what;
}

TEST_F(PadMap, AClickSelectsTheNearestKnownPlace) {
  const MAP_PLACE places[] = {place(1, KNOWN, 100, 100), place(2, KNOWN, 200, 100), place(3, UNKNOWN, 160, 100)};
  struct CASE {
    int32_t x, y, nearest;
  };
  const CASE cases[] = {
      {160, 100, 1},  // 60 and 40 away: the second (the unknown third stands on the point)
      {150, 100, 0},  // equal distances: the first
      {150, 300, 0},  // |dx| + |dy| ties again
      {100, 400, 0},
      {199, 0, 1},
  };
  for (const CASE& c : cases) EXPECT_EQ(nearest_map_place(places, 3, c.x, c.y), c.nearest) << c.x << ", " << c.y;
  const MAP_PLACE unknown[] = {place(1, UNKNOWN, 100, 100)};
  EXPECT_EQ(nearest_map_place(unknown, 1, 100, 100), -1);
  // A place must lie nearer than 9999.
  const MAP_PLACE far[] = {place(1, KNOWN, 10000, 0)};
  EXPECT_EQ(nearest_map_place(far, 1, 0, 0), -1);
  EXPECT_EQ(nearest_map_place(far, 1, 2, 0), 0);
}

TEST_F(PadMap, TheRingAtOnceTakesTheFirstSelection) {
  write_maps({"      text=1 place=7 flag=500 x=100 y=100 side=0\n",
              "      text=1 place=4 flag=500 x=100 y=100 side=0\n"
              "      text=1 place=5 flag=501 x=300 y=100 side=1\n"});
  struct CASE {
    int32_t map, here, chosen;
  };
  // Map 1 opened at place 5, whose flag is clear: it stays selected.
  const CASE cases[] = {{0, 3, 7}, {1, 9, 4}, {1, 5, 5}};
  for (const CASE& c : cases) {
    hold_at(524, 330);
    EXPECT_EQ(run_pad_map(m_Pad.get(), c.map, c.here), c.chosen) << c.map << " " << c.here;
    ves::os::input::reset();
  }
}

TEST_F(PadMap, AnUnknownPlaceIsNotDrawn) {
  write_maps({"      text=1 place=1 flag=500 x=100 y=100 side=0\n"
              "      text=1 place=2 flag=501 x=300 y=200 side=0\n"});
  hold_at(524, 330);
  run_pad_map(m_Pad.get(), 0, 1);
  // TMAP shape n is a pixel of colour MAP_COLOUR + n at the place's point: the
  // known place keeps its selection marker, the unknown one has none.
  EXPECT_EQ(screen_at(160, 123), MAP_COLOUR + 3);
  EXPECT_NE(screen_at(360, 223), MAP_COLOUR + 1);
}

// Maps that would overflow the ten places, or give a place read from
// nothing, end the program naming the chunk and the map.
TEST_F(PadMap, AMapThePadCannotShowEndsTheProgram) {
  const std::string one = "      text=1 place=1 flag=500 x=1 y=1 side=0\n";
  auto record = [](int32_t text) {
    std::string out;
    for (int32_t v : {text, 1, 500, 1, 1, 0})
      for (int b = 0; b < 4; ++b) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", (uint32_t(v) >> (8 * b)) & 255);
        out += hex;
      }
    return out;
  };
  struct CASE {
    const char* what;
    std::string dat1;  // DAT1's data literal
    int32_t map;
    const char* message;
  };
  std::string eleven_records;
  for (int i = 0; i < 11; ++i) eleven_records += record(1);
  const CASE cases[] = {
      {"eleven places", eleven_records + record(-1), 0, "Pad IFF - chunk DAT1, map 0"},
      {"no place", record(-1), 0, "Pad IFF - chunk DAT1, map 0"},
      {"no end", record(1), 0, "Pad IFF - chunk DAT1, map 0"},
      {"past the last map", record(1) + record(-1), 1, "Pad IFF - chunk MAP0, map 1"},
      {"a negative map", record(1) + record(-1), -1, "Pad IFF - chunk DAT1, map -1"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    std::string source = fixture_source();
    source.insert(source.find("  FORM MESS"), "  FORM TMAP\n    SHP1 shapes map\n    DAT1 data \"" + c.dat1 +
                                                   "\"\n    MAP0 shapes picture\n  END\n");
    m_Dir->write("pad.iff", build_pad_file(source));
    EXPECT_EXIT(run_pad_map(m_Pad.get(), c.map, 1), testing::ExitedWithCode(1), c.message);
  }
  // Map 1 without its picture.
  std::string source = fixture_source();
  source.insert(source.find("  FORM MESS"), "  FORM TMAP\n    SHP1 shapes map\n    DAT1 places\n" + one +
                                                 "    END\n    MAP0 shapes picture\n    PLA1 data \"" + record(1) +
                                                 record(-1) + "\"\n  END\n");
  m_Dir->write("pad.iff", build_pad_file(source));
  EXPECT_EXIT(run_pad_map(m_Pad.get(), 1, 1), testing::ExitedWithCode(1), "Pad IFF - chunk PLA1, map 1");
}

}  // namespace

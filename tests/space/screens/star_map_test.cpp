// The star map's rules: the find box's numbers, names and codes, the items
// and their projection and the click between two markers.
#include "space/screens/star_map_items.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/flow/texts/game_texts.h"
#include "space/geo/geography.h"
#include "tests/space/flight/flight_fixture.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

// The names the find box compares: planets 0 and 1 and base 19.
class StarMap : public ves::test::FlightTest {
 protected:
  // The find box looks names up in the global game_texts, so the fixture builds a table of its
  // own. Planet n has its name at entry 425 + n and base n at 445 + n, which puts base 19 at 464,
  // inside the 480 entries.
  void SetUp() override {
    FlightTest::SetUp();
    std::vector<std::string> texts(480);
    texts[425] = "Halden";
    texts[426] = "Corvane";
    texts[445 + 19] = "Cobalt Gate";
    m_Texts = ves::tools::write_text_table(texts);
    // The global points into m_Texts without owning it, so the bytes must stay where they are
    // until TearDown clears the pointer.
    game_texts = reinterpret_cast<OFFSET_TEXT_TABLE*>(m_Texts.data());
  }
  void TearDown() override {
    game_texts = nullptr;
    FlightTest::TearDown();
  }
  ves::tools::Bytes m_Texts;
};

// COBALT_GATE_NAV is the nav point of base 19. REMEMBERED is no case's own answer, so a result of
// 60 can only mean that the old selection was kept.
constexpr int32_t CORVANE_NAV = 4, COBALT_GATE_NAV = 223, REMEMBERED = 60;

TEST_F(StarMap, TheFindBoxSelectsByNumberOrByNameAndKeepsTheSelectionOtherwise) {
  struct Case {
    const char* text;
    int32_t selection;
  };
  // The numbers run from 0 to 225, both ends included. "Co" fits planet 1 and base 19 alike, while
  // "cor" leaves only the planet and shows that case does not matter.
  const Case cases[] = {
      {"7", 7},       {"0", 0},           {"225", 225},  {"226", REMEMBERED},
      {"-5", REMEMBERED},  // no nav point before the first
      {"C", REMEMBERED},   // one letter selects nothing
      {"", REMEMBERED},      {"cor", CORVANE_NAV}, {"Cor", CORVANE_NAV},
      {"Co", COBALT_GATE_NAV},  // Corvane and Cobalt Gate: the base wins
      {"Zz", REMEMBERED},
  };
  for (const Case& c : cases) EXPECT_EQ(find_selection(world.get(), c.text, REMEMBERED), c.selection) << c.text;
}

TEST_F(StarMap, TheHiddenCodesActWhileTheBoxHoldsThemInFull) {
  struct Case {
    const char* text;
    int32_t SPACE_WORLD::*field;
    int32_t value;
  };
  const Case cases[] = {
      {"bolk bolk", &SPACE_WORLD::m_AfterburnerFuel, 2560}, {"KORVEX", &SPACE_WORLD::m_Bombs, 10},
      {"Gravy Run", &SPACE_WORLD::m_GunHeat, 0},           {"MY BUCKET", &SPACE_WORLD::m_fVulnerable, 0},
  };
  for (const Case& c : cases) {
    // 77 is none of the values that the codes set (2560, 10 and 0), so a field that reaches its
    // value was written by the code.
    world->m_AfterburnerFuel = world->m_Bombs = world->m_GunHeat = 77;
    world->m_fVulnerable = 1;
    find_selection(world.get(), "bolk bol", REMEMBERED);
    EXPECT_NE(world.get()->*c.field, c.value) << "a code's beginning does nothing: " << c.text;
    find_selection(world.get(), c.text, REMEMBERED);
    EXPECT_EQ(world.get()->*c.field, c.value) << c.text;
  }
}

TEST_F(StarMap, FixUmOnMendsTheSystemsAndRefillsShieldsAndArmour) {
  world->m_PlayerObject = 30;
  SPACE_OBJECT& p = world->m_Objects[30];
  // The type must be set first, since the refill takes its shield and armour values from the
  // type's table entry.
  p.m_Type = 101;
  for (int16_t& c : world->m_SystemCondition) c = 3;
  for (int f = 0; f < 4; ++f) p.m_Shields[f] = p.m_Armour[f] = 1;
  find_selection(world.get(), "fix um on", REMEMBERED);
  for (int16_t c : world->m_SystemCondition) EXPECT_EQ(c, 255);
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(p.m_Shields[f], object_type_table[101].m_Shield);
    EXPECT_EQ(p.m_Armour[f], object_type_table[101].m_Armour);
  }
}

// At x 110 the markers at 100 and 120 are both 10 away, and item 9 wins over item 40. At x 109 the
// distances are 9 and 11, so item 40 is nearer and the number no longer counts.
TEST_F(StarMap, AClickHalfwayBetweenTwoMarkersTakesTheLowerNumber) {
  std::vector<MAP_ITEM> items(MAP_ITEM_CAPACITY);
  for (MAP_ITEM& i : items) i.m_fVisible = 0;
  items[40].m_fVisible = items[9].m_fVisible = items[200].m_fVisible = 1;
  items[40].m_ScreenX = 100, items[40].m_ScreenY = 50;
  items[9].m_ScreenX = 120, items[9].m_ScreenY = 50;
  items[200].m_ScreenX = 400, items[200].m_ScreenY = 300;
  EXPECT_EQ(nearest_nav_item(items.data(), 110, 50), 9);
  EXPECT_EQ(nearest_nav_item(items.data(), 109, 50), 40);
  EXPECT_EQ(nearest_nav_item(items.data(), 390, 250), 200);
  // The coordinates stay as they were, so -1 shows that hidden items are passed over wherever they
  // lie.
  items[9].m_fVisible = items[40].m_fVisible = items[200].m_fVisible = 0;
  EXPECT_EQ(nearest_nav_item(items.data(), 110, 50), -1);
}

TEST_F(StarMap, TheItemsMarkPlanetsAndGatesAndProjectFromTheOpeningView) {
  std::vector<MAP_ITEM> items(MAP_ITEM_CAPACITY);
  const int32_t count = build_map_items(world.get(), items.data());
  EXPECT_EQ(count, NAV_POINT_COUNT) << "no objects outside a flight";
  EXPECT_EQ(items[5].m_Kind, MAP_PLANET);
  EXPECT_EQ(items[5].m_Number, 0);
  EXPECT_EQ(items[COBALT_GATE_NAV].m_Kind, MAP_SPECIAL_BASE);
  EXPECT_EQ(items[COBALT_GATE_NAV].m_Number, 19);
  EXPECT_EQ(items[10].m_Kind, MAP_NAV_POINT);
  KIT_MATRIX34 view;
  kit_matrix34_identity(&view);
  // Row 3 of the matrix holds the translation. Moving the map by -96000 along z gives the depth
  // that the expected x below divides by, before 288 is added and the fraction is dropped.
  view.m[3][2] = -96000.0f;
  project_map_items(items.data(), count, view);
  const GEO_CELL halden = nav_cell(5);
  EXPECT_TRUE(items[5].m_fVisible);
  EXPECT_EQ(items[5].m_ScreenX, int32_t(461.0357f * float(halden.x) / (float(halden.z) - 96000.0f) + 288.0f));
  // An item at the origin now has a depth of +10, on the other side of the eye from the opening
  // view's -96000, and must be hidden.
  view.m[3][2] = 10.0f;  // behind every nav point near the origin
  items[0].m_Position[0] = items[0].m_Position[1] = items[0].m_Position[2] = 0.0f;
  project_map_items(items.data(), 1, view);
  EXPECT_FALSE(items[0].m_fVisible);
}

}  // namespace

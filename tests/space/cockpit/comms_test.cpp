// The comms panel on a flight of the demo data: the lines of a table of
// worlds, the list and talker on slide 0, the C key and the answer keys.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "game/flow/texts/game_texts.h"
#include "space/cockpit/comms.h"
#include "space/controls/flight_keys.h"
#include "tests/space/cockpit/cockpit_fixture.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

// The slot the tests put their talking or targeted ship in; slots counted up from it take the
// others, so SHIP + 20 and above stay clear of the escorts.
constexpr int32_t SHIP = 60;
constexpr int16_t FIGHTER = 19;
// Index of number key 1 in the key state arrays. The other number keys follow it, so key k sits at
// KEY_1 + k - 1: key 3 is index 4.
constexpr int32_t KEY_1 = 2;

// Gives each test a text table of its own and a world with nothing to call, so that a line in the
// list can come only from what the test itself adds.
class CommsTest : public ves::test::CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    // Numbers without a text here stay empty strings, but they still need an entry: the table is
    // read by number, and the tests go up to 594.
    std::vector<std::string> texts(620);
    texts[56] = "WINGMAN", texts[57] = "HOLD", texts[58] = "ESCORT", texts[60] = "Control", texts[74] = "Target";
    texts[168] = "far", texts[590] = "Base", texts[593] = "Call", texts[594] = "No one";
    m_Texts = ves::tools::write_text_table(texts);
    // game_texts points straight into the bytes of m_Texts and does not own them. The vector must
    // therefore stay alive and unchanged while a test runs, and TearDown clears the pointer before
    // the fixture goes.
    game_texts = reinterpret_cast<OFFSET_TEXT_TABLE*>(m_Texts.data());
    // -1 stands for no planet and no base. The tests that want one set its index and its distance
    // together.
    world->m_NearestPlanet = world->m_NearestBase = -1;
    world->m_ArrivalMode = 0;
    flight_key_state = FLIGHT_KEY_STATE{};
    clear_keys();
  }
  void TearDown() override {
    clear_keys();
    game_texts = nullptr;
    CockpitTest::TearDown();
  }
  // A kind of -1 marks an unused entry of the fixed line array, so the result holds just the lines
  // in use, in their order on the panel.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const COMMS_LINE& l : world->m_CommsLines)
      if (l.m_Kind != -1) out.push_back(l.m_Text);
    return out;
  }
  // Puts an identified fighter 100 ahead of the origin. With local false the ship counts as
  // outside the bubble, which drops an escort from the list and marks the hold as far.
  SPACE_OBJECT& ship(int32_t slot, const char* id, bool local = true) {
    SPACE_OBJECT& o = place(slot, FIGHTER, 0.0f, 0.0f, -100.0f);
    o.m_Loc = local;
    o.m_fIdentified = 1;
    std::snprintf(o.m_Id, sizeof o.m_Id, "%s", id);
    return o;
  }
  // Any ink in the box of the frame buffer.
  bool ink(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    // Both corners belong to the box, hence <= in both loops.
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x)
        if (pixel(x, y)) return true;
    return false;
  }
  // Feeds one key press through the real handler. The state is cleared before, so that no other
  // key is down, and after, so that the next call is a new press and not a held key.
  void press_number(int32_t k) {
    clear_keys();
    key_state.m_Current[KEY_1 + k - 1] = 1;
    key_state.m_Pressed[KEY_1 + k - 1] = 1;
    handle_number_keys(world.get());
    clear_keys();
  }

  ves::tools::Bytes m_Texts;
};

// Makes a std::string of the game text, so that the expected lines can be joined with +.
std::string text(int32_t n) { return game_text(n); }

// Each case adds its objects to an empty world and compares both the returned count and the texts.
// The distances sit close to the limits: a planet at 15 is listed, one at 16 is not.
TEST_F(CommsTest, TheLinesOfEachWorld) {
  struct CASE {
    const char* what;
    std::function<void()> set_up;
    std::vector<std::string> lines;
  };
  const CASE cases[] = {
      {"nothing in reach", [] {}, {}},
      {"planet and base",
       [this] {
         world->m_NearestPlanet = 0, world->m_PlanetDistance = 15.0f;
         world->m_NearestBase = 1, world->m_BaseDistance = 249.0f;  // a type-14 landing
       },
       {"1. " + text(60), "2. " + text(590)}},
      {"arriving: no traffic control",
       [this] {
         world->m_NearestPlanet = 0, world->m_PlanetDistance = 15.0f;
         world->m_ArrivalMode = 1;
       },
       {}},
      {"a base of another type, and a planet too far",
       [this] {
         world->m_NearestBase = 0, world->m_BaseDistance = 10.0f;  // type 10
         world->m_NearestPlanet = 0, world->m_PlanetDistance = 16.0f;
       },
       {}},
      {"an escort outside the bubble, the hold outside it",
       [this] {
         ship(SHIP, "FAR-1", false);
         ship(SHIP + 1, "HOLD", false);
         world->m_Escorts[0] = SHIP;
         world->m_HoldObject = SHIP + 1;
       },
       {"1. " + text(57) + " (" + text(168) + ")"}},
      {"the own escort targeted",
       [this] {
         // The escort stands at index 3 but its line is number 1, as the numbers count lines.
         // Being the target as well gives it no second line.
         world->m_Escorts[3] = SHIP;
         ship(SHIP, "ESC-7");
         player().m_Target = SHIP;
       },
       {"1. " + text(58) + " - ESC-7"}},
      {"an unidentified stranger targeted",
       [this] {
         ship(SHIP, "X").m_fIdentified = 0;
         player().m_Target = SHIP;
       },
       {"1. " + text(74) + ": ????"}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once, so the old state is taken down before it is built
    // again. The framework's own TearDown then ends the last case.
    TearDown();
    SetUp();
    c.set_up();
    EXPECT_EQ(build_comms_lines(world.get()), int32_t(c.lines.size()));
    EXPECT_EQ(lines(), c.lines);
  }
}

// Planet, base, wingman, hold, the escorts and the target compete for eight lines. The order of
// the kinds decides who is left out.
TEST_F(CommsTest, FifteenCandidatesKeepEightLinesCutTo39Characters) {
  const char* long_id = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 31 characters, the most an ID holds
  world->m_NearestPlanet = 0, world->m_PlanetDistance = 1.0f;
  world->m_NearestBase = 1, world->m_BaseDistance = 1.0f;
  world->m_WingmanObject = SHIP + 20;
  ship(SHIP + 20, "WING");
  world->m_HoldObject = SHIP + 21;
  ship(SHIP + 21, "HOLD");
  for (int32_t e = 0; e < ESCORT_COUNT; ++e) {
    world->m_Escorts[e] = SHIP + e;
    ship(SHIP + e, long_id);
  }
  // The target gets a slot beyond those of the escorts, so it is a candidate of its own and not an
  // escort already listed.
  ship(SHIP + 22, "TARGET");
  player().m_Target = SHIP + 22;
  EXPECT_EQ(build_comms_lines(world.get()), COMMS_LINE_COUNT);
  const std::vector<std::string> l = lines();
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[4], ("5. " + text(58) + " - " + long_id).substr(0, 39));
  EXPECT_EQ(l[7].rfind("8. ", 0), 0u);
  // The target is the last candidate, and the escorts have used up the lines before its turn
  // comes.
  for (const COMMS_LINE& line : world->m_CommsLines) EXPECT_EQ(line.m_Kind == COMMS_TARGET, false);
}

TEST_F(CommsTest, TheListDrawsItsLinesOrTheNoOneText) {
  open_comms_panel(world.get());
  // Sets the slide fully open by hand, as no frames run here to move it.
  world->m_Slides[SLIDE_COMMS].m_Step = SLIDE_OPEN;
  std::memset(FRAME_BUFFER, 0, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
  draw_comms_content(world.get());
  EXPECT_TRUE(ink(10, 46, 100, 60));  // text 594 at (54, 50)
  EXPECT_FALSE(ink(10, 26, 100, 40));
  world->m_NearestPlanet = 0, world->m_PlanetDistance = 1.0f;
  // The buffer is wiped between the two drawings; otherwise ink of the first one could satisfy the
  // second check.
  std::memset(FRAME_BUFFER, 0, size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
  draw_comms_content(world.get());
  EXPECT_TRUE(ink(10, 26, 100, 40));  // the title
  EXPECT_TRUE(ink(10, 48, 100, 58));  // "1. " and the planet
}

// open_comms_panel stands for the C key. What it does depends on the state: from a talking ship it
// goes back to the list, and from the list it starts closing the slide.
TEST_F(CommsTest, CWhileAShipTalksReturnsToTheListAndAgainCloses) {
  ship(SHIP, "TALKER").m_Role = 1;
  show_comms_talker(world.get(), SHIP);
  COCKPIT_SLIDE& s = world->m_Slides[SLIDE_COMMS];
  EXPECT_EQ(s.m_Active, 1);
  EXPECT_EQ(s.m_Step, 440);
  EXPECT_EQ(world->m_CommsState, COMMS_TALKING);
  open_comms_panel(world.get());
  EXPECT_EQ(s.m_Step, 8);
  EXPECT_EQ(world->m_CommsState, COMMS_LISTING);
  open_comms_panel(world.get());
  EXPECT_EQ(s.m_Step, SLIDE_CLOSING);
}

TEST_F(CommsTest, ATalkingShipDoesNotInterruptTheListOrAChosenLine) {
  ship(SHIP, "TALKER").m_Role = 1;
  for (int16_t state : {COMMS_LISTING, COMMS_CHOSEN}) {
    open_comms_panel(world.get());
    world->m_CommsState = state;
    // 20 is neither the step a talker sets (440) nor the one the list opens with (8), so finding
    // it unchanged shows that the slide was left alone.
    world->m_Slides[SLIDE_COMMS].m_Step = 20;
    show_comms_talker(world.get(), SHIP);
    EXPECT_EQ(world->m_CommsState, state);
    EXPECT_EQ(world->m_Slides[SLIDE_COMMS].m_Step, 20);
    // Without this the next pass would find the panel still open, and open_comms_panel could close
    // it instead of opening it.
    world->m_Slides[SLIDE_COMMS].m_Active = 0;
  }
  // Once the slide is gone the ship is shown.
  show_comms_talker(world.get(), SHIP);
  EXPECT_EQ(world->m_TalkingObject, SHIP);
  EXPECT_EQ(world->m_CommsState, COMMS_TALKING);
}

TEST_F(CommsTest, KeysBeyondTheAnswersShownLeaveTheLineChosen) {
  // The escort's table shows two answers; key 3 would read the first
  // row of the next kind's table.
  world->m_Escorts[0] = SHIP;
  SPACE_OBJECT& escort = ship(SHIP, "ESC");
  // -1 means no order yet, so any order that slips through shows up.
  escort.m_Signal = -1;
  open_comms_panel(world.get());
  world->m_Slides[SLIDE_COMMS].m_Step = SLIDE_OPEN;
  // The escort is the only line, so key 1 chooses it. From here on the number keys mean answers
  // and no longer lines.
  press_number(1);
  ASSERT_EQ(world->m_CommsState, COMMS_CHOSEN);
  ASSERT_EQ(world->m_ReplyKind, COMMS_ESCORT);
  for (int32_t k : {3, 4, 5}) {
    press_number(k);
    EXPECT_EQ(world->m_CommsState, COMMS_CHOSEN) << k;
    EXPECT_EQ(escort.m_Signal, -1) << k;
    EXPECT_EQ(world->m_ReplyValue, -1) << k;
  }
  // A key within the two answers is carried out: the escort gets signal 3 for a time of 50, and
  // the panel starts to close.
  press_number(2);
  EXPECT_EQ(world->m_CommsState, COMMS_ANSWERED);
  EXPECT_EQ(escort.m_Signal, 3);
  EXPECT_EQ(escort.m_SignalTime, 50);
  EXPECT_EQ(world->m_Slides[SLIDE_COMMS].m_Step, SLIDE_CLOSING);
}

// A row is found by kind and key in tables joined end to end, so a key beyond a kind's own answers
// lands in the rows of another kind. The counts checked at the end are what the key handler needs
// to stay inside.
TEST_F(CommsTest, TheAnswerTablesLieBackToBack) {
  struct CASE {
    int32_t kind, key;
    COMMS_REPLY row;
  };
  const CASE cases[] = {{1, 1, {597, 0, 2}},  {1, 3, {599, -1, 7}},  {2, 3, {601, -1, 4}},
                        {3, 2, {600, -1, 3}}, {5, 4, {605, 1, -1}}, {4, 1, {0, -1, -1}}};
  for (const CASE& c : cases) {
    const COMMS_REPLY r = comms_reply_row(c.kind, c.key);
    EXPECT_EQ(r.m_Text, c.row.m_Text) << c.kind << " " << c.key;
    EXPECT_EQ(r.m_Value, c.row.m_Value);
    EXPECT_EQ(r.m_Order, c.row.m_Order);
  }
  EXPECT_EQ(comms_answer_count(COMMS_ESCORT), 2);
  EXPECT_EQ(comms_answer_count(COMMS_ROLE_5), 4);
  EXPECT_EQ(comms_answer_count(COMMS_PLANET), 1);
  EXPECT_EQ(comms_answer_count(COMMS_TARGET), 0);
}

}  // namespace

// The take-off over a table of cases, with doubles of the flight and the
// message boxes: no ship, the hold's questions and rent at and away from
// the stops, the cargo sold for the rent, a take-off from location 18 and
// a death in flight.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/display.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/settings.h"
#include "engine/data/iff_packed.h"
#include "engine/memory/memory.h"
#include "engine/sound/sound.h"
#include "game/booth/ship_types.h"
#include "game/flow/game_thread.h"
#include "game/flow/planet_screen.h"
#include "game/flow/take_off.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"
#include "movie/movie_front_end.h"
#include "space/world/space_world.h"

namespace {

// What the doubles saw and answer.
std::vector<int32_t> boxes;
// The one answer message_double gives to every box of a take-off. At box 2 a 1 keeps the empty
// hold and a 0 gives it back; at box 3 a 1 stays on the ground and a 0 sells the cargo.
int32_t box_answer = 0;
int32_t flights = 0;
bool dies = false;
// A negative value makes the flight double leave the player's location as it was.
int32_t lands_at = -1;

int32_t message_double(PAD*, int32_t n, int32_t) {
  boxes.push_back(n);
  return box_answer;
}

// Reports a flight's outcome through the globals alone: restart_flag for a death, the player's
// location for a landing.
void flight_double(SPACE_WORLD*) {
  ++flights;
  if (dies) restart_flag = 1;
  if (lands_at >= 0) player_state.m_Location = lands_at;
}

// Take-offs run against real game state, with only the flight and the message boxes replaced.
// SetUp also serves as the reset between the cases of a table, so whatever a take-off changes and
// a test looks at has to be set there or be compared by difference.
class TakeOff : public testing::Test {
 protected:
  void SetUp() override {
    setenv("VESSARION_HEADLESS", "1", 1);
    ASSERT_EQ(start_display(), 0);
    ASSERT_EQ(mem_init(), 1);
    screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    game_settings = GAME_SETTINGS{};
    game_settings.install_path = game_settings.cd_path = std::string(VES_DEMO_DIR) + "/install";
    player_state = PLAYER_STATE{};
    player_state.m_ShipType = 0;
    player_state.m_Credits = 1000;
    restart_flag = scene_reload_flag = skip_intro_flag = redraw_request_flag = 0;
    // Price 10 and quantity 100 for every commodity, so an expected sale can be worked out without
    // the game's own market.
    for (MARKET_ROW& r : market_rows) r = MARKET_ROW{0, 10, 100};
    boxes.clear();
    box_answer = 0;
    flights = 0;
    dies = false;
    lands_at = -1;
    movies.clear();
    // The observer holds this fixture's address, so TearDown has to remove it before the fixture
    // is destroyed.
    set_play_movie_observer([this](const char* name, int32_t, int32_t) { movies.push_back(name); });
    set_take_off_doubles(flight_double, message_double);
    ves::clear_placeholder_calls();
  }
  void TearDown() override {
    set_take_off_doubles(nullptr, nullptr);
    set_play_movie_observer(nullptr);
    free_background_block();
    audio_close();
    free_inflate();
    mem_shutdown();
    stop_display();
  }

  // Each listed commodity fills one used entry with quantity 5, while -1 makes a used entry
  // without goods and quantity 0. So {-1} is one used entry and {} none, and the tests treat both
  // as an empty hold.
  void hold(int32_t type, std::vector<int32_t> commodities) {
    player_state.m_HoldType = type;
    player_state.m_CargoSlotsUsed = int32_t(commodities.size());
    player_state.m_CargoCapacity = 10;
    for (size_t i = 0; i < commodities.size(); ++i) {
      player_state.m_CargoCommodity[i] = commodities[i];
      player_state.m_CargoQuantity[i] = commodities[i] < 0 ? 0 : 5;
    }
  }
  bool called(const std::string& call) const {
    for (const std::string& c : ves::placeholder_calls())
      if (c == call) return true;
    return false;
  }
  // Hold types follow the ship types in the same table, so hold type 1 is priced at index
  // SHIP_TYPE_COUNT + 1.
  int32_t rent(int32_t type) const { return ship_type_table[SHIP_TYPE_COUNT + type].m_Price; }

  std::vector<std::string> movies;
};

TEST_F(TakeOff, WithoutAShipBoxOneAndTheSceneComesBackWithoutItsIntro) {
  player_state.m_ShipType = NO_SHIP;
  EXPECT_EQ(take_off(), 0);
  EXPECT_EQ(boxes, std::vector<int32_t>{1});
  EXPECT_EQ(flights, 0);
  EXPECT_EQ(player_state.m_Credits, 1000);
  EXPECT_EQ(scene_reload_flag, 1);
  EXPECT_EQ(skip_intro_flag, 1);
  EXPECT_EQ(redraw_request_flag, 0);
}

// One row is the state before a take-off and what must be true after it. The answer matters only
// where boxes is not empty.
struct HoldCase {
  const char* what;
  int32_t location;
  std::vector<int32_t> cargo;
  int32_t credits;
  int32_t answer;
  std::vector<int32_t> boxes;
  bool kept;      // the hold is still rented afterwards
  bool charged;   // the rent was paid
  bool flew;
};

TEST_F(TakeOff, TheHoldIsQuestionedAndChargedAwayFromTheStops) {
  // An empty hold raises box 2 at locations 0 and 33 but passes without question or rent at 18, 26
  // and 32. Box 3 appears only when the credits do not cover the rent, which the cases with 0
  // credits force.
  const HoldCase cases[] = {
      {"empty, kept", 0, {-1}, 1000, 1, {2}, true, true, true},
      {"empty, given back", 0, {-1}, 1000, 0, {2}, false, false, true},
      {"empty at an equipment stop", 26, {-1}, 1000, 0, {}, true, false, true},
      {"empty at a repair stop", 32, {-1}, 1000, 0, {}, true, false, true},
      {"empty at location 18", 18, {}, 1000, 0, {}, true, false, true},
      {"full, rent paid", 0, {3}, 1000, 0, {}, true, true, true},
      {"rent too high, stay", 0, {3}, 0, 1, {3}, true, false, false},
      {"rent too high, cargo sold", 0, {3}, 0, 0, {3}, false, false, true},
      {"empty past the stops", 33, {-1}, 1000, 1, {2}, true, true, true},
  };
  for (const HoldCase& c : cases) {
    // The first case uses the state gtest has already set up. Later ones tear it down before
    // building it again, so display and heaps stay paired and gtest's own TearDown closes the last
    // round.
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    player_state.m_Location = c.location;
    player_state.m_Credits = c.credits;
    hold(1, c.cargo);
    box_answer = c.answer;
    EXPECT_EQ(take_off(), 0);
    EXPECT_EQ(boxes, c.boxes) << c.what;
    EXPECT_EQ(player_state.m_HoldType != -1, c.kept) << c.what;
    EXPECT_EQ(flights, c.flew ? 1 : 0) << c.what;
    int32_t credits = c.credits - (c.charged ? rent(1) : 0);
    // Only a hold that was given up with goods in it earns money: 0 credits plus 5 units at 10
    // gives 50, with no rent taken off. The empty hold given back has -1 in its first entry and
    // adds nothing.
    if (!c.kept && !c.cargo.empty() && c.cargo[0] >= 0) credits += 5 * 10;  // sold at the market's price
    EXPECT_EQ(player_state.m_Credits, credits) << c.what;
    if (!c.kept) {
      EXPECT_EQ(player_state.m_CargoSlotsUsed, 0) << c.what;
      EXPECT_EQ(player_state.m_CargoCommodity[0], -1) << c.what;
    }
    if (c.flew) {
      // The credits also have a copy in the gamevars, which must match again once rent or a sale
      // has changed them.
      EXPECT_EQ(gamevars[GAMEVAR_CREDITS], player_state.m_Credits) << c.what;
      EXPECT_EQ(redraw_request_flag, 1) << c.what;
    } else {
      EXPECT_EQ(skip_intro_flag, 1) << c.what;
    }
  }
}

TEST_F(TakeOff, CargoSoldForTheRentGoesToTheMarketAndAnEntryWithoutGoodsSellsNothing) {
  // Without credits the rent cannot be paid, and box_answer is still 0 from SetUp, so box 3 is
  // answered with the sale.
  player_state.m_Credits = 0;
  hold(2, {4, -1, 6});
  player_state.m_CargoQuantity[1] = 3;  // a used entry without goods: the market at -1 was read
  player_state.m_CargoQuantity[2] = 7;
  market_rows[4] = MARKET_ROW{0, 20, 1};
  market_rows[6] = MARKET_ROW{0, 3, 2};
  take_off();
  EXPECT_EQ(boxes, std::vector<int32_t>{3});
  // The sale brings 100 + 21 = 121 credits. The entry at -1 adds nothing although its quantity is
  // 3.
  EXPECT_EQ(player_state.m_Credits, 5 * 20 + 7 * 3);
  // The units sold are added to the market's stock: 1 + 5 = 6 here and 2 + 7 = 9 for commodity 6.
  EXPECT_EQ(market_rows[4].m_Quantity, 6);
  EXPECT_EQ(market_rows[6].m_Quantity, 9);
}

TEST_F(TakeOff, ALandingRecordsTheDepartureAndPlaysThePlanetsMovieThenUpdates) {
  game_settings.m_VidTrans = 1;
  player_state.m_Location = 0;
  lands_at = 2;
  // Starts at -1 because the departure is from location 0, which a cleared variable could not be
  // told from.
  departure_location = -1;
  // SetUp does not reset this counter, so the tests compare it with its value before the take-off.
  const int32_t landings = LAND;
  take_off();
  EXPECT_EQ(flights, 1);
  // The flight has already overwritten the player's location with 2, so the departure has to be
  // the value from before it.
  EXPECT_EQ(departure_location, 0);
  EXPECT_EQ(movies, std::vector<std::string>{"movies\\anhur_l.tgv"});
  EXPECT_EQ(LAND, landings + 1);  // the arrival update
  EXPECT_EQ(scene_reload_flag, 1);
  // After a landing the scene's intro is left to run, unlike after a refused take-off, which sets
  // this flag.
  EXPECT_EQ(skip_intro_flag, 0);
}

TEST_F(TakeOff, FromLocation18NothingIsRecordedPlayedOrUpdated) {
  game_settings.m_VidTrans = 1;
  player_state.m_Location = 18;
  departure_location = -1;
  const int32_t landings = LAND;
  // lands_at is still -1, so the flight ends at location 18 as well.
  take_off();
  EXPECT_EQ(flights, 1);
  EXPECT_EQ(departure_location, -1);
  EXPECT_TRUE(movies.empty());
  EXPECT_EQ(LAND, landings);
}

TEST_F(TakeOff, ADeathPlaysNoMovieButTheUniverseIsUpdated) {
  game_settings.m_VidTrans = 1;
  player_state.m_Location = 1;
  // The double raises restart_flag during the flight. That alone suppresses the movie, while the
  // update counter still goes up by one.
  dies = true;
  const int32_t landings = LAND;
  take_off();
  EXPECT_TRUE(movies.empty());
  EXPECT_EQ(LAND, landings + 1);
}

}  // namespace

// The booths as a player meets them in a new game: the hall's door in the
// plaza opens the terminal (the logo, the opening, the menu with its hover,
// the commodity exchange's panel sliding in, the hold taken, goods bought
// and sold at the start's prices, the hold returned, back to the menu with
// the marker on the exchange, leaving the booth, the closing) and the plaza
// comes back; the ship page takes no click on Repairs without a ship; the
// cargo dock's crates open the exchange directly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/data/byte_order.h"
#include "run_support.h"
#include "tools/common/file_bytes.h"

namespace {

using namespace e2e;

// The scene starts with the pointer at (320, 240); the booth warps it to
// (320, 300) and the scene, reloaded after a visit, to (320, 200).
const char* const TO_DOOR = "mouse move 150 80";         // (470, 320): the hall's door
const char* const TO_CRATES = "mouse move -160 160";     // (160, 400): the cargo dock
const char* const BACK_TO_CENTRE = "mouse move 0 40";    // (320, 200) to (320, 240)
const char* const TO_EXCHANGE_ENTRY = "mouse move -120 -180";   // (200, 120)
const char* const LEAVE_TO_LEAVE_ENTRY = "mouse move 230 -60";  // (90, 460) to (320, 400): the menu's leave entry
const char* const TO_LEAVE_ENTRY = "mouse move 0 100";          // (320, 400)
const char* const TO_LEAVE = "mouse move -230 160";             // (90, 460)

Result play(Install& install, const Script& script, const std::string& audio_out = "") {
  std::map<std::string, std::string> env = {{"VESSARION_SEED", "1"}};
  if (!audio_out.empty()) env["VESSARION_AUDIO_OUT"] = audio_out;
  return run_program(Launch{install.dir(), script.text(), env, {}});
}

// The loudness of the high notes in a 16-bit stereo WAV file at 44100 Hz
// between two times in ms: the root mean square of the differences between
// successive samples, which the booth's low ambient hum hardly reaches and
// its short interface sounds (1-2 kHz) fill.
double high_notes(const fs::path& wav, int from_ms, int to_ms) {
  const auto bytes = ves::tools::read_file(wav.string());
  if (!bytes) return -1;
  constexpr size_t HEADER = 44;
  const size_t frames = (bytes->size() - HEADER) / 4;
  const size_t a = size_t(from_ms) * 441 / 10, b = std::min(frames, size_t(to_ms) * 441 / 10);
  if (a + 1 >= b) return -1;
  double sum = 0;
  for (size_t i = a + 1; i < b; ++i)
    for (size_t ch = 0; ch < 2; ++ch) {
      const double d = ves::read_le16s(&(*bytes)[HEADER + 4 * i + 2 * ch]) -
                       ves::read_le16s(&(*bytes)[HEADER + 4 * (i - 1) + 2 * ch]);
      sum += d * d;
    }
  return std::sqrt(sum / double(2 * (b - a - 1)));
}

void expect_clean_run(const Result& r) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find("placeholder: booth_"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
}

void expect_goldens(const Result& r, const std::string& prefix, std::initializer_list<const char*> shots) {
  for (const char* shot : shots)
    EXPECT_EQ(check_golden_picture(prefix + shot + ".png", r.shots / (std::string(shot) + ".png")), "") << shot;
}

TEST(Booth, TheHallsDoorOpensTheMenuAndTheExchangeWhereThePlayerTrades) {
  Install install;
  Script s;
  s.click(1000, TO_DOOR)
      .at(1950, "shot logo")
      .at(3150, "shot typed")
      .at(3550, "shot tiles")
      .at(4450, "shot menu")
      .at(4550, TO_EXCHANGE_ENTRY)
      .at(4750, "shot hover")
      .at(4850, "mouse down 0")
      .at(4900, "mouse up 0")
      .at(6350, "shot exchange")
      // The hold taken (its click swallowed for 30 blanks): 5 slots, 250 units.
      .click(6450, "mouse move 30 340")  // (230, 460): "Hold"
      .at(7300, "shot hold_taken")
      .click(7400, "mouse move -130 -95")  // (100, 365): the second good
      // One unit bought by a click, then more by holding the button.
      .click(7650, "mouse move 300 -75")  // (400, 290): "Buy"
      .at(8000, "shot bought_click")
      .at(8100, "mouse down 0")
      .at(9600, "mouse up 0")
      .at(9800, "shot bought_held")
      .click(9900, "mouse move 90 0")  // (490, 290): "Sell"
      .at(10300, "shot sold")
      // Returning the hold sells the rest at today's price.
      .click(10400, "mouse move -260 170")  // (230, 460): "Hold"
      .at(11300, "shot hold_returned")
      .click(11400, "mouse move -140 0")  // (90, 460): "Leave"
      .at(12040, "shot menu_marked")      // page 12 appearing, the marker on the exchange
      .click(13500, LEAVE_TO_LEAVE_ENTRY)
      .at(14240, "shot closing")  // the logo folding away
      .at(18000, BACK_TO_CENTRE)
      .at(18500, "shot scene")
      .at(18600, "close");
  TempDir sound("sound");
  const fs::path wav = sound.path() / "out.wav";
  const Result r = play(install, s, wav.string());
  expect_clean_run(r);
  // The menu hums; the pointer reaching the exchange's entry at 4550 plays
  // the hover sound, the click at 4850 the click sound.
  const double hum = high_notes(wav, 4300, 4540), hover = high_notes(wav, 4560, 4700),
               click = high_notes(wav, 4860, 5000);
  EXPECT_GT(hum, 0);
  EXPECT_GT(hover, 2 * hum);
  EXPECT_GT(click, 2 * hum);
  EXPECT_LT(high_notes(wav, 4700, 4840), 1.5 * hum);  // between the two, the hum alone
  expect_goldens(r, "booth_",
                 {"logo", "typed", "tiles", "menu", "hover", "exchange", "hold_taken", "bought_click", "bought_held",
                  "sold", "hold_returned", "menu_marked", "closing"});
  EXPECT_EQ(check_first_scene_reloaded(r.shots / "scene.png"), "");
}

TEST(Booth, WithoutAShipTheShipPagesRepairsLightsUpButTakesNoClick) {
  Install install;
  Script s;
  s.click(1000, TO_DOOR)
      .click(4550, "mouse move -256 -60")  // (64, 240): "Ships"
      .at(5600, "shot ships")
      .at(5700, "mouse move 396 -90")  // (460, 150): "Repairs"
      .at(6000, "mouse down 0")
      .at(6050, "mouse up 0")
      .at(6300, "shot repairs_ignored")
      .click(6400, "mouse move -352 90")  // (108, 240): "Back"
      .at(7400, "shot back")
      .click(7500, "mouse move 212 160")  // (320, 400): "Leave"
      .at(12000, "close");
  const Result r = play(install, s);
  expect_clean_run(r);
  EXPECT_EQ(r.out.find("placeholder: repair_screen"), std::string::npos) << r.out;
  // The ship page with Repairs lit under the pointer after the click; back
  // on the main page.
  expect_goldens(r, "booth_", {"ships", "repairs_ignored", "back"});
}

TEST(Booth, WithoutAnimatedTransitionsTheLogoFadesInAndTheMenuFollows) {
  Install install;
  const fs::path settings = install.dir() / "GLOM.FIX";
  const auto bytes = ves::tools::read_file(settings.string());
  ASSERT_TRUE(bytes);
  std::string text(bytes->begin(), bytes->end());
  const size_t at = text.find("anim trans 1");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 12, "anim trans 0");
  ASSERT_TRUE(ves::tools::write_file(settings.string(), text));
  Script s;
  s.click(1000, TO_DOOR)
      .at(1800, "shot logo")
      .at(2600, "shot menu")
      .click(2700, TO_LEAVE_ENTRY)
      .at(6000, BACK_TO_CENTRE)
      .at(6500, "shot scene")
      .at(6600, "close");
  const Result r = play(install, s);
  expect_clean_run(r);
  EXPECT_EQ(check_golden_picture("booth_logo_still.png", r.shots / "logo.png"), "");
  EXPECT_EQ(check_golden_picture("booth_menu_plain.png", r.shots / "menu.png"), "");
  EXPECT_EQ(check_first_scene_reloaded(r.shots / "scene.png"), "");
}

TEST(Booth, TheCargoDockOpensTheExchangeWithFades) {
  Install install;
  Script s;
  s.click(1000, TO_CRATES)
      .at(4500, "shot fading_in")
      .at(5250, "shot panel")
      .click(5350, TO_LEAVE)
      .at(5800, "shot fading_out")
      .at(11000, BACK_TO_CENTRE)
      .at(11500, "shot scene")
      .at(11600, "close");
  const Result r = play(install, s);
  expect_clean_run(r);
  expect_goldens(r, "booth_direct_", {"fading_in", "panel", "fading_out"});
  EXPECT_EQ(check_first_scene_reloaded(r.shots / "scene.png"), "");
}

}  // namespace

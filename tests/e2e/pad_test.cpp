// The pad as a player meets it: P in the first scene opens it over the scene
// with its opening, the home screen waits with the pointer and the direction
// lamp, each tab wipes its page on (status with the story text, the credits
// and the rank; ship and cargo without a ship or hold; the options' stand-in),
// the exit ring closes it and the scene comes back; the same without
// animated transitions; and on the plaza's launch pad, without a ship, the
// message box that says so, closed by the ring.
#include <gtest/gtest.h>

#include <string>

#include "run_support.h"
#include "tools/common/file_bytes.h"

namespace {

using namespace e2e;

// The pad warps the pointer to (320, 300) when it opens; the moves below go
// from tab to tab in that order.
const char* const TO_STATUS = "mouse move 8 -260";       // (328, 40): pad (268, 17)
const char* const TO_SHIP = "mouse move -248 173";       // (80, 213)
const char* const TO_CARGO = "mouse move 495 0";         // (575, 213)
const char* const TO_OPTIONS = "mouse move -247 167";    // (328, 380)
const char* const TO_RING = "mouse move 196 -50";        // (524, 330): pad (464, 307), 94 from the ring's centre
// The scene, reloaded after the pad, puts the pointer at (320, 200).
const char* const BACK_TO_CENTRE = "mouse move 0 40";

void set_option(const Install& install, const std::string& option, int value) {
  const fs::path settings = install.dir() / "GLOM.FIX";
  const auto bytes = ves::tools::read_file(settings.string());
  ASSERT_TRUE(bytes);
  std::string text(bytes->begin(), bytes->end());
  const size_t at = text.find(option + " ");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, option.size() + 2, option + " " + std::to_string(value));
  ASSERT_TRUE(ves::tools::write_file(settings.string(), text));
}

Result play(const Install& install, const Script& script) {
  return run_program(Launch{install.dir(), script.text(), {{"VESSARION_SEED", "1"}}, {}});
}

void expect_clean_run(const Result& r) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
}

TEST(Pad, OpensOverTheSceneShowsItsPagesAndClosesThroughTheRing) {
  Install install;
  Script s;
  s.at(8450, "key 25 down").at(8500, "key 25 up")
      .shot(9300, "opening")
      .shot(11000, "home")
      .click(11100, TO_STATUS)
      .shot(11500, "status_wipe")
      .shot(12200, "status")
      .click(12300, TO_SHIP)
      .shot(12800, "ship_wipe")
      .shot(13600, "ship")
      .click(13700, TO_CARGO)
      .shot(14200, "cargo_wipe")
      .shot(15000, "cargo")
      .click(15100, TO_OPTIONS)
      .shot(16000, "options")
      .click(16100, TO_RING)
      .shot(16260, "ring")
      .shot(16900, "closing")
      .at(18900, BACK_TO_CENTRE)
      .shot(19000, "scene")
      .at(19500, "close");
  const Result r = play(install, s);
  expect_clean_run(r);
  expect_goldens(r, "pad_", {"opening", "home", "status_wipe", "status", "ship_wipe", "ship", "cargo_wipe", "cargo",
                             "options", "ring", "closing"});
  ASSERT_TRUE(r.has_shot("scene"));
  EXPECT_EQ(check_first_scene_reloaded(r.shots / "scene.png"), "");
}

TEST(Pad, WithoutAnimatedTransitionsItIsShownAtOnce) {
  Install install;
  set_option(install, "anim trans", 0);
  Script s;
  s.at(8450, "key 25 down").at(8500, "key 25 up")
      .shot(9300, "home")
      .click(9400, TO_STATUS)
      .shot(10300, "status")
      .click(10400, "mouse move 196 290")  // (524, 330): the ring
      .shot(11000, "closed")
      .at(12900, BACK_TO_CENTRE)
      .shot(13000, "scene")
      .at(13500, "close");
  const Result r = play(install, s);
  expect_clean_run(r);
  expect_goldens(r, "pad_still_", {"home"});
  // The same page as with the animations, in the same palette (the
  // pointer's frame aside).
  ASSERT_TRUE(r.has_shot("status"));
  EXPECT_EQ(check_golden_picture("pad_status.png", r.shots / "status.png", {{320, 32, 40, 40}}), "");
  ASSERT_TRUE(r.has_shot("scene"));
  EXPECT_EQ(check_first_scene_reloaded(r.shots / "scene.png"), "");
}

// The demo's game under way (slot 0: a damaged ship with its items fitted,
// a rented hold with goods), loaded from the title, in the bar: the status,
// ship and cargo pages with its values, then the sale of the hold, which the
// cargo page and the status page's worth then show.
TEST(Pad, ASavedGamesShipHoldAndSale) {
  Install install(true, false, true);
  Script s;
  s.at(2100, "mouse move -47 -27")  // the title's slot 0, loaded by a second click
      .at(2200, "mouse down 0").at(2250, "mouse up 0")
      .at(2400, "mouse down 0").at(2450, "mouse up 0")
      .at(4200, "key 25 down").at(4250, "key 25 up")
      .click(6500, TO_STATUS)
      .shot(7400, "status")
      .click(7500, TO_SHIP)
      .shot(8800, "ship")
      .click(8900, TO_CARGO)
      .shot(10200, "cargo")
      .click(10300, "mouse move -450 137")  // (125, 350): the sell button
      .shot(11600, "sold")
      .click(11700, "mouse move 203 -310")  // the status tab again
      .shot(12600, "worth")
      .at(12700, "close");
  const Result r = play(install, s);
  expect_clean_run(r);
  expect_goldens(r, "pad_saved_", {"status", "ship", "cargo", "sold", "worth"});
}

}  // namespace

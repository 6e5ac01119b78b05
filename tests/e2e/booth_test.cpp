// The booths as a player meets them, entered through VESSARION_TEST_BOOTH as
// a scene's booth terminal enters them: the logo, the opening, the commodity
// exchange's panel sliding in with its animated buttons and glowing cursor,
// leaving through its first hotspot, the closing, and the game's scene again.
#include <gtest/gtest.h>

#include <string>

#include "run_support.h"
#include "tools/common/file_bytes.h"

namespace {

using namespace e2e;

// The pointer starts at (320, 300); these moves reach the exchange's buttons
// and the press on "Leave" (hotspot 0) ends the screen.
const char* const TO_BUY = "mouse move 110 160\n";        // (430, 460)
const char* const BUY_TO_LEAVE = "mouse move -340 0\n";   // (90, 460)
const char* const TO_LEAVE = "mouse move -230 160\n";     // (90, 460)

// From the pointer's start at ms: to "Leave", and a left click 100 ms later.
std::string leave_from_start(int ms) {
  auto at = [&](int d, const std::string& what) { return std::to_string(ms + d) + " " + what; };
  return at(0, TO_LEAVE) + at(100, "mouse down 0\n") + at(150, "mouse up 0\n");
}

Result run_booth(Install& install, const std::string& entry, const std::string& script) {
  return run_program(Launch{install.dir(), script, {{"VESSARION_TEST_BOOTH", entry}, {"VESSARION_SEED", "1"}}, {}});
}

void expect_visit(const Result& r, const std::string& entry) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("placeholder: booth_" + entry + "\nbooth " + entry + "\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
}

TEST(Booth, TheTerminalOpensItsPanelAndClosesBackToTheScene) {
  Install install;
  const Result r = run_booth(install, "main",
                             "800 shot logo\n"
                             "2000 shot typed\n"
                             "2400 shot tiles\n"
                             "3100 shot slide\n"
                             "3400 " + std::string(TO_BUY) +
                                 "3600 shot hover\n"
                                 "3700 mouse down 1\n"
                                 "3800 shot click\n"
                                 "3900 mouse up 1\n"
                                 "4000 " + BUY_TO_LEAVE +
                                 "4100 mouse down 0\n"
                                 "4150 mouse up 0\n"
                                 "4180 shot closing\n"
                                 "4600 shot logo_again\n"
                                 "9000 shot scene\n"
                                 "9100 close\n");
  expect_visit(r, "main");
  for (const char* shot : {"logo", "typed", "tiles", "slide", "hover", "click", "closing", "logo_again"})
    EXPECT_EQ(check_golden_picture(std::string("booth_") + shot + ".png", r.shots / (std::string(shot) + ".png")), "")
        << shot;
  // The scene comes back as it shows without a visit to the booth.
  EXPECT_EQ(check_first_scene(r.shots / "scene.png"), "");
}

TEST(Booth, WithoutAnimatedTransitionsTheLogoFadesInAndThePanelFollows) {
  Install install;
  const fs::path settings = install.dir() / "GLOM.FIX";
  const auto bytes = ves::tools::read_file(settings.string());
  ASSERT_TRUE(bytes);
  std::string text(bytes->begin(), bytes->end());
  const size_t at = text.find("anim trans 1");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 12, "anim trans 0");
  ASSERT_TRUE(ves::tools::write_file(settings.string(), text));
  const Result r = run_booth(install, "main",
                             "450 shot logo\n"
                             "1600 shot panel\n" + leave_from_start(1700) +
                                 "6000 shot scene\n"
                                 "6100 close\n");
  expect_visit(r, "main");
  EXPECT_EQ(check_golden_picture("booth_logo_still.png", r.shots / "logo.png"), "");
  EXPECT_EQ(check_golden_picture("booth_panel_plain.png", r.shots / "panel.png"), "");
  EXPECT_EQ(check_first_scene(r.shots / "scene.png"), "");
}

TEST(Booth, TheCommodityExchangeFadesInAndOut) {
  Install install;
  const Result r = run_booth(install, "commodities",
                             "3000 shot fading_in\n"
                             "3500 shot panel\n" + leave_from_start(3600) +
                                 "3950 shot fading_out\n"
                                 "9000 shot scene\n"
                                 "9100 close\n");
  expect_visit(r, "commodities");
  for (const char* shot : {"fading_in", "panel", "fading_out"})
    EXPECT_EQ(check_golden_picture(std::string("booth_direct_") + shot + ".png", r.shots / (std::string(shot) + ".png")),
              "")
        << shot;
  EXPECT_EQ(check_first_scene(r.shots / "scene.png"), "");
}

}  // namespace

// The booths as a player meets them, entered through VESSARION_TEST_BOOTH as
// a scene's booth terminal enters them: the logo, the opening, the menu with
// its hover and the commodity exchange's panel sliding in, leaving it back to
// the menu with the marker on the exchange, leaving the booth, the closing,
// and the game's scene again; and the exchange entered directly.
#include <gtest/gtest.h>

#include <string>

#include "run_support.h"
#include "tools/common/file_bytes.h"

namespace {

using namespace e2e;

// The pointer starts at (320, 300); these moves reach the menu's entries and
// the exchange's "Leave" (hotspot 0).
const char* const TO_EXCHANGE_ENTRY = "mouse move -120 -180\n";   // (200, 120)
const char* const EXCHANGE_TO_LEAVE = "mouse move -110 340\n";    // (90, 460)
const char* const LEAVE_TO_LEAVE_ENTRY = "mouse move 230 -60\n";  // (320, 400)
const char* const TO_LEAVE_ENTRY = "mouse move 0 100\n";          // (320, 400)
const char* const TO_LEAVE = "mouse move -230 160\n";             // (90, 460)

// From the pointer's start at ms: to "Leave", and a left click 100 ms later.
std::string leave_from_start(int ms, const char* move = TO_LEAVE) {
  auto at = [&](int d, const std::string& what) { return std::to_string(ms + d) + " " + what; };
  return at(0, move) + at(100, "mouse down 0\n") + at(150, "mouse up 0\n");
}

Result run_booth(Install& install, const std::string& entry, const std::string& script) {
  return run_program(Launch{install.dir(), script, {{"VESSARION_TEST_BOOTH", entry}, {"VESSARION_SEED", "1"}}, {}});
}

void expect_visit(const Result& r, const std::string& entry) {
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("booth " + entry + "\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("placeholder: booth_"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
}

TEST(Booth, TheTerminalOpensItsMenuTheExchangeAndClosesBackToTheScene) {
  Install install;
  const Result r = run_booth(install, "main",
                             "800 shot logo\n"
                             "2000 shot typed\n"
                             "2400 shot tiles\n"
                             "3300 shot menu\n"
                             "3400 " + std::string(TO_EXCHANGE_ENTRY) +
                                 "3600 shot hover\n"
                                 "3700 mouse down 0\n"
                                 "3750 mouse up 0\n"
                                 "5200 shot exchange\n" +
                                 leave_from_start(5600, EXCHANGE_TO_LEAVE) +
                                 "7500 shot menu_marked\n" + leave_from_start(7600, LEAVE_TO_LEAVE_ENTRY) +
                                 "7830 shot closing\n"
                                 "8250 shot logo_again\n"
                                 "12000 shot scene\n"
                                 "12100 close\n");
  expect_visit(r, "main");
  for (const char* shot :
       {"logo", "typed", "tiles", "menu", "hover", "exchange", "menu_marked", "closing", "logo_again"})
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
                             "1600 shot menu\n" + leave_from_start(1700, TO_LEAVE_ENTRY) +
                                 "6000 close\n");
  expect_visit(r, "main");
  EXPECT_EQ(check_golden_picture("booth_logo_still.png", r.shots / "logo.png"), "");
  EXPECT_EQ(check_golden_picture("booth_menu_plain.png", r.shots / "menu.png"), "");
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

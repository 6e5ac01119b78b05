// The flight's options and help screens, as a pilot uses them from the
// demo's saved game "Demo: ready to fly": Alt+O shows the options, a click
// turns the sound off, the joystick calibration page records a sweep of the
// stick and a larger dead zone, leaving saves GLOM.FIX; Alt+H shows the two
// help pages; a read-only install keeps the options for the run and says
// they were not saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "run_support.h"

namespace {

using namespace e2e;

std::string at(int ms, const std::string& what) { return std::to_string(ms) + " " + what + "\n"; }

std::string click(int ms) { return at(ms, "mouse down 0") + at(ms + 50, "mouse up 0"); }

std::string press(int ms, int key) {
  return at(ms, "key " + std::to_string(key) + " down") + at(ms + 60, "key " + std::to_string(key) + " up");
}

// Alt with a key, held long enough for a flight frame to see both.
std::string alt(int ms, int key) {
  return at(ms, "key 56 down") + at(ms + 20, "key " + std::to_string(key) + " down") +
         at(ms + 220, "key " + std::to_string(key) + " up") + at(ms + 240, "key 56 up");
}

// Slot 2 loaded and the ship clicked, as in the flight runs; the pointer
// back at (320, 240).
const std::string TO_SHIP = "2100 mouse move -47 19\n" + click(2200) + click(2400) + "4000 mouse move 27 71\n" +
                            click(5000) + "5500 mouse move 20 -90\n";

// The pointer to (x, y): first into the top left corner, where the screen
// keeps it, then out from there.
std::string point(int ms, int x, int y) {
  return at(ms, "mouse move -2000 -2000") + at(ms + 50, "mouse move " + std::to_string(x) + " " + std::to_string(y));
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The global sound row's button (224, 97) clicked, then the joystick
// calibration button (224, 417).
const std::string OPTIONS_TO_CALIBRATION = at(8000, "shot options") + point(8100, 224, 97) + click(8400) +
                                           at(8700, "shot sound_off") + point(8750, 224, 417) + click(9000);
// On the calibration page the stick swept to both corners and centred, and
// = pressed three times; then the leave button (590, 440), twice: back to
// the options page, and out of the screen.
const std::string CALIBRATE = at(9300, "joy x 0") + at(9300, "joy y 0") + at(9500, "joy x 65535") +
                              at(9500, "joy y 65535") + at(9700, "joy x 32767") + at(9700, "joy y 32767") +
                              press(9900, 13) + press(10100, 13) + press(10300, 13) + at(10600, "shot joystick") +
                              point(10650, 590, 440) + click(10900) + click(11400);

TEST(Options, AltOSwitchesOptionsCalibratesTheJoystickAndSaves) {
  Install install(true, false, true);
  Result r = run_program(
      Launch{install.dir(), TO_SHIP + alt(7000, 24) + OPTIONS_TO_CALIBRATION + CALIBRATE + at(12500, "close"), {}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(check_golden_picture("options_page.png", r.shots / "options.png"), "");
  EXPECT_EQ(check_golden_picture("options_sound_off.png", r.shots / "sound_off.png"), "");
  EXPECT_EQ(check_golden_picture("options_joystick.png", r.shots / "joystick.png"), "");
  const std::string saved = read_file(install.dir() / "GLOM.FIX");
  for (const char* line : {"global sound 0\n", "Joy Dead 0.137500\n", "Joy lx 0\n", "Joy rx 65535\n",
                           "Joy cx 32767\n", "JoyOn 1\n", "control method 17\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
}

TEST(Options, AReadOnlyInstallKeepsTheOptionsForTheRun) {
  Install install(true, false, true);
  const std::string before = read_file(install.dir() / "GLOM.FIX");
  Result r = run_program(Launch{install.dir(),
                                TO_SHIP + alt(7000, 24) + at(7900, "fail write denied") + point(8100, 224, 97) + click(8400) +
                                    point(8700, 590, 440) + click(9000) +
                                    at(9400, "shot not_saved") + at(9800, "close"),
                                {},
                                {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "GLOM.FIX: cannot be written: Permission denied\n");
  EXPECT_EQ(read_file(install.dir() / "GLOM.FIX"), before);
  // Only the cockpit's message line: the flight around it is other runs' to check.
  EXPECT_EQ(check_golden_picture("options_not_saved.png", r.shots / "not_saved.png", {{0, 0, 640, 338}, {0, 354, 640, 126}}),
            "");
}

TEST(Help, AltHShowsBothPages) {
  Install install(true, false, true);
  // The page button (590, 425), then the leave button below it.
  Result r = run_program(Launch{install.dir(),
                                TO_SHIP + alt(7000, 35) + at(7800, "shot page1") + point(7850, 590, 425) + click(8000) +
                                    at(8400, "shot page2") + point(8450, 590, 440) + click(8600) +
                                    at(9000, "close"),
                                {},
                                {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(check_golden_picture("help_page1.png", r.shots / "page1.png"), "");
  EXPECT_EQ(check_golden_picture("help_page2.png", r.shots / "page2.png"), "");
}

}  // namespace

// The demo's click scripts as a player meets them: a door to the bar, the
// light switch that makes the lamp present and absent, the bartender's choice scene
// answered with Down and Enter, and the way to the landing field and the
// moon shuttle.
#include <gtest/gtest.h>

#include <string>

#include "run_support.h"

namespace {

using namespace e2e;

// A click at (x, y): the pointer first into the bottom right corner, where
// the screen stops it, so that the move is the same from anywhere.
std::string click_at(int ms, int x, int y) {
  auto at = [&](int d, const std::string& what) { return std::to_string(ms + d) + " " + what + "\n"; };
  return at(0, "mouse move 1000 1000") + at(20, "mouse move " + std::to_string(x - 639) + " " + std::to_string(y - 479)) +
         at(100, "mouse down 0") + at(150, "mouse up 0");
}

// The objects that animate in the bar (jukebox lights, the bartender, the
// lamp) and the pointer, left out of the comparisons. A scene that is
// loaded puts the pointer at (320, 200).
std::vector<BOX> bar_moving(int pointer_x, int pointer_y) {
  return {{40, 186, 18, 18}, {82, 186, 18, 18}, {300, 166, 70, 90}, {322, 30, 18, 18}, {pointer_x, pointer_y, 34, 34}};
}

TEST(Scripts, DoorsSwitchChoiceAndShuttle) {
  Install install;
  Result r = run_program(Launch{install.dir(),
                                click_at(8000, 85, 412) +  // the plaza's bar door
                                    "9500 shot bar\n" +
                                    click_at(9600, 542, 239) +  // the light switch
                                    "10500 shot lamp\n" +
                                    click_at(10600, 315, 210) +  // the bartender
                                    "11500 shot choice\n"
                                    "11600 key 208 down\n"
                                    "11650 key 208 up\n"
                                    "12000 shot second\n"
                                    "12100 key 28 down\n"
                                    "12150 key 28 up\n"
                                    "13500 shot answer\n" +
                                    click_at(13600, 542, 239) +  // the light switch again
                                    "14400 shot lamp_off\n" +
                                    click_at(14500, 590, 250) +  // the way out to the plaza
                                    click_at(15900, 470, 183) +  // the port's sign: the landing field
                                    "17400 shot field\n" +
                                    click_at(17500, 540, 425) +  // the moon shuttle
                                    "18900 shot moon\n"
                                    "19000 close\n",
                                {},
                                {}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  for (const char* shot : {"bar", "lamp", "choice", "second", "answer", "lamp_off", "field", "moon"})
    ASSERT_TRUE(r.has_shot(shot)) << shot;
  // The bar, no lamp lit and nothing on the counter; then the lamp.
  EXPECT_EQ(check_golden_picture("script_bar.png", r.shots / "bar.png", bar_moving(320, 200)), "");
  EXPECT_EQ(check_golden_picture("script_lamp.png", r.shots / "lamp.png", bar_moving(542, 239)), "");
  std::vector<uint8_t> bar, lamp;
  int w, h;
  ASSERT_TRUE(read_png(r.shots / "bar.png", bar, w, h));
  ASSERT_TRUE(read_png(r.shots / "lamp.png", lamp, w, h));
  const size_t lamp_centre = (size_t(39) * 640 + 331) * 3;
  EXPECT_NE(std::vector<uint8_t>(bar.begin() + long(lamp_centre), bar.begin() + long(lamp_centre) + 3),
            std::vector<uint8_t>(lamp.begin() + long(lamp_centre), lamp.begin() + long(lamp_centre) + 3));
  // Switched off, the lamp is gone at once, its place as in the bar before.
  // (It used to stay drawn, frozen, until the scene was left.)
  std::vector<uint8_t> off;
  ASSERT_TRUE(read_png(r.shots / "lamp_off.png", off, w, h));
  for (int y = 30; y < 48; ++y) {
    const size_t row = (size_t(y) * 640 + 322) * 3;
    EXPECT_EQ(std::vector<uint8_t>(off.begin() + long(row), off.begin() + long(row) + 18 * 3),
              std::vector<uint8_t>(bar.begin() + long(row), bar.begin() + long(row) + 18 * 3))
        << "row " << y;
  }
  // The question's two answers in their widened bands, the first selected;
  // then the second.
  EXPECT_EQ(check_golden_picture("script_choice.png", r.shots / "choice.png", {{0, 66, 640, 334}}), "");
  EXPECT_EQ(check_golden_picture("script_choice_second.png", r.shots / "second.png", {{0, 66, 640, 334}}), "");
  // The second answer put the jug on the counter.
  EXPECT_EQ(check_golden_picture("script_answer.png", r.shots / "answer.png", bar_moving(315, 210)), "");
  EXPECT_EQ(check_golden_picture("script_field.png", r.shots / "field.png", {{320, 200, 34, 34}, {595, 166, 14, 14}}),
            "");
  EXPECT_EQ(check_golden_picture("script_moon.png", r.shots / "moon.png", {{320, 200, 34, 34}, {355, 158, 14, 14}}),
            "");
}

}  // namespace

// Keys and the mouse reach the game thread through keymux, headless from the
// input script: in the first scene the pointer follows the mouse, the right
// button moves it to the next hot spot, a click on an object runs its script
// (logged by the script placeholder) and P opens the pad, which its exit
// ring closes.
#include <gtest/gtest.h>

#include "run_support.h"

namespace {

using namespace e2e;

// The RGB of a shot's pixel.
struct PICTURE {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  explicit PICTURE(const fs::path& file) { EXPECT_TRUE(read_png(file, rgb, width, height)) << file; }
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

constexpr uint32_t WHITE = 0xFFFFFF;  // the scene's white 253, the pointer's fill

// The pointer at (x, y) is drawn from (x + 1, y + 1); its fill begins two
// rows below its tip.
bool pointer_at(const PICTURE& p, int x, int y) { return p.at(x + 2, y + 3) == WHITE; }

// What the placeholders printed after the universe update of the pass, in
// the first scene.
std::string after_first_scene(const std::string& out) {
  // The pass start's arrival update ends with the bulletin board's postings.
  const std::string mark = "placeholder: roll_mission_params\n";
  const size_t at = out.rfind(mark);
  return at == std::string::npos ? "no first scene in:\n" + out : out.substr(at + mark.size());
}

TEST(Input, KeysAndTheMouseReachTheGameThread) {
  Install install;
  Result r = run_program(Launch{install.dir(),
                                "8000 shot still      # the pointer at the centre\n"
                                "8050 mouse move 40 -30\n"
                                "8200 shot moved\n"
                                "8250 mouse down 0    # on nothing\n"
                                "8300 mouse up 0\n"
                                "8350 mouse down 1    # to the next hot spot, the launch pad\n"
                                "8400 mouse up 1\n"
                                "8420 shot jumped\n"
                                "8450 key 0x19 down   # P: the pad, then the scene again\n"
                                "8500 key 25 up\n"
                                "10600 mouse move 204 30   # from (320, 300) onto the pad's exit ring\n"
                                "10700 mouse down 0\n"
                                "10750 mouse up 0\n"
                                "13500 mouse move 1000 1000\n"
                                "13600 mouse move -169 -179   # from the corner onto the hall's door\n"
                                "13700 mouse down 0\n"
                                "13750 mouse up 0\n"
                                "13900 close\n",
                                {},
                                {}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(after_first_scene(r.out), "");
  ASSERT_TRUE(r.has_shot("jumped"));
  EXPECT_TRUE(pointer_at(PICTURE(r.shots / "jumped.png"), 230, 278));
  ASSERT_TRUE(r.has_shot("still") && r.has_shot("moved"));
  EXPECT_EQ(check_first_scene(r.shots / "still.png"), "");
  PICTURE still(r.shots / "still.png"), moved(r.shots / "moved.png");
  ASSERT_EQ(moved.width, 640);
  EXPECT_TRUE(pointer_at(still, 320, 240));
  EXPECT_FALSE(pointer_at(still, 360, 210));
  EXPECT_TRUE(pointer_at(moved, 360, 210));
  // The block under the old place was put back.
  EXPECT_FALSE(pointer_at(moved, 320, 240));
  EXPECT_EQ(moved.at(322, 243), still.at(315, 243));  // the sky of one row
}

// The mouse is lost with the focus: motion while the game is away is dropped,
// and the mouse works again when it comes back.
TEST(Input, TheMouseComesBackWithTheFocus) {
  Install install;
  Result r = run_program(Launch{install.dir(),
                                "8000 mouse move 120 50\n"
                                "8100 focus lost\n"
                                "8150 mouse move 50 50\n"
                                "8200 focus gained\n"
                                "8300 mouse move 5 5     # onto the hall's door\n"
                                "8400 shot back\n"
                                "8500 mouse down 0\n"
                                "8550 mouse up 0\n"
                                "8700 close\n",
                                {},
                                {}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(after_first_scene(r.out), "");
  ASSERT_TRUE(r.has_shot("back"));
  PICTURE back(r.shots / "back.png");
  EXPECT_TRUE(pointer_at(back, 445, 295));
}

}  // namespace

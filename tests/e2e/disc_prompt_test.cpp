// The disc prompt as a player meets it: the wrong disc in the drive shows
// the insert picture until the right one is given, and a new game asks for
// disc 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/settings.h"
#include "run_support.h"
#include "space/joystick_calibration.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

// An install with the demo data, the three demo discs beside it and a drive
// (a link to one of them) that GLOM.FIX names as the disc path.
class DiscSetup {
 public:
  explicit DiscSetup(int disc_in_drive) : m_Root("discs") {
    copy_demo_install(install());
    for (int i = 1; i <= 3; ++i) copy_demo_disc(i, m_Root.path() / ("disc" + std::to_string(i)));
    if (disc_in_drive > 0) fs::create_directory_symlink("disc" + std::to_string(disc_in_drive), drive());
    GAME_SETTINGS s;
    s.cd_path = drive().string();
    s.install_path = install().string();
    std::ofstream(install() / "GLOM.FIX") << format_settings(s, JOYSTICK_CALIBRATION{});
  }
  fs::path install() const { return m_Root.path() / "install"; }
  fs::path drive() const { return m_Root.path() / "drive"; }

  Result run(int wanted, const std::string& script) const {
    return run_program(Launch{install(), script,
                              {{"VESSARION_TEST_DISC", std::to_string(wanted)}, {"VESSARION_DRIVE", drive().string()}},
                              {}});
  }

 private:
  TempDir m_Root;
};

TEST(DiscPrompt, WrongDiscShowsThePromptUntilTheRightOneArrives) {
  DiscSetup setup(2);
  Result r = setup.run(1, "3000 shot waiting\n6000 shot still\n6500 disc 1\n16000 shot after\n16100 close\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(r.has_shot("waiting") && r.has_shot("still") && r.has_shot("after"));
  EXPECT_EQ(check_golden_picture("disc_prompt_1.png", r.shots / "waiting.png"), "");
  EXPECT_EQ(check_golden_picture("disc_prompt_1.png", r.shots / "still.png"), "");
  // With disc 1 the game goes on to its first scene.
  EXPECT_EQ(check_golden_picture("first_scene.png", r.shots / "after.png"), "");
}

// Disc 3 ends the prompt for it; the new game then asks for disc 1.
TEST(DiscPrompt, EmptyDriveWaitsToo) {
  DiscSetup setup(0);
  Result r = setup.run(3, "4000 shot empty\n5000 disc 3\n12000 shot disc1\n12500 disc 1\n22000 shot after\n"
                          "22100 close\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(check_golden_picture("disc_prompt_3.png", r.shots / "empty.png"), "");
  EXPECT_EQ(check_golden_picture("disc_prompt_1.png", r.shots / "disc1.png"), "");
  EXPECT_EQ(check_golden_picture("first_scene.png", r.shots / "after.png"), "");
  // Disc 3 skipped the logo movie; the new game played it.
  EXPECT_EQ(r.out.find("play_movie movies\\tarnel.tgv clear 1 fade 0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("play_movie movies\\tarnel.tgv clear 1 fade 1"), std::string::npos) << r.out;
}

TEST(DiscPrompt, DiscAlreadyInTheDriveShowsNoPrompt) {
  DiscSetup setup(1);
  Result r = setup.run(1, "1000 shot early\n8000 shot open\n8100 close\n");
  EXPECT_EQ(r.exit_code, 0);
  // A prompt would be on screen by then; the game shows its black logo movie.
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(read_png(r.shots / "early.png", rgb, w, h));
  EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 0), std::ptrdiff_t(rgb.size()));
  EXPECT_EQ(check_golden_picture("first_scene.png", r.shots / "open.png"), "");
}

TEST(DiscPrompt, ClosingWhileWaitingEndsTheProgram) {
  DiscSetup setup(2);
  Result r = setup.run(1, "3000 close\n");
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
}

TEST(DiscPrompt, DiscEventWithoutADriveIsHarmless) {
  DiscSetup setup(2);
  Result r = run_program(Launch{setup.install(), "100 disc 1\n200 close\n", {}, {}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(fs::is_symlink(setup.drive()));
}

}  // namespace

// The disc prompt as a player meets it: the wrong disc in the drive shows
// the insert picture until the right one is given, and a new game asks for
// disc 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/settings.h"
#include "run_support.h"
#include "space/joystick_calibration.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

// An install with the demo data, the three demo discs beside it (with their
// movies when asked) and a drive (a link to one of them) that GLOM.FIX names
// as the disc path.
class DiscSetup {
 public:
  explicit DiscSetup(int disc_in_drive, bool with_movies = false) : m_Root("discs") {
    copy_demo_install(install());
    for (int i = 1; i <= 3; ++i) copy_demo_disc(i, m_Root.path() / ("disc" + std::to_string(i)), with_movies);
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
  EXPECT_EQ(check_first_scene(r.shots / "after.png"), "");
}

// Disc 3 ends the prompt for it; the new game then asks for disc 1.
TEST(DiscPrompt, EmptyDriveWaitsToo) {
  DiscSetup setup(0, true);
  Result r = setup.run(3, "4000 shot empty\n5000 disc 3\n9000 shot disc1\n12000 shot still_disc1\n12500 disc 1\n"
                          "14000 shot logo\n42000 shot after\n42100 close\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(check_golden_picture("disc_prompt_3.png", r.shots / "empty.png"), "");
  // Disc 3 skipped the logo movie: the prompt for disc 1 follows at once...
  EXPECT_EQ(check_golden_picture("disc_prompt_1.png", r.shots / "disc1.png"), "");
  EXPECT_EQ(check_golden_picture("disc_prompt_1.png", r.shots / "still_disc1.png"), "");
  // ...and the new game plays it once disc 1 is in.
  EXPECT_EQ(check_golden_picture("disc_logo_movie.png", r.shots / "logo.png"), "");
  EXPECT_EQ(check_first_scene(r.shots / "after.png"), "");
}

TEST(DiscPrompt, DiscAlreadyInTheDriveShowsNoPrompt) {
  DiscSetup setup(1, true);
  Result r = setup.run(1, "1500 shot early\n30000 shot open\n30100 close\n");
  EXPECT_EQ(r.exit_code, 0);
  // A prompt would be on screen by then; the game shows its logo movie.
  EXPECT_EQ(check_golden_picture("disc_logo_movie_early.png", r.shots / "early.png"), "");
  EXPECT_EQ(check_first_scene(r.shots / "open.png"), "");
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

// The disc prompt as a player meets it: the wrong disc in the drive shows
// the insert picture until the right one is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/settings.h"
#include "run_support.h"
#include "space/joystick_calibration.h"

namespace {

using namespace e2e;
namespace fs = std::filesystem;

// An install with the demo's INSERT.SHP, three discs beside it and a drive
// (a link to one of them) that GLOM.FIX names as the disc path.
class DiscSetup {
 public:
  explicit DiscSetup(int disc_in_drive) : m_Root("discs") {
    const fs::path demo = VES_DEMO_DIR;
    fs::create_directories(install());
    fs::copy_file(demo / "install" / "INSERT.SHP", install() / "INSERT.SHP");
    for (int i = 1; i <= 3; ++i) {
      const std::string name = "disc" + std::to_string(i);
      fs::create_directories(m_Root.path() / name);
      fs::copy_file(demo / name / "cd.dat", m_Root.path() / name / "cd.dat");
    }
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
  Result r = setup.run(1, "3000 shot waiting\n6000 shot still\n6500 disc 1\n12000 shot after\n12100 close\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(r.has_shot("waiting") && r.has_shot("still") && r.has_shot("after"));
  EXPECT_EQ(check_golden_picture("disc_prompt_1.png", r.shots / "waiting.png"), "");
  EXPECT_EQ(check_golden_picture("disc_prompt_1.png", r.shots / "still.png"), "");
  EXPECT_EQ(check_golden_picture("test_picture.png", r.shots / "after.png"), "");
}

TEST(DiscPrompt, EmptyDriveWaitsToo) {
  DiscSetup setup(0);
  Result r = setup.run(3, "4000 shot empty\n5000 disc 3\n12000 shot after\n12100 close\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(check_golden_picture("disc_prompt_3.png", r.shots / "empty.png"), "");
  EXPECT_EQ(check_golden_picture("test_picture.png", r.shots / "after.png"), "");
}

TEST(DiscPrompt, DiscAlreadyInTheDriveShowsNoPrompt) {
  DiscSetup setup(2);
  Result r = setup.run(2, "100 shot open\n200 close\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(check_golden_picture("test_picture.png", r.shots / "open.png"), "");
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

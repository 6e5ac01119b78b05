// The title and load screen as a player meets it on the demo install with its
// two saved games: the screen and a selection against goldens, quitting from
// it, a slot the load refuses, and the start refusing a GAMEFLOW.IFF without
// the screen's chunks or an install without a slot file.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_support.h"
#include "tools/common/file_bytes.h"

namespace {

using namespace e2e;

const std::string CAPTION = "Vessarion 2 - The Gloamfall.: ";

// A left click at ms where the pointer stands, as script lines.
std::string click(int ms) {
  return std::to_string(ms) + " mouse down 0\n" + std::to_string(ms + 50) + " mouse up 0\n";
}

// The pointer starts at (320, 240); slot 0's row is hit at (273, 213), the
// quit button at (564, 447).
const std::string TO_SLOT_0 = "mouse move -47 -27\n";
const std::string SLOT_0_TO_QUIT = "mouse move 291 234\n";

TEST(Title, ShowsTheSlotsSelectsOneAndQuits) {
  Install install(true, false, true);
  Result r = run_program(Launch{install.dir(),
                                "2000 shot title\n2100 " + TO_SLOT_0 + click(2200) + "2500 shot selected\n2600 " +
                                    SLOT_0_TO_QUIT + click(2700) + "30000 close\n",
                                {},
                                {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(r.has_shot("title") && r.has_shot("selected"));
  EXPECT_EQ(check_golden_picture("title.png", r.shots / "title.png"), "");
  EXPECT_EQ(check_golden_picture("title_selected.png", r.shots / "selected.png"), "");
  // The game ended from the title: no scene, no new game.
  EXPECT_EQ(r.out.find("load_scene"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
}

TEST(Title, ARefusedSlotIsNamedAndTheTitleComesBack) {
  Install install(true, false, true);
  const std::string slot = (install.dir() / "GAME00.IFF").string();
  auto file = ves::tools::read_file(slot);
  ASSERT_TRUE(file);
  file->resize(file->size() / 2);
  ASSERT_TRUE(ves::tools::write_file(slot, *file));
  Result r = run_program(Launch{install.dir(),
                                "2100 " + TO_SLOT_0 + click(2200) + click(2400) + "4000 shot again\n4100 " +
                                    SLOT_0_TO_QUIT + click(4200) + "30000 close\n",
                                {},
                                {}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.err.find(CAPTION + "GAME00.IFF"), std::string::npos) << r.err;
  // The same screen as at the start: nothing selected.
  ASSERT_TRUE(r.has_shot("again"));
  EXPECT_EQ(check_golden_picture("title.png", r.shots / "again.png"), "");
  EXPECT_EQ(r.out.find("load_scene"), std::string::npos) << r.out;
}

TEST(Title, GameflowWithoutTheScreensChunksIsRefused) {
  for (const char* id : {"MSCR", "MFN1", "MFN2"}) {
    Install install(true, false, true);
    change_gameflow(install, id);
    Result r = run_program(Launch{install.dir(), "20000 close\n", {}, {}});
    EXPECT_EQ(r.exit_code, 1) << id;
    EXPECT_EQ(r.err, CAPTION + "ID_" + id + " not found\n\n") << id;
  }
}

TEST(Title, AMissingSlotFileEndsTheStart) {
  Install install;
  std::filesystem::remove(install.dir() / "GAME07.IFF");
  Result r = run_program(Launch{install.dir(), "20000 close\n", {}, {}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("Fatal Error - Open failed on file: GAME07.IFF"), std::string::npos) << r.out;
}

}  // namespace

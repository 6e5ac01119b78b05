// The disc prompt against the headless display on the virtual clock, the
// disc marker, and the text-field editor.
#include "engine/core/disc_prompt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/directories.h"
#include "engine/core/display.h"
#include "engine/input/input.h"
#include "engine/memory/memory.h"
#include "engine/core/settings.h"
#include "platform/display/ddraw.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "platform/os/thread.h"

namespace fs = std::filesystem;

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

class DiscTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_headless);
    root = fs::temp_directory_path() / ("ves_disc_" + std::to_string(::getpid()));
    fs::create_directories(root / "install");
    for (int i = 1; i <= 3; ++i) {
      fs::create_directories(root / ("disc" + std::to_string(i)));
      std::ofstream(root / ("disc" + std::to_string(i)) / "cd.dat") << char('0' + i) << "\r\n";
    }
    saved_dir = ves::files::current_dir();
    game_settings.install_path = (root / "install").string();
    game_settings.cd_path = (root / "drive").string();
    setenv("VESSARION_DRIVE", game_settings.cd_path.c_str(), 1);
    current_disc = 0;
  }
  void TearDown() override {
    unsetenv("VESSARION_DRIVE");
    change_dir(saved_dir.c_str());
    fs::remove_all(root);
  }
  fs::path root;
  std::string saved_dir;
};

TEST_F(DiscTest, DiscInDriveReadsTheMarker) {
  EXPECT_EQ(disc_in_drive(), -1);  // empty drive
  ASSERT_TRUE(ves::files::insert_disc(2));
  EXPECT_EQ(disc_in_drive(), 2);
  EXPECT_EQ(get_current_dir(), game_settings.cd_path);
  std::ofstream(root / "disc2" / "cd.dat", std::ios::trunc) << "A";
  EXPECT_EQ(disc_in_drive(), 17);  // 'A' - '0': matches no disc
  fs::remove(root / "disc2" / "cd.dat");
  EXPECT_EQ(disc_in_drive(), -1);  // a disc without cd.dat
  std::ofstream(root / "disc2" / "cd.dat", std::ios::trunc);
  EXPECT_EQ(disc_in_drive(), -1);  // an empty cd.dat
}

TEST_F(DiscTest, NothingOrTheRecordedDiscOnlyMakesTheInstallCurrent) {
  current_disc = 2;
  for (int16_t n : {int16_t(0), int16_t(2)}) {
    change_dir(root.c_str());
    prompt_for_disc(n);
    EXPECT_EQ(get_current_dir(), game_settings.install_path);
    EXPECT_EQ(current_disc, 2);
  }
}

TEST_F(DiscTest, PromptWaitsForTheRightDisc) {
  fs::copy_file(fs::path(VES_DEMO_DIR) / "install" / "INSERT.SHP", root / "install" / "INSERT.SHP");
  ASSERT_TRUE(ves::files::insert_disc(2));
  ASSERT_EQ(start_display(), 0);
  screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
  ASSERT_NE(mem_init(), 0);

  // The right disc goes in after five seconds; meanwhile the prompt shows.
  const int64_t start = ves::os::now_us();
  uint8_t seen_while_waiting = 0;
  ves::os::Thread changer = ves::os::start_thread(
      [&] {
        ves::os::sleep_ms(4000);
        seen_while_waiting = FRAME_BUFFER[300 * SCREEN_WIDTH + 252];
        ves::files::insert_disc(1);
      },
      65536, "disc changer");
  const uint64_t presents = ves::dd::display_stats().presents;
  prompt_for_disc(-1);  // -1 asks for disc 1
  changer.join();

  EXPECT_EQ(current_disc, 1);
  EXPECT_EQ(get_current_dir(), game_settings.cd_path);
  EXPECT_GE(ves::os::now_us() - start, 4000000);
  EXPECT_NE(seen_while_waiting, 0);  // the prompt's panel was on screen
  // Blank (fade to black and its present, one present), the picture (one),
  // the fade to its palette (25, later rounds none), blank again (25 + 1 + 1).
  EXPECT_EQ(ves::dd::display_stats().presents - presents, 55u);
  for (int i = 0; i < FRAME_PIXELS; ++i) ASSERT_EQ(FRAME_BUFFER[i], 0) << i;
  mem_shutdown();
  stop_display();
}

TEST(EditTextField, KeysCapacitiesAndBufferSizes) {
  // Scan codes: 1 Escape, 14 Backspace, 28 Enter, 30 'A', 83 Delete.
  struct Case {
    const char* before;
    size_t size;
    int32_t capacity, scan;
    int32_t result;
    const char* after;
  };
  const Case cases[] = {
      {"", 9, 8, 28, 1, ""},                  // Enter
      {"ABC", 9, 8, 30, 0, "ABCA"},           // a letter is appended
      {"ABCDEFGH", 9, 8, 30, 0, "ABCDEFGH"},  // a full field takes nothing
      {"ABC", 9, 8, 14, 0, "AB"},             // Backspace
      {"ABC", 9, 8, 83, 0, "AB"},             // Delete
      {"", 9, 8, 14, 0, ""},                  // Backspace on an empty field
      {"", 9, 8, 1, 2, ""},                   // Escape on an empty field
      {"ABC", 9, 8, 1, 0, ""},                // Escape empties the field
      {"ABC", 9, 8, 59, 0, "ABC"},            // a key without a character
      {"ABC", 4, 8, 30, 0, "ABC"},            // the buffer, not the capacity, is full
      {"AB", 4, 40, 30, 0, "ABA"},            // a capacity larger than the buffer
      {"", 1, 8, 30, 0, ""},                  // room for the NUL only
  };
  const uint8_t* table = scan_char_table;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " scan " + std::to_string(c.scan));
    char buffer[64];
    std::memset(buffer, 0x7E, sizeof buffer);
    std::strcpy(buffer, c.before);
    EXPECT_EQ(edit_text_field(buffer, c.size, c.capacity, c.scan, table), c.result);
    EXPECT_STREQ(buffer, c.after);
    for (size_t i = std::max(c.size, std::strlen(c.before) + 1); i < sizeof buffer; ++i) {
      ASSERT_EQ(buffer[i], 0x7E) << "written past the buffer at " << i;
    }
  }
}

}  // namespace

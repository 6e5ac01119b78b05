/*
 * Checks how GLOM.FIX is read into the global settings and joystick calibration and written back,
 * and how the joystick's dead bands are worked out. The fixture makes a scratch directory the
 * current one, because read_settings looks there, while write_settings writes to the directory in
 * install_path. A read replaces install_path with the file's second line, so a test that writes
 * back into the scratch directory sets it after the read. Values are found by line position, so
 * several tests damage one line of a whole file and then check its neighbours.
 */
#include "engine/core/settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/directories.h"
#include "platform/os/files.h"
#include "space/joystick_calibration.h"

namespace fs = std::filesystem;

namespace {

const char* const FULL_FILE =
    "D:\\\n"
    "C:\\VESS\n"
    "JoyOn 1\n"
    "ThrottleOn 1\n"
    "Joy 1\n"
    "Joy Dead 0.250000\n"
    "Joy cx 500\n"
    "Joy cy 600\n"
    "Joy lx 100\n"
    "Joy ly 200\n"
    "Joy rx 900\n"
    "Joy ry 1000\n"
    "Joy2 1\n"
    "Joy2 cy 300\n"
    "Joy2 ly 50\n"
    "Joy2 ry 550\n"
    "vid trans 1\n"
    "anim trans 0\n"
    "global sound 1\n"
    "planet music 0\n"
    "space music 1\n"
    "space sfx 0\n"
    "booth sfx 1\n"
    "comp speech 0\n"
    "engine noise 1\n"
    "graphic detail 0\n"
    "control method 1\n"
    "orientation 0\n"
    "invulnerability 1\n";

// Changes the first match and leaves later ones alone. A missing match fails the test, so a case
// cannot pass unnoticed on an unaltered file.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("ves_settings_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Taken before the change of directory: TearDown has to step back out before it removes the
    // scratch directory.
    saved = ves::files::current_dir();
    ASSERT_TRUE(change_dir(dir.c_str()));
    // These globals outlive a test, so without the reset one test would start with the values
    // another had read.
    game_settings = GAME_SETTINGS{};
    joystick_calibration = JOYSTICK_CALIBRATION{};
    settings_bad_lines.clear();
  }
  void TearDown() override {
    change_dir(saved.c_str());
    fs::remove_all(dir);
  }
  void write(const std::string& text) {
    // Binary mode keeps carriage returns as given. The temporary stream closes at the end of the
    // statement, so the text is in the file before a test reads it.
    std::ofstream(dir / "GLOM.FIX", std::ios::binary) << text;
  }
  std::string read() {
    std::ifstream in(dir / "GLOM.FIX", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<uint8_t> options() const {
    const GAME_SETTINGS& g = game_settings;
    return {g.m_VidTrans,    g.m_AnimTrans,     g.m_GlobalSound,   g.m_PlanetMusic, g.m_SpaceMusic,
            g.m_SpaceSfx,    g.m_BoothSfx,      g.m_CompSpeech,    g.m_EngineNoise, g.m_GraphicDetail,
            g.m_ControlMethod, g.m_Orientation, g.m_Invulnerability};
  }
  fs::path dir;
  std::string saved;
};

TEST_F(SettingsTest, MissingFileReportsZero) { EXPECT_EQ(read_settings(), 0); }

TEST_F(SettingsTest, ReadsEveryLine) {
  write(FULL_FILE);
  ASSERT_EQ(read_settings(), 1);
  EXPECT_EQ(game_settings.cd_path, "D:\\");
  EXPECT_EQ(game_settings.install_path, "C:\\VESS");
  const auto& c = joystick_calibration;
  EXPECT_EQ(c.m_JoyOn, 1);
  EXPECT_EQ(c.m_ThrottleOn, 1);
  EXPECT_FLOAT_EQ(c.m_JoyDead, 0.25f);
  EXPECT_EQ(std::vector<int>({c.m_CentreX, c.m_CentreY, c.m_LowX, c.m_LowY, c.m_HighX, c.m_HighY}),
            std::vector<int>({500, 600, 100, 200, 900, 1000}));
  EXPECT_EQ(std::vector<int>({c.m_ThrottleCentre, c.m_ThrottleLow, c.m_ThrottleHigh}),
            std::vector<int>({300, 50, 550}));
  // The file has no line for the throttle's dead zone, so it is 0.1 even though the stick's was
  // read as 0.25.
  EXPECT_FLOAT_EQ(c.m_ThrottleDead, 0.1f);
  EXPECT_EQ(options(), std::vector<uint8_t>({1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
}

TEST_F(SettingsTest, WriteThenReadGivesTheSameText) {
  write(FULL_FILE);
  ASSERT_EQ(read_settings(), 1);
  game_settings.install_path = dir.string();
  // The mode comes from the joystick's presence; give it what the file said.
  joystick_calibration.m_JoyMode = 5;
  ASSERT_EQ(write_settings(joystick_calibration), 1);
  std::string expected = replaced(FULL_FILE, "C:\\VESS", dir.string());
  // The comparison covers the number format too: 0.25 has to come back with six decimals for the
  // text to match.
  EXPECT_EQ(read(), expected);
  // Preparing the bands never shifts what is written back.
  prepare_joystick_bands(&joystick_calibration);
  ASSERT_EQ(write_settings(joystick_calibration), 1);
  // With low 100 and centre 500 the prepared relative centre is 400, yet the file must still say
  // 500.
  EXPECT_EQ(read(), expected);
  ASSERT_EQ(read_settings(), 1);
  EXPECT_EQ(joystick_calibration.m_CentreX, 500);
}

TEST_F(SettingsTest, LongPathsAndCarriageReturnsDoNotShiftLines) {
  std::string longpath = "/" + std::string(300, 'x');
  std::string text = replaced(FULL_FILE, "D:\\", longpath);
  // After the insertion the line feed stands at p + 1, so the search goes on at p + 2; a smaller
  // step would find the same line feed again.
  for (size_t p = 0; (p = text.find('\n', p)) != std::string::npos; p += 2) text.insert(p, "\r");
  write(text);
  ASSERT_EQ(read_settings(), 1);
  EXPECT_EQ(game_settings.cd_path, longpath);
  EXPECT_EQ(game_settings.install_path, "C:\\VESS");
  EXPECT_EQ(joystick_calibration.m_CentreX, 500);
  EXPECT_EQ(game_settings.m_Invulnerability, 1);
}

TEST_F(SettingsTest, JoyWithoutNumberSkipsToTheOptionLines) {
  // Lines 6 and 7 are then read as "vid trans" and "anim trans", which do
  // not parse, so those options keep their values.
  write(replaced(FULL_FILE, "Joy 1\n", "Joy\n"));
  // The file's options are just 0 and 1, so 7 and 8 can survive only if no option line was stored
  // in these two fields.
  game_settings.m_VidTrans = 7;
  game_settings.m_AnimTrans = 8;
  ASSERT_EQ(read_settings(), 1);
  EXPECT_EQ(game_settings.m_VidTrans, 7);
  EXPECT_EQ(game_settings.m_AnimTrans, 8);
  EXPECT_EQ(joystick_calibration.m_CentreX, 0);
  EXPECT_FLOAT_EQ(joystick_calibration.m_JoyDead, 0.1f);
}

TEST_F(SettingsTest, DeadZoneWithoutNumberZeroesTheCalibration) {
  write(replaced(FULL_FILE, "Joy Dead 0.250000", "Joy Dead"));
  ASSERT_EQ(read_settings(), 1);
  const auto& c = joystick_calibration;
  EXPECT_FLOAT_EQ(c.m_JoyDead, 0.1f);
  EXPECT_EQ(c.m_JoyOn, 0);
  EXPECT_EQ(c.m_ThrottleOn, 0);
  EXPECT_EQ(std::vector<int>({c.m_CentreX, c.m_CentreY, c.m_LowX, c.m_LowY, c.m_HighX, c.m_HighY,
                              c.m_ThrottleCentre, c.m_ThrottleLow, c.m_ThrottleHigh}),
            std::vector<int>(9, 0));
  EXPECT_EQ(game_settings.m_VidTrans, 1);  // the option lines stay in place
}

TEST_F(SettingsTest, OptionLineEdgeCases) {
  struct Case {
    const char* what;
    std::string text;
    // Option values set before the read and expected after it, both in the order of options().
    std::vector<uint8_t> before, after;
  };
  std::string full = FULL_FILE;
  std::vector<uint8_t> ones(13, 1), file_values = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
  // Works on its own copy of the vector, so "ones" and "file_values" stay unchanged for the cases
  // that follow.
  auto with = [&](std::vector<uint8_t> v, int i, uint8_t x) {
    v[size_t(i)] = x;
    return v;
  };
  const Case cases[] = {
      {"ends after line 28: invulnerability 0", full.substr(0, full.find("invulnerability")), ones,
       with(file_values, 12, 0)},
      {"ends after line 20: later options as they were", full.substr(0, full.find("space music")),
       ones, {1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
      {"257 is stored as 1", replaced(full, "planet music 0", "planet music 257"), ones,
       with(file_values, 3, 1)},
      {"an unparsable option keeps its value", replaced(full, "booth sfx 1", "booth sfx on"),
       with(ones, 6, 9), with(file_values, 6, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.text);
    GAME_SETTINGS& g = game_settings;
    // The pointers must keep the order of options(), because the same index is used for setting
    // the values and for comparing them.
    uint8_t* fields[] = {&g.m_VidTrans,    &g.m_AnimTrans,    &g.m_GlobalSound,   &g.m_PlanetMusic,
                         &g.m_SpaceMusic,  &g.m_SpaceSfx,     &g.m_BoothSfx,      &g.m_CompSpeech,
                         &g.m_EngineNoise, &g.m_GraphicDetail, &g.m_ControlMethod, &g.m_Orientation,
                         &g.m_Invulnerability};
    for (int i = 0; i < 13; ++i) *fields[i] = c.before[size_t(i)];
    ASSERT_EQ(read_settings(), 1);
    EXPECT_EQ(options(), c.after);
  }
}

TEST_F(SettingsTest, WriteFailureIsReportedAndLeavesNoFile) {
  // The parent exists but the last directory does not; the write has to report that, not create
  // it.
  game_settings.install_path = (dir / "missing").string();
  testing::internal::CaptureStderr();
  EXPECT_EQ(write_settings(joystick_calibration), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "GLOM.FIX: cannot be written: no directory " + (dir / "missing").string() + "\n");
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(SettingsTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  write(FULL_FILE);
  ASSERT_EQ(read_settings(), 1);
  game_settings.install_path = dir.string();
  game_settings.m_VidTrans = 0;
  const struct {
    int error;
    const char* line;
  } cases[] = {{ENOSPC, "GLOM.FIX: cannot be written: No space left on device\n"},
               {EACCES, "GLOM.FIX: cannot be written: Permission denied\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Armed anew for each case, since it applies to the next write alone.
    ves::files::fail_next_write(0, c.error);
    testing::internal::CaptureStderr();
    EXPECT_EQ(write_settings(joystick_calibration), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    EXPECT_EQ(read(), FULL_FILE);
    // A single entry, GLOM.FIX itself: a failed write leaves neither a half-written file nor a
    // backup beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_EQ(game_settings.m_VidTrans, 0);  // still in force
  }
}

// A damaged file used to be rewritten without a word, its unread values
// lost: the first write keeps it as GLOM.FIX.bak and names the lines.
TEST_F(SettingsTest, ADamagedFileIsKeptAsBakAtTheFirstWrite) {
  const std::string ended_early = FULL_FILE;
  const struct {
    std::string text;
    std::vector<int32_t> bad;
    const char* said;
  } cases[] = {
      {replaced(FULL_FILE, "anim trans 0", "anim trans x"), {18}, "line 18"},
      {replaced(FULL_FILE, "Joy Dead 0.250000", "Joy Dead"), {6}, "line 6"},
      {replaced(replaced(FULL_FILE, "Joy cx 500", "Joy cx ?"), "orientation 0", "orient 0"), {7, 28}, "lines 7, 28"},
      {ended_early.substr(0, ended_early.find("invulnerability")), {}, nullptr},  // an older file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A backup from the case before would otherwise satisfy the checks, or break the last case,
    // which expects none.
    fs::remove(dir / "GLOM.FIX.bak");
    write(c.text);
    ASSERT_EQ(read_settings(), 1);
    EXPECT_EQ(settings_bad_lines, c.bad);
    game_settings.install_path = dir.string();
    testing::internal::CaptureStderr();
    ASSERT_EQ(write_settings(joystick_calibration), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    std::ifstream bak_in(dir / "GLOM.FIX.bak", std::ios::binary);
    std::stringstream bak;
    bak << bak_in.rdbuf();
    if (c.said) {
      EXPECT_EQ(said, std::string("GLOM.FIX: ") + c.said + " did not read; the old file is kept as GLOM.FIX.bak\n");
      EXPECT_EQ(bak.str(), c.text);
    } else {
      EXPECT_EQ(said, "");
      EXPECT_FALSE(fs::exists(dir / "GLOM.FIX.bak"));
    }
    // A whole file now, and the next write says nothing more.
    const std::string rewritten = read();
    EXPECT_EQ(std::count(rewritten.begin(), rewritten.end(), '\n'), 29);
    testing::internal::CaptureStderr();
    ASSERT_EQ(write_settings(joystick_calibration), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

// Positions are first made relative to the low end, then the dead zone is taken as a fraction of
// the relative centre on either side: X has 600 - 100 = 500, and a tenth of that gives 450 to 550.
TEST(JoystickCalibration, BandsFromTheRecordedCalibration) {
  JOYSTICK_CALIBRATION c;
  c.m_JoyDead = 0.1f;
  c.m_LowX = 100, c.m_CentreX = 600, c.m_HighX = 1100;
  c.m_LowY = 0, c.m_CentreY = 333, c.m_HighY = 700;
  c.m_ThrottleLow = 10, c.m_ThrottleCentre = 110, c.m_ThrottleHigh = 210;
  // The bands depend on the mode: the second calibration below leaves it at its default and gets
  // none.
  c.m_JoyMode = 5;
  c.m_RawX = 42;
  prepare_joystick_bands(&c);
  EXPECT_EQ(c.m_RawX, 0);
  EXPECT_EQ(c.m_RelCentreX, 500);
  EXPECT_EQ(c.m_RelHighX, 1000);
  EXPECT_EQ(c.m_BandLowX, 450);
  EXPECT_EQ(c.m_BandHighX, 550);
  EXPECT_EQ(c.m_BandLowY, 299);   // trunc(333 - 33.3)
  EXPECT_EQ(c.m_BandHighY, 366);  // trunc(333 + 33.3)
  EXPECT_EQ(c.m_RelThrottleCentre, 100);
  // The throttle uses its own dead zone, not set here: a tenth of 110 - 10 = 100 gives 90 and 110.
  EXPECT_EQ(c.m_ThrottleBandLow, 90);
  EXPECT_EQ(c.m_ThrottleBandHigh, 110);
  EXPECT_EQ(c.m_CentreX, 600);  // the recorded values stay as they were

  JOYSTICK_CALIBRATION none;  // no joystick: no bands
  none.m_CentreX = 600;
  prepare_joystick_bands(&none);
  EXPECT_EQ(none.m_BandHighX, 0);
}

}  // namespace

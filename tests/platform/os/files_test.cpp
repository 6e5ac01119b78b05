/*
 * Checks how the file layer turns Windows-style names into real paths and how it replaces a file's
 * contents. Each test runs in a fresh scratch tree that the fixture makes the layer's current
 * directory, so relative names resolve against it. The name tests compare the resolved path with
 * the spelling on disk. The write tests arm a failure hook, then look at the error code, the old
 * contents and the number of files left.
 */
#include "platform/os/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's trees.
    root = fs::temp_directory_path() / ("ves_files_" + std::to_string(::getpid()));
    fs::create_directories(root / "Data" / "Sub");
    std::ofstream(root / "Data" / "Sub" / "Music.IFF") << "x";
    std::ofstream(root / "GLOM.FIX") << "y";
    // The current directory is kept by the layer and outlasts the fixture, so TearDown puts it
    // back before the tree is deleted.
    saved = ves::files::current_dir();
    ASSERT_TRUE(ves::files::set_current_dir(root.string()));
  }
  void TearDown() override {
    ves::files::set_current_dir(saved);
    fs::remove_all(root);
  }
  fs::path root;
  std::string saved;
};

TEST_F(FilesTest, MatchesComponentsWithoutCaseAndWindowsSeparators) {
  auto r = ves::files::resolve("DATA\\sub\\music.iff");
  ASSERT_TRUE(r);
  // The result carries the spelling found on disk, not the one asked for.
  EXPECT_EQ(*r, (root / "Data" / "Sub" / "Music.IFF").string());
  EXPECT_TRUE(ves::files::resolve("glom.fix"));
  EXPECT_FALSE(ves::files::resolve("data/sub/missing.iff"));
}

TEST_F(FilesTest, RefusesNamesThatLeaveTheDirectory) {
  // "Data/Sub/.." would still lie inside the root, yet it is refused like the names that climb out
  // of it.
  for (const char* name : {"/etc/passwd", "\\etc\\passwd", "C:\\GAME\\X.IFF", "c:x", "..\\x",
                           "Data/../../x", "Data/Sub/..", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ves::files::name_allowed(name));
    // With false a missing file is no reason to fail, so the refusal must come from the name
    // itself.
    EXPECT_FALSE(ves::files::resolve(name, false));
  }
}

TEST_F(FilesTest, NewLastComponentOnlyWithoutMustExist) {
  auto r = ves::files::resolve("data/NEW.TXT", false);
  ASSERT_TRUE(r);
  // The existing directory takes its spelling from disk, while the new last component stays as
  // given. A missing parent is still an error.
  EXPECT_EQ(*r, (root / "Data" / "NEW.TXT").string());
  EXPECT_FALSE(ves::files::resolve("nodir/NEW.TXT", false));
}

TEST_F(FilesTest, CurrentDirectoryIsTheLayersOwn) {
  ASSERT_TRUE(ves::files::set_current_dir("DATA\\SUB"));
  EXPECT_EQ(ves::files::current_dir(), (root / "Data" / "Sub").string());
  // Only the layer's directory moves; the process's working directory stays where it was.
  EXPECT_NE(fs::current_path(), root / "Data" / "Sub");
  EXPECT_FALSE(ves::files::set_current_dir("Music.IFF"));  // a file, not a directory
  EXPECT_FALSE(ves::files::set_current_dir("D:\\"));
  // The two refused changes above leave the earlier directory in force.
  EXPECT_EQ(ves::files::current_dir(), (root / "Data" / "Sub").string());
}

TEST_F(FilesTest, WriteAtomicReplacesWholeFile) {
  // The lower-case name must land in the existing GLOM.FIX. A second file beside it would make the
  // count below 2.
  ASSERT_TRUE(ves::files::write_atomic("glom.fix", "new contents\n"));
  std::ifstream in(root / "GLOM.FIX");
  std::string s((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(s, "new contents\n");
  size_t files = 0;
  for (auto& e : fs::directory_iterator(root)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);  // no temporary left behind
  EXPECT_FALSE(ves::files::write_atomic("nodir/x", "z"));
}

TEST_F(FilesTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
  // A write cut short (the test hook stands for a full disk), at the start,
  // midway and after all bytes but before the rename.
  for (int64_t after : {0, 5, 100}) {
    SCOPED_TRACE(after);
    // The text is 31 bytes long, so 0 fails before the first byte, 5 partway through, and 100 lies
    // beyond the last byte.
    ves::files::fail_next_write(after);
    // Cleared so that the code checked below can only come from this call.
    errno = 0;
    EXPECT_FALSE(ves::files::write_atomic("glom.fix", "replacement that must not land\n"));
    EXPECT_EQ(errno, ENOSPC);
    std::ifstream in(root / "GLOM.FIX");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "y");
    size_t files = 0;
    for (auto& e : fs::directory_iterator(root)) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
  }
  // The failure is taken once: the next write lands.
  EXPECT_TRUE(ves::files::write_atomic("glom.fix", "x"));
}

TEST_F(FilesTest, ARefusedDirectoryMakesNoTemporary) {
  // Stands for a directory without write permission (tests may run as root,
  // so permissions cannot show it).
  ves::files::fail_next_write(0, EACCES);
  // The hook was given EACCES here; armed without a code, as in the test above, it reports ENOSPC.
  errno = 0;
  EXPECT_FALSE(ves::files::write_atomic("glom.fix", "replacement that must not land\n"));
  EXPECT_EQ(errno, EACCES);
  std::ifstream in(root / "GLOM.FIX");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "y");
  size_t files = 0;
  for (auto& e : fs::directory_iterator(root)) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
  EXPECT_TRUE(ves::files::write_atomic("glom.fix", "x"));
}

}  // namespace

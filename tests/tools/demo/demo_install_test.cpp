// The demo install a player plays from (scripts/run): a rebuild of the demo
// data writes no saved game or settings over the player's, and scripts/run
// builds nothing into it while a running game holds the instance lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/program.h"
#include "tools/common/file_bytes.h"
#include "tools/common/run_command.h"
#include "tools/common/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using ves::tools::Bytes;
using ves::tools::read_file;
using ves::tools::write_file;

using RUN = ves::tools::COMMAND_RUN;
using ves::tools::run_command;

std::string text_of(const std::string& path) {
  const auto bytes = read_file(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "(missing)";
}

// A player's slot 2 and options survive a rebuild; a slot that went missing
// comes back as the demo's. (The build used to write all ten slots and the
// settings afresh, so a saved game came back "EMPTY".)
TEST(DemoInstall, ARebuildKeepsThePlayersSavedGamesAndSettings) {
  ves::tools::ScratchDir dir(false);
  const std::string make = std::string(VES_OUT_DIR) + "/make_demo " + dir.path() + " gameflow saves settings";
  const std::string install = dir.file("install/"), saves = dir.file("saves/");
  RUN r = run_command(make);
  ASSERT_EQ(r.code, 0) << r.out;
  const auto demo_slot = read_file(saves + "GAME02.IFF");
  ASSERT_TRUE(demo_slot);
  EXPECT_EQ(read_file(install + "GAME02.IFF"), demo_slot);

  const Bytes played = *read_file(saves + "GAME00.IFF");
  ASSERT_NE(played, *demo_slot);
  ASSERT_TRUE(write_file(install + "GAME02.IFF", played));
  std::string settings = text_of(install + "GLOM.FIX");
  const size_t at = settings.find("anim trans 1");
  ASSERT_NE(at, std::string::npos);
  settings.replace(at, 12, "anim trans 0");
  ASSERT_TRUE(write_file(install + "GLOM.FIX", settings));
  fs::remove(install + "GAME03.IFF");

  r = run_command(make);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(read_file(install + "GAME02.IFF"), played);
  EXPECT_EQ(text_of(install + "GLOM.FIX"), settings);
  EXPECT_EQ(read_file(install + "GAME03.IFF"), read_file(saves + "GAME03.IFF"));
  // The demo's own slots, which tests copy, are the demo's still.
  EXPECT_EQ(read_file(saves + "GAME02.IFF"), demo_slot);
  EXPECT_EQ(run_command(std::string(VES_OUT_DIR) + "/make_demo " + dir.path() + " nothing").code, 2);
}

// scripts/run, copied into a tree whose setup, build and game only say that
// they ran: with the lock free it sets up, builds and plays; with the lock
// held, as by a running game, it says why and does none of them.
TEST(DemoInstall, RunBuildsNothingWhileAGameHoldsTheInstanceLock) {
  ves::tools::ScratchDir dir(false);
  fs::create_directories(dir.file("scripts"));
  fs::create_directories(dir.file("build/demo/install"));
  fs::create_directories(dir.file("build/bin"));
  fs::copy_file(std::string(VES_SOURCE_DIR) + "/scripts/run", dir.file("scripts/run"));
  const std::string log = dir.file("ran.txt");
  for (const char* stub : {"scripts/setup", "scripts/build", "build/bin/vessarion"}) {
    ASSERT_TRUE(write_file(dir.file(stub), "#!/bin/sh\necho " + std::string(stub) + " >> " + log + "\n"));
    fs::permissions(dir.file(stub), fs::perms::owner_all);
  }
  const std::string lock = dir.file(std::string(INSTANCE_NAME) + ".lock");
  const std::string command = "VESSARION_LOCKDIR=" + dir.path() + " " + dir.file("scripts/run");

  RUN r = run_command(command);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(text_of(log), "scripts/setup\nscripts/build\nbuild/bin/vessarion\n");
  fs::remove(log);

  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  r = run_command(command);
  close(fd);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "run: a game is running (it holds " + lock +
                       "); nothing is built into its install while it plays: end it first\n");
  EXPECT_FALSE(fs::exists(log));
}

}  // namespace

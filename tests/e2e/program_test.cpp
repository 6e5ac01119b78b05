// The program as a player starts it: start-up, the message loop, focus
// changes, closing, and the fatal exits.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "run_support.h"

namespace {

using namespace e2e;

// Fatal exits put this in front of their message on standard error and end it with a newline. The
// tests compare the whole text, so anything extra printed there fails them.
const std::string CAPTION = "Vessarion 2 - The Gloamfall.: ";
// By then the first scene has faded in and the pointer stands at the centre.
const char* const SCENE_UP = "8000";

TEST(Program, WithoutSettingsShowsTheInstallMessageBeforeAnyWindow) {
  Install install(false);
  Result r = run_program(Launch{install.dir(), "0 shot start\n100 close\n", {}, {}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, CAPTION + "You must run 'install.exe' to install Vessarion 2 to your hard-disk.\n");
  EXPECT_EQ(check_golden_text("no_settings.stderr", r.err), "");
  EXPECT_FALSE(r.has_shot("start"));  // the script starts with the window
}

// The game runs its first pass up to the first scene, which stands still
// until the window is closed.
TEST(Program, ShowsTheFirstSceneAndClosesCleanly) {
  Install install;
  // SCENE_UP is text, not a number, so that it can stand straight in front of an event: the script
  // reads 8000 shot open, with the close 100 ms later.
  Result r = run_program(Launch{install.dir(), std::string(SCENE_UP) + " shot open\n8100 close\n", {}, {}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(check_golden_text("first_pass.stdout", r.out), "");
  ASSERT_TRUE(r.has_shot("open"));
  EXPECT_EQ(check_first_scene(r.shots / "open.png"), "");
  // The instance lock went with it: the next start is not a second copy.
  Result again = run_program(Launch{install.dir(), "50 shot again\n60 close\n", {}, r.work->path() / "lock"});
  // This start used the first run's own lock directory, which still exists because r.work shares
  // its ownership.
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_TRUE(again.has_shot("again"));
}

TEST(Program, SecondCopyEndsAtOnceWithoutOutput) {
  Install install;
  TempDir lock("lock");
  // The close lies more than a day ahead (100000000 ms), so this copy stays up until it is killed
  // below; start returns without waiting for it.
  Running first = start(Launch{install.dir(), "100000000 close\n", {}, lock.path()});
  // Wait until the first copy holds the lock.
  const std::string lock_file = (lock.path() / "Vessarion2.lock").string();
  bool held = false;
  // Up to 2000 tries with 5 ms between them, about 10 seconds in all.
  for (int i = 0; i < 2000 && !held; ++i) {
    // Without O_CREAT the open fails until the first copy has made the file, and the loop tries
    // again.
    int fd = ::open(lock_file.c_str(), O_RDWR);
    if (fd >= 0) {
      // An flock belongs to the open file description, so this descriptor competes with the first
      // copy's; LOCK_NB makes the call fail at once when the lock is taken.
      held = flock(fd, LOCK_EX | LOCK_NB) != 0;
      // Here the probe itself got the lock and must give it back, or the first copy could find it
      // taken and end as if it were the second.
      if (!held) flock(fd, LOCK_UN);
      ::close(fd);
    }
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(held);
  // There is no close in this script: a second copy that kept running would reach the 20 second
  // timeout and leave exit code -1.
  Result second = run_program(Launch{install.dir(), "0 shot second\n", {}, lock.path(), 20});
  kill_and_wait(first);
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, "");
  EXPECT_FALSE(second.has_shot("second"));
}

// Without a display and without VESSARION_HEADLESS the game ran headless at
// full speed, printed nothing and never ended.
TEST(Program, WithoutADisplaySaysSoAndEnds) {
  Install install;
  Launch launch{install.dir(), "", {}, {}, 30};
  // With this off, start drops DISPLAY and WAYLAND_DISPLAY from the inherited environment and does
  // not set VESSARION_HEADLESS, so the result is the same on a desktop machine.
  launch.headless = false;
  const Result r = run_program(launch);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "no display: set VESSARION_HEADLESS=1 to run without one\n");
}

TEST(Program, FocusLostAndGainedRepaintsTheSameFrame) {
  Install install;
  Result r = run_program(Launch{install.dir(),
                     "8000 shot before\n"
                     "8100 focus lost\n"
                     "8110 lose surfaces\n"
                     "8200 shot away\n"
                     "8300 focus gained\n"
                     "8400 shot after\n"
                     "8500 focus gained   # a second activation changes nothing\n"
                     "8520 focus lost\n"
                     "8530 focus lost\n"
                     "8600 focus gained\n"
                     "8900 shot again   # after the voices resumed and the next frame\n"
                     "9000 close\n",
                     {}, {}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  // The shot named away is not compared: it falls between the loss of the surfaces and the return
  // of the focus.
  for (const char* name : {"before", "after", "again"}) {
    ASSERT_TRUE(r.has_shot(name)) << name;
    EXPECT_EQ(check_first_scene(r.shots / (std::string(name) + ".png")), "") << name;
  }
}

TEST(Program, FailedRestoresEndWithTheirMessages) {
  struct Case {
    const char* fault;
    const char* message;
  };
  for (const Case& c : {Case{"fail restore front", "Restore (FrontBuffer) failed!"},
                        Case{"fail restore back", "Restore (BackBuffer) failed!"}}) {
    Install install;
    // The fault is set before the surfaces are lost, both at 100 ms in line order, and the restore
    // it breaks comes with the focus at 300.
    Result r = run_program(Launch{install.dir(),
                       std::string("100 ") + c.fault + "\n100 lose surfaces\n200 focus lost\n300 focus gained\n"
                                                       "500 close\n",
                       {}, {}});
    EXPECT_EQ(r.exit_code, 1) << c.fault;
    EXPECT_EQ(r.out.find("Fatal Error"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, CAPTION + c.message + "\n");
  }
}

TEST(Program, DisplayThatFailsToStartIsFatal) {
  Install install;
  Result r = run_program(Launch{install.dir(), "0 fail display\n", {}, {}});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, CAPTION + "DirectX Failed to Start - Check that you have DirectX v3(or above) installed.\n");
}

TEST(Program, LongFatalMessageIsCutTo255Characters) {
  Install install;
  std::string text;
  // The letters run through the alphabet so that a cut at another place shows: the last character
  // kept has index 254, and 254 % 26 = 20 gives u.
  for (int i = 0; i < 400; ++i) text += static_cast<char>('a' + i % 26);
  Result r = run_program(Launch{install.dir(), "", {{"VESSARION_TEST_FATAL", text}}, {}});
  EXPECT_EQ(r.exit_code, 1);
  // The caption does not count towards the 255 characters.
  EXPECT_EQ(r.err, CAPTION + text.substr(0, 255) + "\n");
  EXPECT_EQ(check_golden_text("long_fatal.stderr", r.err), "");
}

TEST(Program, MalformedScriptLineStopsTheProgramNamingTheLine) {
  struct Case {
    const char* lines;
    int bad;
  };
  Install install;
  for (const Case& c : {Case{"50 key 300 down\n", 3}, Case{"50 mouse move 1\n", 3}, Case{"50 dance\n", 3},
                        Case{"x close\n", 3}, Case{"50 shot ../up\n", 3}, Case{"50 close\n40 close\n", 4}}) {
    Result r = run_program(Launch{install.dir(), std::string("# a comment\n10 shot fine\n") + c.lines, {}, {}});
    EXPECT_EQ(r.exit_code, 2) << c.lines;
    EXPECT_NE(r.err.find(" line " + std::to_string(c.bad) + ": "), std::string::npos) << r.err;
    // Even the good shot at 10 ms must be absent: a bad line further down stops the run before any
    // earlier event plays.
    EXPECT_FALSE(r.has_shot("fine"));
  }
}

TEST(Program, RunsAreReplayedExactly) {
  Install install;
  const std::string script =
      "8000 mouse move 150 80\n8100 mouse down 0\n8150 mouse up 0\n8333 shot a\n8400 close\n";
  Result one = run_program(Launch{install.dir(), script, {{"VESSARION_SEED", "7"}}, {}});
  Result two = run_program(Launch{install.dir(), script, {{"VESSARION_SEED", "7"}}, {}});
  EXPECT_EQ(one.exit_code, 0);
  EXPECT_EQ(two.exit_code, 0);
  EXPECT_EQ(one.out, two.out);
  std::vector<uint8_t> a, b;
  int w, h;
  ASSERT_TRUE(read_png(one.shots / "a.png", a, w, h));
  ASSERT_TRUE(read_png(two.shots / "a.png", b, w, h));
  // The runs are compared with each other, not with a golden, so no boxes are left out and the
  // animated objects must match too.
  EXPECT_EQ(a, b);
}

}  // namespace

// The path players take, in a real window: the game started windowed on an X
// server (Xvfb) with one saved game, the pointer moved onto "New game" and
// clicked by the window system's own pointer (xdotool), and the plaza shown.
// Skipped only where Xvfb or xdotool is missing (scripts/setup installs
// both).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "run_support.h"
#include "tools/common/file_bytes.h"
#include "tools/common/run_command.h"

namespace {

using namespace e2e;
using namespace std::chrono_literals;
using clock_type = std::chrono::steady_clock;

// The desktop: a screen on which the largest whole scale (1) would leave most
// of it black, so the window is the sharp 4:3 fit, 1024x768.
constexpr int SCREEN_W = 1366, SCREEN_H = 768;
constexpr int WINDOW_W = 1024, WINDOW_H = 768;
// "New game" on the title, in the picture.
constexpr int NEW_GAME_X = 339, NEW_GAME_Y = 447;

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// An X server of its own, on a display number it picks itself.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    m_Pid = fork();
    if (m_Pid == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "x24";
      std::freopen("/dev/null", "w", stderr);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = clock_type::now() + 30s;
    while (clock_type::now() < deadline && poll(&p, 1, 100) >= 0) {
      char c;
      if (!(p.revents & (POLLIN | POLLHUP))) continue;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (!number.empty()) m_Display = ":" + number;
  }
  ~Xvfb() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGTERM);
    int status;
    waitpid(m_Pid, &status, 0);
  }
  const std::string& display() const { return m_Display; }

 private:
  pid_t m_Pid = -1;
  std::string m_Display;
};

// Runs xdotool on the display; its standard output.
std::string xdotool(const Xvfb& x, const std::string& args) {
  return ves::tools::run_command("DISPLAY=" + x.display() + " xdotool " + args + " 2>/dev/null").out;
}

// Polls until check gives true or the time is up.
template <typename F>
bool wait_for(std::chrono::seconds limit, F check) {
  const auto deadline = clock_type::now() + limit;
  while (clock_type::now() < deadline) {
    if (check()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// The last shot written so far (shots are named by their time, zero-padded).
fs::path newest_shot(const fs::path& dir) {
  fs::path newest;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".png" && e.path().filename() > newest.filename()) newest = e.path();
  return newest;
}

bool same_picture(const fs::path& a, const fs::path& b) {
  std::vector<uint8_t> pa, pb;
  int wa, ha, wb, hb;
  return read_png(a, pa, wa, ha) && read_png(b, pb, wb, hb) && wa == wb && ha == hb && pa == pb;
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Kills the game when the test ends, however it ends.
struct Ending {
  Running& running;
  ~Ending() { kill_and_wait(running); }
};

TEST(LiveWindow, NewGameClickedOnTheTitleShowsThePlaza) {
  if (!on_path("Xvfb") || !on_path("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup)";
  Install install;
  fs::copy_file(fs::path(VES_DEMO_DIR) / "install" / "GAME00.IFF", install.dir() / "GAME00.IFF",
                fs::copy_options::overwrite_existing);

  // The title as the headless game shows it: the pointer at its start, in the
  // picture's corner, and on the button.
  const std::string to_button = "mouse move " + std::to_string(NEW_GAME_X) + " " + std::to_string(NEW_GAME_Y);
  const Result title = run_program(Launch{
      install.dir(),
      "2000 shot title\n2100 mouse move -320 -240\n2300 shot corner\n2400 " + to_button + "\n2600 shot button\n2700 close\n",
      {},
      {}});
  ASSERT_TRUE(title.has_shot("title") && title.has_shot("corner") && title.has_shot("button")) << title.err;

  Xvfb x;
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
  // A shot every quarter of a second, named by its time.
  std::string script;
  for (int ms = 250; ms <= 100000; ms += 250) {
    char line[32];
    std::snprintf(line, sizeof line, "%d shot t%06d\n", ms, ms);
    script += line;
  }
  // No sound device: an ALSA device that is not there.
  Launch launch{install.dir(),
                script,
                {{"DISPLAY", x.display()},
                 {"VESSARION_WINDOWED", "1"},
                 {"SDL_AUDIODRIVER", "alsa"},
                 {"AUDIODEV", "ves_no_such_device"}},
                {}};
  launch.headless = false;
  Running game = start(launch);
  Ending ending{game};
  const fs::path shots = game.work->path() / "shots";
  // Each step is seen done in the shots before the next, however slowly a
  // busy machine runs the game.
  auto shows = [&](const std::string& reference, std::chrono::seconds limit) {
    return wait_for(limit, [&] {
      const fs::path shot = newest_shot(shots);
      return !shot.empty() && same_picture(shot, title.shots / (reference + ".png"));
    });
  };

  ASSERT_TRUE(shows("title", 40s)) << "the title did not show";
  // The window, by then the one the renderer draws into (a renderer may
  // replace the first one).
  std::string window, geometry;
  ASSERT_TRUE(wait_for(20s, [&] {
    std::istringstream ids(xdotool(x, "search --name '^Vessarion 2'"));
    for (std::string id; ids >> id;) {
      geometry = xdotool(x, "getwindowgeometry --shell " + id);
      if (geometry.find("WIDTH=") != std::string::npos) window = id;
    }
    return !window.empty();
  })) << "no window";
  EXPECT_NE(geometry.find("WIDTH=" + std::to_string(WINDOW_W) + "\n"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("HEIGHT=" + std::to_string(WINDOW_H) + "\n"), std::string::npos) << geometry;

  // The window system's pointer moves to positions only. Into the far corner
  // and then the near one, which puts the game's pointer into the picture's
  // corner too, whatever the pointer's place before; then onto the button.
  auto move = [&](int px, int py) {  // to the middle of the picture's pixel
    xdotool(x, "mousemove --window " + window + " " + std::to_string((2 * px + 1) * WINDOW_W / 1280) + " " +
                   std::to_string((2 * py + 1) * WINDOW_H / 960));
  };
  bool cornered = false;
  for (int tries = 0; tries < 3 && !cornered; ++tries) {
    move(639, 479);
    std::this_thread::sleep_for(500ms);
    move(0, 0);
    cornered = shows("corner", 10s);
  }
  ASSERT_TRUE(cornered) << "the game's pointer did not follow into the corner";
  move(NEW_GAME_X, NEW_GAME_Y);
  ASSERT_TRUE(shows("button", 20s)) << "the game's pointer did not follow onto the button";
  // The button is held until the title goes.
  xdotool(x, "mousedown 1");
  EXPECT_TRUE(wait_for(20s, [&] { return !same_picture(newest_shot(shots), title.shots / "button.png"); }));
  xdotool(x, "mouseup 1");

  std::string last;
  EXPECT_TRUE(wait_for(60s, [&] {
    const fs::path shot = newest_shot(shots);
    if (shot.empty()) return false;
    last = check_first_scene(shot);
    return last.empty();
  })) << "the plaza did not show: " << last;

  kill_and_wait(game);
  // Without a sound device one line says so, however often the sound is
  // opened, and the sound library's own complaints are not shown.
  const auto bytes = ves::tools::read_file((game.work->path() / "stderr").string());
  const std::string err = bytes ? std::string(bytes->begin(), bytes->end()) : "";
  EXPECT_EQ(count_of(err, "no sound device: playing silently\n"), 1) << err;
  EXPECT_EQ(count_of(err, "ALSA lib"), 0) << err;
}

}  // namespace

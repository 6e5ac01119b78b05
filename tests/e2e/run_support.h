// Runs the real vessarion program headless, as a player's machine would,
// and collects what it leaves: exit code, standard output and error, shots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/writers/containers/byte_writer.h"

namespace e2e {

namespace fs = std::filesystem;

// A temporary directory removed at the end of the test.
class TempDir {
 public:
  explicit TempDir(const std::string& tag);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return m_Path; }

 private:
  fs::path m_Path;
};

// Copies the demo data's install files (all but GLOM.FIX, and the demo's
// own saved-game slots) into dir. Without the demo's saved games every slot
// is empty, as on a first run, so that the game passes the title screen by
// and starts a new game.
void copy_demo_install(const fs::path& dir, bool with_saves = false);
// Copies the demo's disc n (1-3) into dir; its movies only when asked (a
// movie that is not there ends at once, so the game's flow goes on).
void copy_demo_disc(int n, const fs::path& dir, bool with_movies = false);

// An install directory with the demo data and a GLOM.FIX (29 lines) whose
// paths point at it and at a copy of disc 1 beside it (with its movies when
// asked), and the demo's saved games when asked.
class Install {
 public:
  explicit Install(bool with_settings = true, bool with_movies = false, bool with_saves = false);
  const fs::path& dir() const { return m_Install; }
  fs::path disc() const { return m_Root.path() / "disc1"; }

 private:
  TempDir m_Root;
  fs::path m_Install;
};

// Replaces an IFF file of the install by a copy with the chunk's data
// replaced wherever it is (inside its FORMs too), or the chunk left out when
// there is no replacement.
void change_chunk(const Install& install, const std::string& file_name, const std::string& id,
                  const std::optional<ves::tools::Bytes>& data = std::nullopt);
// The same on the install's GAMEFLOW.IFF.
void change_gameflow(const Install& install, const std::string& id,
                     const std::optional<ves::tools::Bytes>& data = std::nullopt);
// The install's settings (GLOM.FIX) with the mouse as the control method.
void steer_by_mouse(const Install& install);

struct Launch {
  fs::path cwd;                              // the directory it starts in
  std::string script;                        // VESSARION_INPUT, when not empty
  std::map<std::string, std::string> env;    // more variables
  fs::path lock_dir;                         // VESSARION_LOCKDIR (default: a private one)
  int timeout_s = 60;
  // False: a live run, on the display that env names (DISPLAY), never on
  // the test's own.
  bool headless = true;
};

struct Result {
  int exit_code = -1;  // -1 when killed or timed out
  bool timed_out = false;
  std::string out, err;
  fs::path shots;  // where the shots went (inside the result's own directory)
  std::shared_ptr<TempDir> work;
  bool has_shot(const std::string& name) const;
};

// An input script built event by event.
class Script {
 public:
  Script& at(int ms, const std::string& event) {
    m_Text += std::to_string(ms) + " " + event + "\n";
    return *this;
  }
  // A move at ms and a left click 100 ms later.
  Script& click(int ms, const std::string& move) {
    return at(ms, move).at(ms + 100, "mouse down 0").at(ms + 150, "mouse up 0");
  }
  Script& shot(int ms, const std::string& name) { return at(ms, "shot " + name); }
  const std::string& text() const { return m_Text; }

 private:
  std::string m_Text;
};

// Runs build/bin/vessarion with VESSARION_HEADLESS=1 (unless live), the script, a shots
// directory, a lock directory and VESSARION_SEED=1 (unless the launch gives
// a seed); every other VESSARION_ variable of the test's own environment is
// removed.
Result run_program(const Launch& run);

// A started program that the test ends itself.
struct Running {
  int pid = -1;
  std::shared_ptr<TempDir> work;
};
Running start(const Launch& run);
void kill_and_wait(Running& running);

// Decodes an 8-bit RGB or RGBA PNG into RGB.
bool read_png(const fs::path& file, std::vector<uint8_t>& rgb, int& width, int& height);
bool write_png(const fs::path& file, const std::vector<uint8_t>& rgb, int width, int height);

// A box of pixels: left, top, width, height.
struct BOX {
  int x, y, w, h;
};

// Compares with tests/e2e/golden/NAME, leaving out the pixels of the boxes.
// With VESSARION_UPDATE_GOLDEN=1 the golden is rewritten instead (and the
// check passes). Empty when equal, else what differs.
std::string check_golden_picture(const std::string& name, const fs::path& shot, const std::vector<BOX>& ignore = {});
// Each shot taken and equal to its golden PREFIX + SHOT.png (gtest checks).
void expect_goldens(const Result& r, const std::string& prefix, const std::vector<std::string>& shots);
// The demo's first scene (HERMES.IFF scene 2, the pointer at the centre)
// against first_scene.png, its animated objects left out: they show the
// frame of the shot's time.
std::string check_first_scene(const fs::path& shot);
// The same scene loaded again later in the run: the hover car is left out
// too, parked or gone by a roll of the random generator at each load, which
// the run has drawn from meanwhile.
std::string check_first_scene_reloaded(const fs::path& shot);
std::string check_golden_text(const std::string& name, const std::string& text);

}  // namespace e2e

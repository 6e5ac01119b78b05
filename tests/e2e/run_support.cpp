/*
 * Builds throwaway installs, runs the game in them as a child process and compares what it leaves
 * with stored goldens. An Install is copied and given its settings first; change_chunk and
 * steer_by_mouse can then alter its files before a launch. start forks the program with a filtered
 * environment and its output sent to files in a work directory, and run_program waits for it under
 * a deadline and reads those files into a Result. The Result shares ownership of the directory, so
 * the shots stay on disk for the picture checks as long as it lives.
 */
#include "run_support.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <png.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/data/byte_order.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/containers/iff_writer.h"

// POSIX leaves this declaration to the program; start filters the list for the child.
extern char** environ;

namespace e2e {
namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

fs::path golden_dir() { return fs::path(VES_SOURCE_DIR) / "tests" / "e2e" / "golden"; }

// Only the exact value 1 switches the checks to rewriting; unset or anything else compares.
bool update_golden() {
  const char* v = std::getenv("VESSARION_UPDATE_GOLDEN");
  return v && std::strcmp(v, "1") == 0;
}

// Tells apart directories made with the same tag in one process; the process id in the name does
// so between processes.
int g_counter = 0;

}  // namespace

TempDir::TempDir(const std::string& tag) {
  m_Path = fs::temp_directory_path() /
           ("ves_e2e_" + tag + "_" + std::to_string(getpid()) + "_" + std::to_string(g_counter++));
  // Process ids come round again, so a directory left by a killed run may already have this name;
  // the test must start from an empty one.
  fs::remove_all(m_Path);
  fs::create_directories(m_Path);
}

TempDir::~TempDir() {
  // The overload with an error code does not throw when the removal fails, which in a destructor
  // would end the whole test program.
  std::error_code ec;
  fs::remove_all(m_Path, ec);
}

void copy_demo_install(const fs::path& dir, bool with_saves) {
  fs::create_directories(dir);
  // The slots as the demo builds them, not as a player may have left them
  // in its install.
  const fs::path saves = fs::path(VES_DEMO_DIR) / "saves";
  // Names that also occur in saves are skipped here, because the copy_file below throws when its
  // target already exists.
  for (const auto& entry : fs::directory_iterator(fs::path(VES_DEMO_DIR) / "install"))
    if (entry.path().filename() != "GLOM.FIX" && !fs::exists(saves / entry.path().filename()))
      fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(saves)) fs::copy_file(entry.path(), dir / entry.path().filename());
  // The demo's last slot is an empty one.
  if (!with_saves)
    for (const char* slot : {"GAME00.IFF", "GAME01.IFF", "GAME02.IFF"})
      fs::copy_file(dir / "GAME09.IFF", dir / slot, fs::copy_options::overwrite_existing);
}

void copy_demo_disc(int n, const fs::path& dir, bool with_movies) {
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(fs::path(VES_DEMO_DIR) / ("disc" + std::to_string(n))))
    if (with_movies || entry.path().filename() != "movies")
      fs::copy(entry.path(), dir / entry.path().filename(), fs::copy_options::recursive);
}

Install::Install(bool with_settings, bool with_movies, bool with_saves) : m_Root("install") {
  m_Install = m_Root.path() / "install";
  const fs::path disc = m_Root.path() / "disc1";
  copy_demo_install(m_Install, with_saves);
  copy_demo_disc(1, disc, with_movies);
  // copy_demo_install leaves GLOM.FIX out, so returning here gives an install without any
  // settings.
  if (!with_settings) return;
  // The two paths come first, as bare lines without a key: the disc, then the install.
  std::string text = disc.string() + "\n" + m_Install.string() + "\n";
  // A joystick calibrated over its whole range, so that the joystick method
  // does not open the options screen at launch.
  text += "JoyOn 0\nThrottleOn 0\nJoy 0\nJoy Dead 0.100000\nJoy cx 32767\nJoy cy 32767\nJoy lx 0\nJoy ly 0\n"
          "Joy rx 65535\nJoy ry 65535\nJoy2 0\nJoy2 cy 0\nJoy2 ly 0\nJoy2 ry 0\n";
  // Each key is written as name, space, value, and all are 1 but invulnerability. steer_by_mouse
  // searches for the exact line control method 1, so a change here must be made there too.
  for (const char* key : {"vid trans", "anim trans", "global sound", "planet music", "space music", "space sfx",
                          "booth sfx", "comp speech", "engine noise", "graphic detail", "control method",
                          "orientation", "invulnerability"})
    text += std::string(key) + (std::strcmp(key, "invulnerability") == 0 ? " 0\n" : " 1\n");
  spit(m_Install / "GLOM.FIX", text);
}

namespace {

// Copies the chunks of [at, end) into w, FORMs with their contents, the
// chunk id's data replaced (or the chunk left out when there is no
// replacement).
void copy_chunks(ves::tools::IffWriter& w, const ves::tools::Bytes& file, size_t at, size_t end, const std::string& id,
                 const std::optional<ves::tools::Bytes>& data) {
  // A chunk header takes 8 bytes, 4 of id and 4 of size; a shorter rest at the end is dropped.
  while (at + 8 <= end) {
    const std::string chunk(reinterpret_cast<const char*>(&file[at]), 4);
    const uint32_t size = ves::read_be32(&file[at + 4]);
    if (chunk == "FORM") {
      // A FORM's size counts its 4-byte type, so the contents start at 12 and end at 8 + size:
      // with size 20 at offset 0 they are the bytes 12 to 27. The old size is not handed on, as a
      // replaced chunk inside may change it.
      w.begin_form(std::string(reinterpret_cast<const char*>(&file[at + 8]), 4));
      copy_chunks(w, file, at + 12, at + 8 + size, id, data);
      w.end_form();
    } else if (chunk != id) {
      w.chunk(chunk, ves::tools::Bytes(file.begin() + long(at + 8), file.begin() + long(at + 8 + size)));
    } else if (data) {
      w.chunk(chunk, *data);
    }
    // IFF pads odd chunks to an even length, and the size does not count the pad byte: size 5
    // moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
}

}  // namespace

// Reads the whole file, then writes the rebuilt one over it. An id that is not found raises no
// failure. A failed ASSERT leaves only this function: the failure is recorded, but the calling
// test goes on.
void change_chunk(const Install& install, const std::string& file_name, const std::string& id,
                  const std::optional<ves::tools::Bytes>& data) {
  const std::string path = (install.dir() / file_name).string();
  const auto file = ves::tools::read_file(path);
  ASSERT_TRUE(file);
  ves::tools::IffWriter w;
  copy_chunks(w, *file, 0, file->size(), id, data);
  ASSERT_TRUE(ves::tools::write_file(path, w.finish()));
}

void change_gameflow(const Install& install, const std::string& id, const std::optional<ves::tools::Bytes>& data) {
  change_chunk(install, "GAMEFLOW.IFF", id, data);
}

void steer_by_mouse(const Install& install) {
  const std::string path = (install.dir() / "GLOM.FIX").string();
  const auto bytes = ves::tools::read_file(path);
  ASSERT_TRUE(bytes);
  std::string text(bytes->begin(), bytes->end());
  const size_t p = text.find("control method 1\n");
  ASSERT_NE(p, std::string::npos);
  // Replaces the 16 characters before the newline. The search wants the value 1, so a second call
  // on the same install fails.
  text.replace(p, 16, "control method 0");
  ASSERT_TRUE(ves::tools::write_file(path, ves::tools::Bytes(text.begin(), text.end())));
}

bool Result::has_shot(const std::string& name) const { return fs::exists(shots / (name + ".png")); }

// Gives the run a work directory for its shots, script and output, builds the child's environment
// and forks. It returns at once; the caller has to reap the process through run_program or
// kill_and_wait.
Running start(const Launch& run) {
  Running r;
  r.work = std::make_shared<TempDir>("run");
  const fs::path dir = r.work->path();
  fs::create_directories(dir / "shots");
  // A private lock directory lets runs go side by side; two launches given the same lock_dir
  // compete for the one lock.
  fs::path lock = run.lock_dir.empty() ? dir / "lock" : run.lock_dir;
  fs::create_directories(lock);
  std::vector<std::string> env;
  auto display = [](const char* e) { return std::strncmp(e, "DISPLAY=", 8) == 0 || std::strncmp(e, "WAYLAND_DISPLAY=", 16) == 0; };
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "VESSARION_", 10) != 0 && (run.headless || !display(*e))) env.emplace_back(*e);
  if (run.headless) env.push_back("VESSARION_HEADLESS=1");
  env.push_back("VESSARION_SHOTS=" + (dir / "shots").string());
  env.push_back("VESSARION_LOCKDIR=" + lock.string());
  if (!run.script.empty()) {
    spit(dir / "input.txt", run.script);
    env.push_back("VESSARION_INPUT=" + (dir / "input.txt").string());
  }
  // A fixed seed unless the test gives one, so that scenes with random
  // objects look the same in every run.
  if (!run.env.count("VESSARION_SEED")) env.push_back("VESSARION_SEED=1");
  // These come last and are not checked for repeats; a launch should not name a variable that is
  // already set above.
  for (const auto& [k, v] : run.env) env.push_back(k + "=" + v);
  std::vector<char*> envp;
  // The pointers lead into the strings of env, so env must not grow or change from here until
  // execve.
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  // Everything the child needs is built before the fork, which leaves it only plain system calls
  // up to execve.
  const std::string program = std::string(VES_OUT_DIR) + "/vessarion";
  const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
  const std::string cwd = run.cwd.string();

  r.pid = fork();
  if (r.pid == 0) {
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = ::open("/dev/null", O_RDONLY);
    // The output files are opened before the directory changes, and an empty cwd keeps the test's
    // own. _exit skips the exit handlers and buffered output inherited from the test; 127 is the
    // shell's code for a command that cannot be run.
    if (o < 0 || e < 0 || in < 0 || (!cwd.empty() && chdir(cwd.c_str()) != 0)) _exit(127);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execve(program.c_str(), argv, envp.data());
    // Reached only when execve fails, since on success it does not return.
    _exit(127);
  }
  return r;
}

void kill_and_wait(Running& running) {
  // The guard matters: kill with -1 would signal every process the user may signal, and with 0 the
  // test's own process group.
  if (running.pid <= 0) return;
  ::kill(running.pid, SIGKILL);
  int status;
  waitpid(running.pid, &status, 0);
  // Makes a second call do nothing, as the id may by then belong to another process.
  running.pid = -1;
}

Result run_program(const Launch& options) {
  Running r = start(options);
  Result result;
  result.work = r.work;
  result.shots = r.work->path() / "shots";
  if (r.pid < 0) return result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_s);
  int status = 0;
  for (;;) {
    // With WNOHANG the call returns 0 while the child still runs, so the loop can watch the
    // deadline between looks.
    const pid_t done = waitpid(r.pid, &status, WNOHANG);
    if (done == r.pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      result.timed_out = true;
      kill_and_wait(r);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A program ended by a signal has no exit code and keeps the -1 that Result starts with.
  if (!result.timed_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.out = slurp(r.work->path() / "stdout");
  result.err = slurp(r.work->path() / "stderr");
  return result;
}

bool read_png(const fs::path& file, std::vector<uint8_t>& rgb, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE depends on the format, so the format has to be set first: 640 x 480 in RGB
  // takes 921600 bytes. If the read fails after this, rgb is already overwritten, but width and
  // height are not.
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

bool write_png(const fs::path& file, const std::vector<uint8_t>& rgb, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

void expect_goldens(const Result& r, const std::string& prefix, const std::vector<std::string>& shots) {
  for (const std::string& s : shots) {
    SCOPED_TRACE(s);
    // A missing shot ends the list here, while a differing picture lets the remaining shots be
    // compared.
    ASSERT_TRUE(r.has_shot(s));
    EXPECT_EQ(check_golden_picture(prefix + s + ".png", r.shots / (s + ".png")), "");
  }
}

std::string check_golden_picture(const std::string& name, const fs::path& shot, const std::vector<BOX>& ignore) {
  std::vector<uint8_t> got, want;
  int gw, gh, ww, wh;
  if (!read_png(shot, got, gw, gh)) return "no picture in " + shot.string();
  const fs::path golden = golden_dir() / name;
  // The shot is read before this, so a missing one fails even while goldens are being rewritten.
  if (update_golden()) {
    write_png(golden, got, gw, gh);
    return "";
  }
  if (!read_png(golden, want, ww, wh)) return "no golden " + golden.string() + " (VESSARION_UPDATE_GOLDEN=1 makes it)";
  // The loop below indexes both pictures with the same i, so their sizes must agree first.
  if (gw != ww || gh != wh) return "size differs from " + golden.string();
  auto ignored = [&](int x, int y) {
    for (const BOX& b : ignore)
      if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return true;
    return false;
  };
  for (size_t i = 0; i < got.size(); ++i) {
    // Three bytes make a pixel: in a picture 640 wide, byte 1925 is pixel 641, so x = 1 and y = 1.
    const int x = int(i / 3 % size_t(gw)), y = int(i / 3 / size_t(gw));
    if (got[i] != want[i] && !ignored(x, y))
      return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs from " + golden.string();
  }
  return "";
}

namespace {

// Where tools/demo/sources/sets_hermes.txt puts the objects that animate by
// themselves: the radar, the beacon, the sign, two lamps and the droid.
const std::vector<BOX> FIRST_SCENE_MOVING = {{45, 36, 80, 60},   {126, 64, 14, 14},  {362, 160, 230, 46},
                                             {193, 234, 18, 18}, {293, 234, 18, 18}, {250, 340, 70, 90}};
const BOX FIRST_SCENE_HOVER_CAR = {150, 392, 110, 44};

}  // namespace

std::string check_first_scene(const fs::path& shot) {
  return check_golden_picture("first_scene.png", shot, FIRST_SCENE_MOVING);
}

std::string check_first_scene_reloaded(const fs::path& shot) {
  // Works on a copy, so that check_first_scene goes on comparing the car's box.
  std::vector<BOX> ignore = FIRST_SCENE_MOVING;
  ignore.push_back(FIRST_SCENE_HOVER_CAR);
  return check_golden_picture("first_scene.png", shot, ignore);
}

std::string check_golden_text(const std::string& name, const std::string& text) {
  const fs::path golden = golden_dir() / name;
  if (update_golden()) {
    spit(golden, text);
    return "";
  }
  // Checked apart, because slurp would return an empty text for a missing golden and an empty
  // output would then pass.
  if (!fs::exists(golden)) return "no golden " + golden.string() + " (VESSARION_UPDATE_GOLDEN=1 makes it)";
  const std::string want = slurp(golden);
  if (want != text) return "text differs from " + golden.string() + ":\n" + text;
  return "";
}

}  // namespace e2e

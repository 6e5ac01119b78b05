/*
 * Gives the process its instance lock, messages, seed and exit. The lock is a flock on a
 * descriptor kept open, so the kernel drops it when the process ends, even through exit_process.
 */
#include "platform/os/process.h"

#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/clock.h"
#include "platform/os/sdl_video.h"

namespace ves::os {
namespace {

int g_lock_fd = -1;

std::string lock_dir() {
  if (const char* d = std::getenv("VESSARION_LOCKDIR"); d && *d) return d;
  if (const char* d = std::getenv("XDG_RUNTIME_DIR"); d && *d) return d;
  std::string dir = "/tmp/vessarion-" + std::to_string(getuid());
  mkdir(dir.c_str(), 0700);
  return dir;
}

}  // namespace

bool acquire_instance_lock(const char* name) {
  // One lock per process: later calls succeed at once, whatever the name.
  if (g_lock_fd >= 0) return true;
  const std::string path = lock_dir() + "/" + name + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // nowhere to keep a lock: let this copy run
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Read before close, which may overwrite errno. Failures other than a held lock let this copy
    // run.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return !held;
  }
  g_lock_fd = fd;
  return true;
}

void release_instance_lock() {
  if (g_lock_fd < 0) return;
  flock(g_lock_fd, LOCK_UN);
  ::close(g_lock_fd);
  g_lock_fd = -1;
}

void message_box(const char* text, const char* caption) {
  std::fflush(stdout);
  if (!headless() &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0)
    return;
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
}

uint32_t random_seed() {
  if (const char* s = std::getenv("VESSARION_SEED"); s && *s) {
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s, &end, 0);
    // Base 0 reads 0x10 as 16. Trailing characters, as in 12x, fall back to the time; larger
    // values keep their low 32 bits.
    if (*end == 0) return static_cast<uint32_t>(v);
  }
  return static_cast<uint32_t>(std::time(nullptr));
}

void exit_process(int code) {
  // _exit does not flush stdio buffers, so unwritten output would be lost.
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(code);
}

}  // namespace ves::os

/*
 * Gives the tests a table of library functions, an open wave driver and a way to read back what
 * was mixed. The environment is set during static initialisation, so it is in place before a test
 * loads the library. A test calls through the table, and read_audio_out then splits the written
 * WAV file into left and right frames.
 */
#include "tests/platform/wail32/contract_support.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Headless, with the output to a file, before the platform starts.
const std::string g_audio_out = [] {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("ves_wail32_" + std::to_string(::getpid()) + ".wav")).string();
  ::setenv("VESSARION_HEADLESS", "1", 1);
  ::setenv("VESSARION_AUDIO_OUT", path.c_str(), 1);
  std::atexit([] { std::remove(g_audio_out.c_str()); });
  return path;
}();

}  // namespace

const WAIL32& wail32() {
  static const WAIL32 api = [] {
    void* lib = ::dlopen(VES_OUT_DIR "/libwail32.so", RTLD_NOW | RTLD_LOCAL);
    if (!lib) throw std::runtime_error(::dlerror());
    WAIL32 a;
// The pointer type comes from the header's declaration, so a changed signature shows at compile
// time.
#define LOOKUP(name) a.name = reinterpret_cast<decltype(&::name)>(::dlsym(lib, #name));
    SOUND_FUNCTIONS(LOOKUP)
#undef LOOKUP
    return a;
  }();
  return api;
}

std::string audio_out_path() { return g_audio_out; }

void read_audio_out(int64_t first, std::vector<int16_t>& left, std::vector<int16_t>& right) {
  left.clear();
  right.clear();
  std::ifstream in(g_audio_out, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44) return;
  // A frame is 4 bytes after a 44-byte header: first = 10 starts at byte 84. An incomplete last
  // frame is left out.
  for (size_t at = 44 + static_cast<size_t>(first) * 4; at + 4 <= bytes.size(); at += 4) {
    left.push_back(static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)));
    right.push_back(static_cast<int16_t>(bytes[at + 2] | (bytes[at + 3] << 8)));
  }
}

int64_t frame_at_us(int64_t us) { return us * 44100 / 1000000; }

AIL_DIGITAL_DRIVER* open_wave() {
  const AIL_PCM_FORMAT format{AIL_PCM_TAG, 2, 22050, 88200, 4, 16};
  AIL_DIGITAL_DRIVER* driver = nullptr;
  if (wail32().AIL_waveOutOpen(&driver, nullptr, -1, &format) != 0) return nullptr;
  return driver;
}

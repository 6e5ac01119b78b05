// sndmux against a recording stand-in for wail32: each case loads a fresh
// copy of sndmux from a directory of its own, with the stand-in beside it
// under the real name (or without it).
#include "platform/wail32/sound_api.h"
#include "sndmux/sound_functions.h"

#include "platform/os/clock.h"
#include "platform/os/files.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Initialised with the program's globals, before any test runs and so before any copy of sndmux is
// loaded. SetUp checks that it worked.
const bool headless_set = [] { return ::setenv("VESSARION_HEADLESS", "1", 1) == 0; }();

struct SNDMUX {
// Makes one null pointer per listed function, with that function's exact type. decltype does not
// evaluate its operand, so the test need not link against the functions; the leading :: picks the
// global function over the member of the same name.
#define ENTRY(name) decltype(&::name) name = nullptr;
  SOUND_FUNCTIONS(ENTRY)
#undef ENTRY
  const char* (*record)() = nullptr;
  void (*clear)() = nullptr;
  void (*wave_results)(int32_t, int32_t) = nullptr;
};

// FULL has every name and PARTIAL lacks the two opens. With NONE, load returns before it looks up
// the test controls, so record, clear and wave_results stay null and take_record must not be
// called.
enum class INNER { FULL, PARTIAL, NONE };

class SndmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(headless_set);
    // dlopen gives back the library already loaded when asked for the same file. A new directory
    // for each SetUp, told apart by process id and count, is what gives each case sndmux globals
    // in their first state.
    static int n = 0;
    root = fs::temp_directory_path() / ("ves_sndmux_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    fs::create_directories(root / "lib");
    fs::create_directories(root / "game");
    saved_dir = ves::files::current_dir();
    ASSERT_TRUE(ves::files::set_current_dir((root / "game").string()));
  }
  // Leaves the directory before deleting it. The libraries are still mapped at this point; on
  // Linux, removing their files does not disturb the mapping.
  void TearDown() override {
    ves::files::set_current_dir(saved_dir);
    fs::remove_all(root);
  }

  // Copies sndmux (and the stand-in) into the case's directory and loads it.
  void load(INNER inner) {
    fs::copy_file(fs::path(VES_OUT_DIR) / "libsndmux.so", root / "lib" / "libsndmux.so");
    if (inner != INNER::NONE) {
      const fs::path fake = inner == INNER::FULL ? FAKE_WAIL32_FULL : FAKE_WAIL32_PARTIAL;
      fs::copy_file(fake / "libwail32.so", root / "lib" / "libwail32.so");
    }
    // RTLD_LOCAL keeps these names out of the lookup for libraries loaded later. That matters
    // because sndmux and the fake export the same AIL_ names.
    void* lib = ::dlopen((root / "lib" / "libsndmux.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
// Looking a function up by its spelled name works only because the exports have C linkage, without
// C++ name mangling.
#define LOOKUP(name) api.name = reinterpret_cast<decltype(&::name)>(::dlsym(lib, #name));
    SOUND_FUNCTIONS(LOOKUP)
#undef LOOKUP
    if (inner == INNER::NONE) return;
    // RTLD_NOLOAD gives a handle only if this file is already in memory. It thus proves that
    // sndmux loaded its neighbour while being loaded itself, before any call, and it reaches the
    // same instance whose record sndmux fills.
    void* fake = ::dlopen((root / "lib" / "libwail32.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(fake, nullptr) << "sndmux did not load the library beside it";
    api.record = reinterpret_cast<const char* (*)()>(::dlsym(fake, "fake_record"));
    api.clear = reinterpret_cast<void (*)()>(::dlsym(fake, "fake_clear"));
    api.wave_results = reinterpret_cast<void (*)(int32_t, int32_t)>(::dlsym(fake, "fake_wave_results"));
    // Drops whatever was recorded during loading, so each test starts from an empty record.
    api.clear();
  }

  // The copy comes before the clear because the returned pointer leads into the fake's own buffer.
  // The clear also resets the wave results and open count, so a test looping over cases must set
  // its results again after each take_record.
  std::string take_record() {
    std::string r = api.record();
    api.clear();
    return r;
  }

  // Binary mode keeps the \r\n\n line ends as written. A missing file reads as an empty string.
  std::string debug_txt() {
    std::ifstream in(root / "game" / "debug.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Builds the exact line expected in debug.txt. An elapsed time of 8 prints as "    +8ms", sign
  // included in the six columns. The thread id is the caller's, so this must run on the thread
  // that made the logged call.
  static std::string log_line(uint32_t clock, int32_t elapsed, int device) {
    char line[200];
    std::snprintf(line, sizeof line, "THREAD = %08X [%08d %+6dms] opening midi device %d\r\n\n",
                  static_cast<uint32_t>(::syscall(SYS_gettid)), clock, elapsed, device);
    return line;
  }

  fs::path root;
  std::string saved_dir;
  SNDMUX api;
};

TEST_F(SndmuxTest, MidiDeviceComesFromMidiCfg) {
  load(INNER::FULL);
  struct CASE {
    const char* cfg;  // null: no file
    int device;
  };
  // Leading white space is skipped and reading stops after the number, so "2 and text" gives 2.
  // Text that does not start with a number gives -1, like an empty or absent file, while a
  // negative number such as -4 is passed on as it is.
  const CASE cases[] = {{nullptr, -1}, {"2 and text", 2}, {"  \n\t 7\n", 7},
                        {"text 3", -1}, {"", -1},         {"-4", -4}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.cfg ? c.cfg : "(no midi.cfg)");
    // Without this the null case would still find the number of the round before.
    fs::remove(root / "game" / "midi.cfg");
    if (c.cfg) std::ofstream(root / "game" / "midi.cfg") << c.cfg;
    // Leaves only this round's line to search. It also requires sndmux to create the file anew
    // when it next writes, not to go on with a file opened earlier.
    fs::remove(root / "game" / "debug.txt");
    AIL_MIDI_DRIVER* driver = nullptr;
    EXPECT_EQ(api.AIL_midiOutOpen(&driver, nullptr, -1), 0);
    EXPECT_EQ(driver, reinterpret_cast<AIL_MIDI_DRIVER*>(0x200));
    EXPECT_EQ(take_record(), "midiOutOpen " + std::to_string(c.device) + "\n");
    EXPECT_NE(debug_txt().find("] opening midi device " + std::to_string(c.device) + "\r\n\n"),
              std::string::npos);
  }
}

TEST_F(SndmuxTest, DebugLinesCarryThePreviousLineTimeAndTheTimeSince) {
  load(INNER::FULL);
  // The first line must still show 0 elapsed after this wait, so time is not counted from loading.
  ves::os::sleep_ms(1234);
  // The log is compared exactly, to the millisecond, so nothing slow may come between reading the
  // tick and the call.
  const uint32_t first = ves::os::tick_count();
  AIL_MIDI_DRIVER* driver = nullptr;
  api.AIL_midiOutOpen(&driver, nullptr, -1);
  EXPECT_EQ(debug_txt(), log_line(first, 0, -1));

  ves::os::sleep_ms(250);
  const uint32_t second = ves::os::tick_count();
  api.AIL_midiOutOpen(&driver, nullptr, -1);
  ves::os::sleep_ms(8);
  std::ofstream(root / "game" / "midi.cfg") << "3";
  api.AIL_midiOutOpen(&driver, nullptr, -1);
  // With the first line at T, the second shows T and +250. The third shows T+250, the time of the
  // second, and +8; its device is 3 because midi.cfg is read at each open.
  EXPECT_EQ(debug_txt(), log_line(first, 0, -1) + log_line(first, 250, -1) + log_line(second, 8, 3));
}

TEST_F(SndmuxTest, PreferenceFifteenBecomesFiveSettingsAndItselfZero) {
  load(INNER::FULL);
  // The order is part of the check: the five settings first, then 15 itself with 0, whether the
  // caller passed 1 or 9. The result 115 is that of this last call.
  const std::string expansion =
      "set_preference 11 1\nset_preference 3 8192\nset_preference 14 8192\n"
      "set_preference 17 0\nset_preference 19 1\nset_preference 15 0\n";
  EXPECT_EQ(api.AIL_set_preference(15, 1), 115);
  EXPECT_EQ(take_record(), expansion);
  EXPECT_EQ(api.AIL_set_preference(15, 9), 115);
  EXPECT_EQ(take_record(), expansion);
  // 19 is one of the five settings above, but set directly it passes through with its own value.
  for (uint32_t n : {0u, 1u, 5u, 6u, 19u}) {
    EXPECT_EQ(api.AIL_set_preference(n, 70), 100 + int32_t(n));
    EXPECT_EQ(take_record(), "set_preference " + std::to_string(n) + " 70\n");
  }
}

TEST_F(SndmuxTest, WaveOpenOpensClosesAndOpensAgain) {
  load(INNER::FULL);
  // The numbers agree with each other: 2 channels of 16 bits make 4 bytes a frame, and 22050
  // frames of 4 bytes make 88200 bytes a second.
  const AIL_PCM_FORMAT format{AIL_PCM_TAG, 2, 22050, 88200, 4, 16};
  struct CASE {
    int32_t first, second;
    std::string calls;
    uintptr_t driver;
  };
  // A first open that succeeds is closed again; one that fails leaves nothing to close. The second
  // open follows either way and alone decides the result and the driver, whose handle is 0x101
  // because the fake counts failed opens too.
  const CASE cases[] = {
      {0, 0, "waveOutOpen -1 22050 -> 0\nwaveOutClose 0x100\nwaveOutOpen -1 22050 -> 0\n", 0x101},
      {5, 0, "waveOutOpen -1 22050 -> 5\nwaveOutOpen -1 22050 -> 0\n", 0x101},
      {0, 7, "waveOutOpen -1 22050 -> 0\nwaveOutClose 0x100\nwaveOutOpen -1 22050 -> 7\n", 0},
      {4, 6, "waveOutOpen -1 22050 -> 4\nwaveOutOpen -1 22050 -> 6\n", 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.calls);
    api.wave_results(c.first, c.second);
    // A value no open gives, so a failing open has to overwrite it with null to pass.
    AIL_DIGITAL_DRIVER* driver = reinterpret_cast<AIL_DIGITAL_DRIVER*>(0xdead);
    EXPECT_EQ(api.AIL_waveOutOpen(&driver, nullptr, -1, &format), c.second);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(driver), c.driver);
    EXPECT_EQ(take_record(), c.calls);
  }
}

TEST_F(SndmuxTest, EveryOtherCallIsForwardedWithItsArgumentsAndResult) {
  load(INNER::FULL);
  // Each type gets its own number, so a swapped or dropped argument shows in the record. None of
  // these addresses may be dereferenced on the way.
  auto* d = reinterpret_cast<AIL_DIGITAL_DRIVER*>(0x11);
  auto* s = reinterpret_cast<AIL_SAMPLE*>(0x22);
  auto* m = reinterpret_cast<AIL_MIDI_DRIVER*>(0x33);
  auto* q = reinterpret_cast<AIL_SEQUENCE*>(0x44);
  auto* p = reinterpret_cast<void*>(0x55);
  api.AIL_startup();
  EXPECT_EQ(api.AIL_register_timer(nullptr), 3);
  api.AIL_set_timer_frequency(3, 100);
  api.AIL_start_timer(3);
  api.AIL_stop_timer(3);
  api.AIL_release_timer_handle(3);
  api.AIL_waveOutClose(d);
  EXPECT_EQ(api.AIL_allocate_sample_handle(d), reinterpret_cast<AIL_SAMPLE*>(0x300));
  api.AIL_init_sample(s);
  api.AIL_set_sample_type(s, 3, 1);
  api.AIL_set_sample_address(s, p, 4410);
  api.AIL_set_sample_playback_rate(s, 16537);
  api.AIL_set_sample_volume(s, 128);
  api.AIL_set_sample_pan(s, 10);
  api.AIL_set_sample_loop_count(s, 0);
  api.AIL_start_sample(s);
  api.AIL_stop_sample(s);
  api.AIL_resume_sample(s);
  api.AIL_end_sample(s);
  EXPECT_EQ(api.AIL_sample_status(s), uint32_t(AIL_SAMPLE_PLAYING));
  EXPECT_EQ(api.AIL_sample_volume(s), 99);
  api.AIL_register_EOB_callback(s, nullptr);
  api.AIL_register_EOS_callback(s, nullptr);
  EXPECT_EQ(api.AIL_sample_buffer_ready(s), 1);
  api.AIL_load_sample_buffer(s, 1, p, 8192);
  EXPECT_EQ(api.AIL_minimum_sample_buffer_size(d, 22050, 3), 4096);
  api.AIL_midiOutClose(m);
  EXPECT_EQ(api.AIL_allocate_sequence_handle(m), reinterpret_cast<AIL_SEQUENCE*>(0x400));
  EXPECT_EQ(api.AIL_init_sequence(q, p, 0), 1);
  api.AIL_set_sequence_loop_count(q, 0);
  api.AIL_set_sequence_volume(q, 90, 0);
  api.AIL_start_sequence(q);
  api.AIL_stop_sequence(q);
  api.AIL_resume_sequence(q);
  EXPECT_EQ(api.AIL_active_sequence_count(m), 1);
  EXPECT_EQ(api.AIL_controller_value(q, 16, 7), 42);
  api.AIL_send_channel_voice_message(m, q, 0xB3, 7, 100);
  EXPECT_EQ(api.FILE_size("music.iff"), 1234);
  EXPECT_EQ(api.FILE_read("music.iff", p), p);
  EXPECT_EQ(api.FILE_write("out.bin", p, 12), 1);
  // The record is read after this call, so the fake has to stay loaded through shutdown.
  api.AIL_shutdown();
  // One comparison of the whole text also catches calls that are extra, missing or out of order.
  EXPECT_EQ(take_record(),
            "startup\nregister_timer\nset_timer_frequency 3 100\nstart_timer 3\nstop_timer 3\n"
            "release_timer_handle 3\nwaveOutClose 0x11\nallocate_sample_handle 0x11\n"
            "init_sample 0x22\nset_sample_type 0x22 3 1\nset_sample_address 0x22 0x55 4410\n"
            "set_sample_playback_rate 0x22 16537\nset_sample_volume 0x22 128\n"
            "set_sample_pan 0x22 10\nset_sample_loop_count 0x22 0\nstart_sample 0x22\n"
            "stop_sample 0x22\nresume_sample 0x22\nend_sample 0x22\nsample_status 0x22\n"
            "sample_volume 0x22\nregister_EOB_callback 0x22\nregister_EOS_callback 0x22\n"
            "sample_buffer_ready 0x22\nload_sample_buffer 0x22 1 0x55 8192\n"
            "minimum_sample_buffer_size 0x11 22050 3\nmidiOutClose 0x33\n"
            "allocate_sequence_handle 0x33\ninit_sequence 0x44 0x55 0\n"
            "set_sequence_loop_count 0x44 0\nset_sequence_volume 0x44 90 0\nstart_sequence 0x44\n"
            "stop_sequence 0x44\nresume_sequence 0x44\nactive_sequence_count 0x33\n"
            "controller_value 0x44 16 7\nsend_channel_voice_message 0x33 0x44 0xb3 7 100\n"
            "FILE_size music.iff\nFILE_read music.iff 0x55\nFILE_write out.bin 0x55 12\n"
            "shutdown\n");
}

// Without the library beside sndmux (even with one in the current
// directories) or without a name in it, the calls fail the way the game
// expects and never call through an empty entry.
TEST_F(SndmuxTest, MissingLibraryOrNameFailsCleanly) {
  for (INNER inner : {INNER::NONE, INNER::PARTIAL}) {
    SCOPED_TRACE(inner == INNER::NONE ? "no library" : "missing names");
    // Each round needs an empty directory, because copy_file fails when the target already exists.
    // The first round discards the one the framework has just set up.
    TearDown();
    SetUp();
    const fs::path cwd = fs::current_path();
    // Puts a working library in the game directory and makes that the process's directory too. If
    // sndmux searched either place, the opens below would succeed.
    if (inner == INNER::NONE) {
      fs::copy_file(fs::path(FAKE_WAIL32_FULL) / "libwail32.so", root / "game" / "libwail32.so");
      fs::current_path(root / "game");
    }
    load(inner);
    // Put back before TearDown deletes the directory.
    fs::current_path(cwd);
    const AIL_PCM_FORMAT format{AIL_PCM_TAG, 2, 22050, 88200, 4, 16};
    auto* driver = reinterpret_cast<AIL_DIGITAL_DRIVER*>(0xdead);
    EXPECT_NE(api.AIL_waveOutOpen(&driver, nullptr, -1, &format), 0);
    EXPECT_EQ(driver, nullptr);
    auto* midi = reinterpret_cast<AIL_MIDI_DRIVER*>(0xdead);
    EXPECT_NE(api.AIL_midiOutOpen(&midi, nullptr, -1), 0);
    EXPECT_EQ(midi, nullptr);
    // With no library there is no record to read, so only the results can be checked, and the
    // calls without one merely have to return.
    if (inner == INNER::NONE) {
      EXPECT_EQ(api.AIL_allocate_sample_handle(nullptr), nullptr);
      EXPECT_EQ(api.AIL_allocate_sequence_handle(nullptr), nullptr);
      EXPECT_EQ(api.AIL_register_timer(nullptr), -1);
      // The opposite of what the fake answers, so a caller waiting for a sample to finish is not
      // kept waiting.
      EXPECT_EQ(api.AIL_sample_status(nullptr), uint32_t(AIL_SAMPLE_DONE));
      EXPECT_EQ(api.FILE_size("x"), -1);
      EXPECT_EQ(api.FILE_read("x", &driver), nullptr);
      api.AIL_startup();
      api.AIL_set_preference(15, 1);
      api.AIL_waveOutClose(nullptr);
      api.AIL_shutdown();
    } else {
      // Names that are present still forward. The record holds this line alone, so the failed wave
      // open above did not call waveOutClose, which the partial library does have.
      EXPECT_EQ(api.AIL_set_preference(5, 8), 105);
      EXPECT_EQ(take_record(), "set_preference 5 8\n");
    }
  }
}

}  // namespace

// The stand-in against what the game relies on, on the virtual clock.
#include "tests/platform/wail32/contract_support.h"

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "tools/writers/sound/midi_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const WAIL32& api() { return wail32(); }

// A 16-bit mono ramp that is never 0: 1, 2, ... 1000, 1, 2 ...
std::vector<int16_t> ramp(int frames) {
  std::vector<int16_t> d(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) d[i] = static_cast<int16_t>(i % 1000 + 1);
  return d;
}

AIL_SAMPLE* mono16(AIL_DIGITAL_DRIVER* driver, const std::vector<int16_t>& data, int32_t rate) {
  AIL_SAMPLE* s = api().AIL_allocate_sample_handle(driver);
  if (!s) return nullptr;
  api().AIL_init_sample(s);
  api().AIL_set_sample_type(s, AIL_TYPE_MONO_16, AIL_FLAG_SIGNED);
  api().AIL_set_sample_address(s, data.data(), static_cast<uint32_t>(data.size() * 2));
  api().AIL_set_sample_playback_rate(s, rate);
  return s;
}

// 11025 frames at 22050 Hz last 500 ms, so the sample is checked 1 ms before its end and again a
// block after it.
TEST(Wail32, StatusIsPlayingThenDoneAfterTheSampleLength) {
  AIL_DIGITAL_DRIVER* driver = open_wave();
  ASSERT_NE(driver, nullptr);
  const auto data = ramp(11025);  // half a second at 22050 Hz
  AIL_SAMPLE* s = mono16(driver, data, 22050);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(api().AIL_sample_status(s), uint32_t(AIL_SAMPLE_DONE));
  const int64_t start = ves::os::now_us();
  api().AIL_start_sample(s);
  EXPECT_EQ(api().AIL_sample_status(s), uint32_t(AIL_SAMPLE_PLAYING));
  ves::os::sleep_until_us(start + 499000);
  EXPECT_EQ(api().AIL_sample_status(s), uint32_t(AIL_SAMPLE_PLAYING));
  // The output works in blocks of 1024 frames (23.2 ms).
  ves::os::sleep_until_us(start + 500000 + 23300);
  EXPECT_EQ(api().AIL_sample_status(s), uint32_t(AIL_SAMPLE_DONE));
  api().AIL_waveOutClose(driver);
}

// One second of data plays for 300 ms, is held for 300 ms and resumes with 700 ms to go, so it
// ends near 1300 ms. The written output then shows whether a frame was lost or repeated.
TEST(Wail32, StopAndResumeGoOnFromThePausedPositionInTheOutput) {
  AIL_DIGITAL_DRIVER* driver = open_wave();
  ASSERT_NE(driver, nullptr);
  const auto data = ramp(44100);
  AIL_SAMPLE* s = mono16(driver, data, 44100);
  const int64_t start = ves::os::now_us();
  api().AIL_start_sample(s);
  ves::os::sleep_until_us(start + 300000);
  api().AIL_stop_sample(s);
  EXPECT_EQ(api().AIL_sample_status(s), uint32_t(AIL_SAMPLE_STOPPED));
  ves::os::sleep_until_us(start + 600000);
  EXPECT_EQ(api().AIL_sample_status(s), uint32_t(AIL_SAMPLE_STOPPED));
  api().AIL_resume_sample(s);
  ves::os::sleep_until_us(start + 1400000);
  EXPECT_EQ(api().AIL_sample_status(s), uint32_t(AIL_SAMPLE_DONE));
  api().AIL_waveOutClose(driver);

  std::vector<int16_t> left, right;
  read_audio_out(frame_at_us(start), left, right);
  ASSERT_GE(left.size(), 44100u * 13 / 10);
  EXPECT_EQ(left[0], 1) << "play starts when it is started";
  std::vector<int16_t> heard;
  int64_t gap = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    EXPECT_EQ(left[i], right[i]);
    // The ramp holds no 0, so a non-zero frame is sample data and a 0 is silence. Zeros before the
    // first frame heard or after the last are not part of the pause.
    if (left[i]) heard.push_back(left[i]);
    else if (!heard.empty() && heard.size() < data.size()) ++gap;
  }
  EXPECT_EQ(heard, data) << "every frame once, in order, across the pause";
  // The pause covers the 300 ms from stop to resume, give or take a block.
  EXPECT_NEAR(gap, 44100 * 3 / 10, 1024);
}

// At 100 Hz a tick is due every 10 ms. The checks come 5 ms after a due time: at 1005 ms tick 100
// has run and tick 101, due at 1010, has not.
TEST(Wail32, TimerRunsAtItsFrequencyOnVirtualDeadlines) {
  // Static because a lambda passed as a plain function pointer can capture nothing.
  static std::atomic<int> ticks{0};
  ticks = 0;
  const AIL_TIMER timer = api().AIL_register_timer([] { ++ticks; });
  ASSERT_GE(timer, 0);
  api().AIL_set_timer_frequency(timer, 100);
  const int64_t start = ves::os::now_us();
  api().AIL_start_timer(timer);
  ves::os::sleep_until_us(start + 1000000 + 5000);
  EXPECT_EQ(ticks, 100);
  ves::os::sleep_until_us(start + 2000000 + 5000);
  EXPECT_EQ(ticks, 200);
  api().AIL_stop_timer(timer);
  ves::os::sleep_ms(500);
  EXPECT_EQ(ticks, 200);
  api().AIL_start_timer(timer);
  // Ten more ticks fit in 105 ms when the first comes a full period after the restart, at 10 ms.
  ves::os::sleep_ms(105);
  EXPECT_EQ(ticks, 210);
  api().AIL_release_timer_handle(timer);
  ves::os::sleep_ms(500);
  EXPECT_EQ(ticks, 210);
}

// A callback that waits inside itself while the game closes.
std::atomic<bool> g_inside{false};
std::atomic<int> g_calls{0};
// The callbacks capture nothing and reach the library through this pointer, so it is set before a
// callback is registered.
const WAIL32* g_api = nullptr;

// The close is made to meet a running callback: the test waits until the callback is in its 30 ms
// sleep, then closes the driver. The close has to block until the callback returns, and no second
// call may follow.
TEST(Wail32, SampleCallbacksNeverRunAfterTheDriverIsClosed) {
  g_api = &api();
  AIL_DIGITAL_DRIVER* driver = open_wave();
  ASSERT_NE(driver, nullptr);
  const auto data = ramp(441);  // 10 ms
  AIL_SAMPLE* s = mono16(driver, data, 44100);
  g_calls = 0;
  api().AIL_register_EOS_callback(s, [](AIL_SAMPLE* sample) {
    g_inside = true;
    ves::os::sleep_ms(30);
    g_api->AIL_sample_status(sample);  // the handle is still safe to pass
    g_inside = false;
    ++g_calls;
  });
  api().AIL_start_sample(s);
  while (!g_inside) ves::os::sleep_ms(1);
  api().AIL_waveOutClose(driver);
  EXPECT_FALSE(g_inside) << "the close returned while a callback of its sample ran";
  ves::os::sleep_ms(500);
  EXPECT_EQ(g_calls, 1);
}

// Streams a sample through the two queue buffers from its end-of-buffer
// callback, as the game's ADPCM voices do.
std::vector<int16_t> g_chunk;
// A buffer that is used up asks for the next, so the stream has no end of its own and the close
// has to stop it. A buffer of 2048 frames lasts about 93 ms at 22050 Hz.
TEST(Wail32, QueueIsRefilledFromTheBufferCallbackUntilClosed) {
  g_api = &api();
  g_chunk = ramp(2048);
  AIL_DIGITAL_DRIVER* driver = open_wave();
  ASSERT_NE(driver, nullptr);
  AIL_SAMPLE* s = api().AIL_allocate_sample_handle(driver);
  api().AIL_init_sample(s);
  api().AIL_set_sample_type(s, AIL_TYPE_MONO_16, AIL_FLAG_SIGNED);
  api().AIL_set_sample_playback_rate(s, 22050);
  g_calls = 0;
  // Static so that the callback below can call it without a capture. A call is counted even when
  // no buffer is free.
  static auto refill = [](AIL_SAMPLE* sample) {
    ++g_calls;
    const int32_t free = g_api->AIL_sample_buffer_ready(sample);
    if (free >= 0)
      g_api->AIL_load_sample_buffer(sample, static_cast<uint32_t>(free), g_chunk.data(),
                                    static_cast<uint32_t>(g_chunk.size() * 2));
  };
  api().AIL_register_EOB_callback(s, [](AIL_SAMPLE* sample) { refill(sample); });
  EXPECT_EQ(api().AIL_sample_buffer_ready(s), 0);
  api().AIL_load_sample_buffer(s, 0, g_chunk.data(), static_cast<uint32_t>(g_chunk.size() * 2));
  EXPECT_EQ(api().AIL_sample_status(s), uint32_t(AIL_SAMPLE_PLAYING));
  // Fills the second buffer by hand, which is the 1 in the expected count; the callbacks of the
  // next second bring about 10 more, as 22050 / 2048 is 10.8.
  refill(s);
  EXPECT_EQ(api().AIL_sample_buffer_ready(s), -1);
  ves::os::sleep_ms(1000);
  // 22050 frames a second in buffers of 2048 frames.
  EXPECT_NEAR(g_calls.load(), 1 + 22050 / 2048, 1);
  EXPECT_EQ(api().AIL_sample_status(s), uint32_t(AIL_SAMPLE_PLAYING));
  api().AIL_waveOutClose(driver);
  const int after_close = g_calls;
  ves::os::sleep_ms(1000);
  EXPECT_EQ(g_calls, after_close);
}

TEST(Wail32, TimerReleaseWaitsForARunningCallback) {
  static std::atomic<int> ticks{0};
  ticks = 0;
  const AIL_TIMER timer = api().AIL_register_timer([] {
    g_inside = true;
    ves::os::sleep_ms(3);
    // Cleared before the count goes up: a release that returned between the two would pass the
    // check of g_inside but show as a late change of ticks.
    g_inside = false;
    ++ticks;
  });
  api().AIL_set_timer_frequency(timer, 100);
  api().AIL_start_timer(timer);
  while (!g_inside) ves::os::sleep_ms(1);
  api().AIL_release_timer_handle(timer);
  EXPECT_FALSE(g_inside);
  const int at_release = ticks;
  ves::os::sleep_ms(200);
  EXPECT_EQ(ticks, at_release);
}

TEST(Wail32, HandlesAndFormats) {
  AIL_DIGITAL_DRIVER* driver = nullptr;
  const AIL_PCM_FORMAT bad{AIL_PCM_TAG, 3, 22050, 0, 6, 16};
  EXPECT_NE(api().AIL_waveOutOpen(&driver, nullptr, -1, &bad), 0);
  EXPECT_EQ(driver, nullptr);
  for (const AIL_PCM_FORMAT& f : {AIL_PCM_FORMAT{AIL_PCM_TAG, 2, 22050, 88200, 4, 16},
                                  AIL_PCM_FORMAT{AIL_PCM_TAG, 2, 11025, 22050, 2, 8},
                                  AIL_PCM_FORMAT{AIL_PCM_TAG, 1, 11025, 11025, 1, 8}}) {
    ASSERT_EQ(api().AIL_waveOutOpen(&driver, nullptr, -1, &f), 0);
    // Set after the open, so the limit has to hold for a driver that is already open. The ninth
    // request gets null, which ends the loop.
    api().AIL_set_preference(AIL_PREF_SAMPLE_HANDLES, 8);
    int handles = 0;
    while (api().AIL_allocate_sample_handle(driver)) ++handles;
    EXPECT_EQ(handles, 8);
    api().AIL_waveOutClose(driver);
  }
  // A closed driver's handles are no longer taken.
  EXPECT_EQ(api().AIL_allocate_sample_handle(driver), nullptr);
  AIL_SAMPLE* none = nullptr;
  EXPECT_EQ(api().AIL_sample_status(none), uint32_t(AIL_SAMPLE_DONE));
  // The call returns the value it replaces, 8 from the loop above, and leaves 16 in force for
  // later tests.
  EXPECT_EQ(api().AIL_set_preference(AIL_PREF_SAMPLE_HANDLES, 16), 8);
}

TEST(Wail32, VolumeIsClampedAndRead) {
  AIL_DIGITAL_DRIVER* driver = open_wave();
  const auto data = ramp(100);
  AIL_SAMPLE* s = mono16(driver, data, 22050);
  // The first pair names its type so that the plain braces after it can take the same one.
  for (auto [set, got] : {std::pair{128, 127}, {127, 127}, {64, 64}, {0, 0}, {-3, 0}}) {
    api().AIL_set_sample_volume(s, set);
    EXPECT_EQ(api().AIL_sample_volume(s), got);
  }
  api().AIL_waveOutClose(driver);
}

// Gives a test a directory of its own as the current one, since the file functions are called with
// bare names. The process id in its name keeps two test processes apart.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("ves_wail32_files_" + std::to_string(::getpid()));
    fs::create_directories(root);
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

// The size asked for first bounds the later read: FILE_size measures 100 bytes, the file grows to
// 150, and FILE_read must still write 100. The three spellings of the name have to lead to the
// same file and the same measured size.
TEST_F(FileTest, ReadNeverWritesMoreThanTheMeasuredSize) {
  std::ofstream(root / "Music.IFF", std::ios::binary) << std::string(100, 'a');
  EXPECT_EQ(api().FILE_size("MUSIC.IFF"), 100);
  // The file grows between the size and the read.
  std::ofstream(root / "Music.IFF", std::ios::binary | std::ios::app) << std::string(50, 'b');
  // The 16 extra bytes are a guard: a read of the whole grown file would overwrite them with b.
  std::vector<char> buffer(100 + 16, '#');
  EXPECT_EQ(api().FILE_read("music.iff", buffer.data()), buffer.data());
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 100), std::string(100, 'a'));
  EXPECT_EQ(std::string(buffer.begin() + 100, buffer.end()), std::string(16, '#'));

  EXPECT_EQ(api().FILE_size("missing.iff"), -1);
  EXPECT_EQ(api().FILE_read("missing.iff", buffer.data()), nullptr);
  EXPECT_EQ(api().FILE_size("..\\escape.iff"), -1);
}

TEST_F(FileTest, WriteThenReadBack) {
  const std::string bytes = "saved\0bytes";
  EXPECT_EQ(api().FILE_write("out.bin", bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
  EXPECT_EQ(api().FILE_size("OUT.BIN"), static_cast<int32_t>(bytes.size()));
  std::string back(bytes.size(), '\0');
  EXPECT_NE(api().FILE_read("out.bin", back.data()), nullptr);
  EXPECT_EQ(back, bytes);
}

}  // namespace

namespace {

// The loudest sample of the output between two virtual times.
int peak(int64_t from_us, int64_t to_us) {
  std::vector<int16_t> left, right;
  read_audio_out(frame_at_us(from_us), left, right);
  const size_t n = std::min<size_t>(left.size(), static_cast<size_t>(frame_at_us(to_us - from_us)));
  int p = 0;
  for (size_t i = 0; i < n; ++i) p = std::max({p, std::abs(int(left[i])), std::abs(int(right[i]))});
  return p;
}

// A bar of notes on channel 3 (a quarter each at 120 a minute), with its
// volume controller set to 110.
std::vector<uint8_t> bar() {
  // Channels count from 0 here and from 1 in AIL_controller_value, so channel 2 is read back as 3.
  ves::tools::MIDI_TRACK t;
  t.program(0, 2, 0);
  t.control(0, 2, 7, 110);
  // Notes start 96 ticks, or 500 ms, apart and last 90. The last one ends at tick 378, about 1.97
  // s in.
  for (int i = 0; i < 4; ++i) t.note(uint32_t(i * 96), 2, 60 + 2 * i, 110, 90);
  return ves::tools::write_midi_file({t}, 96);
}

// Takes one sequence through start, loop, stop, resume and close while noting the virtual times,
// then measures the recorded output between them. Above 1000 counts as music, below 50 as silence.
TEST(Wail32, SequencePlaysThroughTheSynthesiserIntoTheOutput) {
  AIL_MIDI_DRIVER* midi = nullptr;
  ASSERT_EQ(api().AIL_midiOutOpen(&midi, nullptr, -1), 0) << "no General MIDI SoundFont?";
  AIL_SEQUENCE* seq = api().AIL_allocate_sequence_handle(midi);
  ASSERT_NE(seq, nullptr);
  const auto file = bar();
  ASSERT_NE(api().AIL_init_sequence(seq, file.data(), 0), 0);
  api().AIL_set_sequence_loop_count(seq, 0);
  api().AIL_set_sequence_volume(seq, 127, 0);
  EXPECT_EQ(api().AIL_active_sequence_count(midi), 0);
  const int64_t start = ves::os::now_us();
  api().AIL_start_sequence(seq);
  EXPECT_EQ(api().AIL_active_sequence_count(midi), 1);
  ves::os::sleep_ms(2500);  // past the end of the bar: it loops
  EXPECT_EQ(api().AIL_controller_value(seq, 3, 7), 110);
  // 0xB2 is a controller change on the third channel; sent on behalf of seq, it also updates the
  // value the sequence reports.
  api().AIL_send_channel_voice_message(midi, seq, 0xB2, 1, 33);
  EXPECT_EQ(api().AIL_controller_value(seq, 3, 1), 33);
  api().AIL_stop_sequence(seq);
  const int64_t stopped = ves::os::now_us();
  EXPECT_EQ(api().AIL_active_sequence_count(midi), 0);
  // The first 1.5 seconds of this pause are left out of the silence check so that the notes have
  // time to fade.
  ves::os::sleep_ms(2000);
  api().AIL_resume_sequence(seq);
  const int64_t resumed = ves::os::now_us();
  ves::os::sleep_ms(1000);
  api().AIL_midiOutClose(midi);
  EXPECT_EQ(api().AIL_controller_value(seq, 3, 7), 0) << "a closed driver's sequences are gone";

  EXPECT_GT(peak(start, start + 2000000), 1000) << "music while playing";
  EXPECT_GT(peak(start + 2000000, start + 2500000), 1000) << "and after the loop";
  EXPECT_LT(peak(stopped + 1500000, stopped + 2000000), 50) << "silence while stopped";
  EXPECT_GT(peak(resumed, resumed + 1000000), 1000) << "music again after the resume";

  // The synthesiser is kept: a new driver plays at once.
  ASSERT_EQ(api().AIL_midiOutOpen(&midi, nullptr, -1), 0);
  seq = api().AIL_allocate_sequence_handle(midi);
  ASSERT_NE(api().AIL_init_sequence(seq, file.data(), 0), 0);
  const int64_t again = ves::os::now_us();
  api().AIL_start_sequence(seq);
  ves::os::sleep_ms(500);
  api().AIL_midiOutClose(midi);
  EXPECT_GT(peak(again, again + 500000), 1000);
}

// AIL_init_sequence is given no length, so a refusal rests on the contents. The right first four
// bytes are not enough, and a sequence that failed to load must not count as active once started.
TEST(Wail32, SequenceInitRefusesWhatIsNoMidiFile) {
  AIL_MIDI_DRIVER* midi = nullptr;
  ASSERT_EQ(api().AIL_midiOutOpen(&midi, nullptr, -1), 0);
  AIL_SEQUENCE* seq = api().AIL_allocate_sequence_handle(midi);
  const char junk[64] = "MThd but not really";
  EXPECT_EQ(api().AIL_init_sequence(seq, junk, 0), 0);
  EXPECT_EQ(api().AIL_init_sequence(seq, nullptr, 0), 0);
  api().AIL_start_sequence(seq);
  EXPECT_EQ(api().AIL_active_sequence_count(midi), 0);
  api().AIL_midiOutClose(midi);
}

}  // namespace

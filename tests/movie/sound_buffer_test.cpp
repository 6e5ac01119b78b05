// Movie sound through the DirectSound stand-in on the virtual clock: the
// sound thread's steps against the buffer's play cursor, the fall-back to
// the emulated cursor, pause and resume, and the one-shot end.
#include <gtest/gtest.h>

#include <cstring>

#include "movie/movie_sound.h"
#include "movie/movie_stream.h"
#include "movie_support.h"
#include "platform/dsound/dsound.h"
#include "platform/os/clock.h"
#include "tools/common/scratch_dir.h"

namespace {

using namespace movie_test;

// A stream with sound set up and started as the player does, without a
// file or threads.
struct SOUND_STREAM {
  MOVIE_CONTROL control;
  MOVIE_STREAM stream;
  explicit SOUND_STREAM(int32_t rate = RATE) {
    control.m_Flags = MOVIE_FLAG_NO_DISPLAY | MOVIE_FLAG_SOUND;
    control.m_pStream = &stream;
    control.m_State = MOVIE_STATE_PLAYING;
    stream.m_pControl = &control;
    stream.m_Format = MOVIE_SOUND_FORMAT{16, 2, MOVIE_CODEC_PCM, rate};
    movie_sound_setup(&stream);
    movie_sound_start(&stream);
  }
  ~SOUND_STREAM() {
    movie_sound_buffer_release(&stream);
    movie_sound_release(&stream);
  }
  // One sound thread step after its sleep.
  void step() {
    ves::os::sleep_ms(20);
    movie_sound_step(&stream);
  }
  void queue(uint8_t* data, uint32_t size, int32_t seq) {
    MOVIE_QUEUE_ENTRY& e = stream.m_SoundQueue[stream.m_SoundWriteIndex++ % MOVIE_QUEUE_SLOTS];
    e.m_pData = data;
    e.m_Size = size;
    e.m_VideoSeq = seq;
    stream.m_SoundCount.fetch_add(1);
  }
  // The buffer's bytes from offset on.
  std::vector<uint8_t> buffer_bytes(uint32_t offset, uint32_t n) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    std::vector<uint8_t> out;
    if (control.m_pSoundBuffer->Lock(offset, n, &p1, &n1, &p2, &n2, 0) != DS_OK) return out;
    out.assign(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(p1) + n1);
    if (p2) out.insert(out.end(), static_cast<uint8_t*>(p2), static_cast<uint8_t*>(p2) + n2);
    control.m_pSoundBuffer->Unlock(p1, n1, p2, n2);
    return out;
  }
};

class MovieSoundBuffer : public ::testing::Test {
 protected:
  void SetUp() override { ves::dsound::faults = {}; }
  void TearDown() override { ves::dsound::faults = {}; }
};

TEST_F(MovieSoundBuffer, EmptyQueueWritesSilenceAndCountsAFrameTimeAStep) {
  SOUND_STREAM s;
  ASSERT_NE(s.control.m_pSoundBuffer, nullptr);
  EXPECT_EQ(s.stream.m_Emulated, 0);
  EXPECT_EQ(s.stream.m_BufferBytes, MOVIE_SOUND_BUFFER_BYTES);
  // Old bytes in the buffer are overwritten with silence as the cursor frees them.
  std::vector<uint8_t> junk(MOVIE_SOUND_BUFFER_BYTES, 0x55);
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  ASSERT_EQ(s.control.m_pSoundBuffer->Lock(0, MOVIE_SOUND_BUFFER_BYTES, &p1, &n1, &p2, &n2, 0), DS_OK);
  std::memcpy(p1, junk.data(), n1);
  for (int k = 1; k <= 5; ++k) {
    s.step();
    EXPECT_EQ(s.stream.m_AudioClock.load(), k);
  }
  const int32_t written = s.stream.m_WriteOffset;
  EXPECT_GT(written, 0);
  const std::vector<uint8_t> head = s.buffer_bytes(0, uint32_t(written));
  EXPECT_EQ(head, std::vector<uint8_t>(size_t(written), 0));
}

TEST_F(MovieSoundBuffer, ChunkLargerThanTheFreeSpaceWaits) {
  SOUND_STREAM s;
  std::vector<uint8_t> chunk(8000);
  for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = uint8_t(i * 7 + 1);
  s.queue(chunk.data(), uint32_t(chunk.size()), 9);
  // 8000 bytes are 91 ms of 22050 Hz stereo: the cursor frees that much
  // only after the fourth step.
  int32_t steps = 0;
  while (s.stream.m_SoundCount.load() > 0 && steps < 20) {
    s.step();
    ++steps;
    if (s.stream.m_SoundCount.load() > 0) {
      EXPECT_EQ(s.stream.m_AudioClock.load(), 0);
    }
  }
  EXPECT_GE(steps, 4);
  EXPECT_LE(steps, 6);
  EXPECT_EQ(s.stream.m_AudioClock.load(), 9);
  EXPECT_EQ(s.stream.m_WriteOffset, 8000);
  EXPECT_EQ(s.buffer_bytes(0, 8000), chunk);
}

TEST_F(MovieSoundBuffer, ChunkOfNoFramesMovesTheClockOnly) {
  SOUND_STREAM s;
  uint8_t none[4] = {};
  s.queue(none, 0, 6);
  s.step();
  EXPECT_EQ(s.stream.m_SoundCount.load(), 0);
  EXPECT_EQ(s.stream.m_AudioClock.load(), 6);
  EXPECT_EQ(s.stream.m_WriteOffset, 0);
}

TEST_F(MovieSoundBuffer, LostBufferIsRestoredWhenAChunkIsWritten) {
  SOUND_STREAM s;
  std::vector<uint8_t> chunk(400, 0x3C);
  s.queue(chunk.data(), 400, 1);
  ves::os::sleep_ms(60);
  ves::dsound::faults.m_LoseBuffers = 1;
  movie_sound_step(&s.stream);
  EXPECT_EQ(s.stream.m_AudioClock.load(), 1);
  EXPECT_EQ(s.buffer_bytes(0, 400), chunk);
}

TEST_F(MovieSoundBuffer, WithoutADeviceTheCursorIsEmulated) {
  struct CASE {
    const char* name;
    ves::dsound::FAULTS faults;
  };
  CASE cases[] = {{"no device", {}}, {"refused level", {}}, {"failed buffer", {}}};
  cases[0].faults.m_NoDevice = true;
  cases[1].faults.m_RefuseLevel = true;
  cases[2].faults.m_FailBuffer = true;
  ves::tools::ScratchDir dir;
  dir.write("s.tgv", make_movie(MOVIE_SPEC{32, 16, 15, 15, true}));
  for (const CASE& c : cases) {
    ves::dsound::faults = c.faults;
    {
      SOUND_STREAM s;
      EXPECT_EQ(s.control.m_pSoundBuffer, nullptr) << c.name;
      EXPECT_EQ(s.stream.m_Emulated, 1) << c.name;
      EXPECT_EQ(s.stream.m_SoundStarted.load(), 1) << c.name;
      EXPECT_EQ(s.control.m_pDirectSound != nullptr, c.faults.m_FailBuffer) << c.name;
    }
    // A whole movie still lasts its frames.
    std::vector<uint8_t> a(32 * 16 * 2), b(a.size());
    MOVIE_CONTROL m;
    m.m_Flags = MOVIE_FLAG_NO_DISPLAY | MOVIE_FLAG_SOUND;
    m.m_Format = format_565();
    m.m_pCallerPictures[0] = a.data();
    m.m_pCallerPictures[1] = b.data();
    EXPECT_EQ(movie_play("s.tgv", nullptr, &m), nullptr);
    EXPECT_GE(m.m_Elapsed, 1000) << c.name;
    EXPECT_LE(m.m_Elapsed, 1000 + 3 * 1000 / FPS) << c.name;
  }
}

TEST_F(MovieSoundBuffer, PauseStopsTheBufferAndResumeRestartsIt) {
  SOUND_STREAM s;
  uint32_t status = 0;
  s.control.m_pSoundBuffer->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  s.step();
  ASSERT_EQ(movie_pause_toggle(&s.control), 1);
  s.control.m_pSoundBuffer->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  const int32_t clock = s.stream.m_AudioClock.load();
  for (int k = 0; k < 5; ++k) s.step();
  EXPECT_EQ(s.stream.m_AudioClock.load(), clock);  // nothing written while paused
  ASSERT_EQ(movie_pause_toggle(&s.control), 0);
  s.control.m_pSoundBuffer->GetStatus(&status);
  EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  s.step();
  EXPECT_EQ(s.stream.m_AudioClock.load(), clock + 1);
}

TEST_F(MovieSoundBuffer, MovieEndsWhenItsBufferHasPlayedOnce) {
  // The last chunk is in the buffer when the queues empty; the buffer then
  // plays once to its end (at most 32768 bytes, 0.37 s) and the movie ends.
  ves::tools::ScratchDir dir;
  dir.write("s.tgv", make_movie(MOVIE_SPEC{32, 16, 30, 15, true}));
  std::vector<uint8_t> a(32 * 16 * 2), b(a.size());
  MOVIE_CONTROL m;
  m.m_Flags = MOVIE_FLAG_NO_DISPLAY | MOVIE_FLAG_SOUND;
  m.m_Format = format_565();
  m.m_pCallerPictures[0] = a.data();
  m.m_pCallerPictures[1] = b.data();
  EXPECT_EQ(movie_play("s.tgv", nullptr, &m), nullptr);
  EXPECT_EQ(movie_state(&m), MOVIE_STATE_CLOSED);
  EXPECT_EQ(m.m_pSoundBuffer, nullptr);
  EXPECT_EQ(m.m_pDirectSound, nullptr);  // the library's own, released at close
  EXPECT_GE(m.m_Elapsed, 2000);
  EXPECT_LE(m.m_Elapsed, 2000 + 370 + 2 * 1000 / FPS);
}

}  // namespace

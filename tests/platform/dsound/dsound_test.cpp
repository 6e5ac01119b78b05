// The DirectSound stand-in on the virtual clock: the play cursor as the
// output consumes a buffer, looping and once, lock regions, lost buffers and
// the test hooks' faults.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dsound/dsound.h"
#include "platform/os/clock.h"

namespace {

// Checks sound buffers against a clock that the tests move on with sleep_ms, so cursor positions
// follow from the time slept. A test calls make() for a sound object and one buffer, then plays,
// locks or loses that buffer. The global faults make chosen calls fail; they outlive the fixture
// and so are cleared around each test.
const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

constexpr uint32_t RATE = 22050;

class DirectSound : public ::testing::Test {
 protected:
  // The headless variable is already set here, as g_headless is initialised before the tests run.
  void SetUp() override {
    (void)g_headless;
    ves::dsound::faults = {};
  }
  void TearDown() override {
    // The buffer goes before the object that made it; either may be null after a failed make().
    if (buffer) buffer->Release();
    if (sound) sound->Release();
    ves::dsound::faults = {};
  }
  // A 16-bit stereo buffer of the given frames at RATE.
  HRESULT make(uint32_t frames, uint32_t flags = 0x100E0) {
    if (DirectSoundCreate(nullptr, &sound, nullptr) != DS_OK) return DSERR_NODRIVER;
    // From here on a failure leaves sound set, so a test must release and null it before calling
    // make() again.
    const HRESULT level = sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
    if (level != DS_OK) return level;
    // Two 16-bit channels make 4 bytes a frame, hence RATE * 4 = 88200 bytes a second.
    format = WAVEFORMATEX{WAVE_FORMAT_PCM, 2, RATE, RATE * 4, 4, 16, 0};
    DSBUFFERDESC desc;
    // The flags decide which controls work: with 0, frequency, volume and pan are refused.
    desc.dwFlags = flags;
    desc.dwBufferBytes = frames * 4;
    desc.lpwfxFormat = &format;
    return sound->CreateSoundBuffer(&desc, &buffer, nullptr);
  }
  uint32_t cursor() {
    uint32_t play = 0, write = 0;
    EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    return play;
  }
  uint32_t status() {
    uint32_t s = 0;
    EXPECT_EQ(buffer->GetStatus(&s), DS_OK);
    return s;
  }

  WAVEFORMATEX format;
  IDirectSound* sound = nullptr;
  IDirectSoundBuffer* buffer = nullptr;
};

// The output takes blocks of 1024 frames at 44.1 kHz: 512 frames of this
// buffer, 2048 bytes.
constexpr double BLOCK_BYTES = 2048;

TEST_F(DirectSound, LoopingCursorMovesWithTheClockAndWraps) {
  ASSERT_EQ(make(RATE / 4), DS_OK);  // a quarter of a second
  DSBCAPS caps;
  ASSERT_EQ(buffer->GetCaps(&caps), DS_OK);
  // The integer division comes first, as in make(): 22050 / 4 is 5512 frames, so 22048 bytes.
  const uint32_t bytes = RATE / 4 * 4;
  EXPECT_EQ(caps.dwBufferBytes, bytes);
  EXPECT_EQ(caps.dwFlags, 0x100E0u);
  EXPECT_EQ(cursor(), 0u);  // not playing yet
  ves::os::sleep_ms(100);
  EXPECT_EQ(cursor(), 0u);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(status(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  ves::os::sleep_ms(100);
  // 88200 * 0.1 is 8820 bytes. The cursor advances by whole output blocks, so it may be a block
  // off, with two frames to spare.
  EXPECT_NEAR(double(cursor()), RATE * 4 * 0.1, BLOCK_BYTES + 8);
  ves::os::sleep_ms(200);  // 0.3 s: once round and 0.05 s on
  // 26460 bytes played less one round of 22048 leaves 4412.
  EXPECT_NEAR(double(cursor()), RATE * 4 * 0.3 - bytes, BLOCK_BYTES + 8);
  // A doubled frequency moves it twice as fast.
  ASSERT_EQ(buffer->SetFrequency(RATE * 2), DS_OK);
  const uint32_t before = cursor();
  ves::os::sleep_ms(50);
  // Adding the buffer size first keeps the unsigned difference from underflowing after a wrap:
  // from 20000 to 6772 gives 6772 + 22048 - 20000 = 8820. The tolerance doubles because a block
  // now uses 4096 bytes.
  EXPECT_NEAR(double((cursor() + bytes - before) % bytes), RATE * 8 * 0.05, 2 * BLOCK_BYTES + 8);
  ASSERT_EQ(buffer->Stop(), DS_OK);
  EXPECT_EQ(status(), 0u);
  const uint32_t stopped = cursor();
  ves::os::sleep_ms(100);
  // Stop leaves the cursor where it was and does not rewind it.
  EXPECT_EQ(cursor(), stopped);
}

TEST_F(DirectSound, PlayedOnceStopsAtItsEnd) {
  // 2205 frames last 100 ms: still playing at 60 ms, over by 140 ms with more than a block's 23 ms
  // to spare.
  ASSERT_EQ(make(RATE / 10), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(status(), DSBSTATUS_PLAYING);
  ves::os::sleep_ms(60);
  EXPECT_EQ(status(), DSBSTATUS_PLAYING);
  ves::os::sleep_ms(80);
  EXPECT_EQ(status(), 0u);
  // Played once more from the start, as looping it keeps on.
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  ves::os::sleep_ms(300);
  EXPECT_EQ(status(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

TEST_F(DirectSound, LocksGiveTwoRegionsAcrossTheEnd) {
  ASSERT_EQ(make(1000), DS_OK);
  struct CASE {
    uint32_t offset, bytes, first, second;
  };
  // Part one runs at most to the end at 4000 and part two takes the rest: 1600 bytes from 3000
  // split into 1000 and 600. The last case locks the whole buffer from its final frame.
  const CASE cases[] = {{0, 4000, 4000, 0}, {3000, 1000, 1000, 0}, {3000, 1600, 1000, 600}, {3996, 4000, 4, 3996}};
  for (const CASE& c : cases) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    ASSERT_EQ(buffer->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, 0), DS_OK) << c.offset;
    EXPECT_EQ(n1, c.first);
    EXPECT_EQ(n2, c.second);
    EXPECT_EQ(p2 != nullptr, c.second > 0);
    if (p2) {
      EXPECT_EQ(static_cast<uint8_t*>(p1) + n1, static_cast<uint8_t*>(p2) + 4000);  // part two is the start
    }
    EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
  }
  void* p1 = nullptr;
  uint32_t n1 = 0;
  // An offset equal to the size is already outside; it does not wrap to 0.
  EXPECT_EQ(buffer->Lock(4000, 4, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 4004, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(3000, 2000, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);  // no room for part two
}

TEST_F(DirectSound, LostBufferIsRestoredEmpty) {
  ASSERT_EQ(make(1000), DS_OK);
  void* p1 = nullptr;
  void* p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  ASSERT_EQ(buffer->Lock(0, 8, &p1, &n1, &p2, &n2, 0), DS_OK);
  // A marker to tell kept memory from cleared memory after Restore.
  static_cast<uint8_t*>(p1)[0] = 77;
  buffer->Unlock(p1, n1, p2, n2);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // Strikes at the next Lock and is then used up: the lock after Restore works without clearing
  // it.
  ves::dsound::faults.m_LoseBuffers = 1;
  EXPECT_EQ(buffer->Lock(0, 8, &p1, &n1, &p2, &n2, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(status(), DSBSTATUS_BUFFERLOST);  // and stopped
  EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DSERR_BUFFERLOST);
  EXPECT_EQ(buffer->Lock(0, 8, &p1, &n1, &p2, &n2, 0), DSERR_BUFFERLOST);  // until restored
  ASSERT_EQ(buffer->Restore(), DS_OK);
  ASSERT_EQ(buffer->Lock(0, 8, &p1, &n1, &p2, &n2, 0), DS_OK);
  // Restore brings back the memory but not the sound, so the contents must be written again.
  EXPECT_EQ(static_cast<uint8_t*>(p1)[0], 0);
  EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  ves::dsound::faults.m_FailLock = true;
  EXPECT_EQ(buffer->Lock(0, 8, &p1, &n1, &p2, &n2, 0), DSERR_GENERIC);
}

TEST_F(DirectSound, FaultsAndRefusals) {
  ves::dsound::faults.m_NoDevice = true;
  EXPECT_EQ(make(1000), DSERR_NODRIVER);
  EXPECT_EQ(sound, nullptr);
  ves::dsound::faults = {};
  ves::dsound::faults.m_RefuseLevel = true;
  EXPECT_EQ(make(1000), DSERR_ALLOCATED);
  // The object was created before its level was refused, so it has to be released here or the next
  // make() would overwrite the pointer.
  sound->Release();
  sound = nullptr;
  ves::dsound::faults = {};
  ves::dsound::faults.m_FailBuffer = true;
  // Any failure code will do here; what counts is that buffer stays null.
  EXPECT_NE(make(1000), DS_OK);
  EXPECT_EQ(buffer, nullptr);
  sound->Release();
  sound = nullptr;
  ves::dsound::faults = {};
  // Controls the buffer was not made with are refused.
  ASSERT_EQ(make(1000, 0), DS_OK);
  // Refused because of the flags, whatever the value.
  EXPECT_EQ(buffer->SetFrequency(11025), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(buffer->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(buffer->SetPan(100), DSERR_CONTROLUNAVAIL);
}

}  // namespace

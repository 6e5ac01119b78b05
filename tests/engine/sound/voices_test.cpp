// Voices on a fake sound library: choice and stealing, fades on the timer,
// pitch, pause and resume, ADPCM streaming and the checks on bank entries.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sound/adpcm.h"
#include "engine/sound/sound.h"
#include "tests/engine/sound/fake_ail.h"
#include "tools/writers/sound/sound_bank_writer.h"

using ves::tools::BANK_SOUND;
using ves::tools::pcm16_sound;
using ves::tools::write_sound_bank;

namespace {

// A sine wave with the period given in samples. Its peak of 12000 fits 16 bits, and n = 0 gives an
// empty sound.
std::vector<int16_t> tone(size_t n, double period = 40.0) {
  std::vector<int16_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = int16_t(12000.0 * std::sin(6.283185307 * double(i) / period));
  return v;
}

// Owns the written bytes and the SOUND_BANK that points into them. Do not copy one: the copy's
// m_pData would still point at the first object's bytes.
struct BANK {
  std::vector<uint8_t> bytes;
  SOUND_BANK bank;
  explicit BANK(const std::vector<BANK_SOUND>& sounds) : bytes(write_sound_bank(sounds)) {
    bank.m_pData = bytes.data();
    bank.m_Size = uint32_t(bytes.size());
  }
  // Lets a test write &b where the engine wants a SOUND_BANK pointer. The address of the BANK
  // itself is not what & gives.
  const SOUND_BANK* operator&() const { return &bank; }
};

// Opens audio with eight voices and no MIDI for each test. TearDown closes before it resets,
// because reset deletes the sample handles the engine holds.
class Voices : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_ail::reset();
    ASSERT_EQ(audio_open("", 0, 8, 0), 0);
  }
  void TearDown() override {
    audio_close();
    fake_ail::reset();
  }
  // Relies on handles being allocated in voice order. After a second audio_open the new handles
  // follow the old ones, so index 0 still means the first opening's voice 0.
  AIL_SAMPLE* sample(int v) { return fake_ail::state().samples.at(size_t(v)); }
};

// With each open refused, audio_open must work through its whole list of formats and return 3, yet
// still need one audio_close.
TEST(AudioOpen, TriesEveryFormatThenReportsNoOutput) {
  fake_ail::reset();
  fake_ail::state().wave_fails = true;
  EXPECT_EQ(audio_open("", 0, 8, 0), 3);
  const auto& tried = fake_ail::state().wave_opens;
  ASSERT_EQ(tried.size(), 6u);
  const uint32_t rates[] = {22050, 11025, 11025, 11025, 11025, 11025};
  const uint16_t bits[] = {16, 16, 8, 8, 8, 8};
  const uint16_t channels[] = {2, 2, 2, 2, 1, 1};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(tried[i].samples_per_sec, rates[i]) << i;
    EXPECT_EQ(tried[i].bits_per_sample, bits[i]) << i;
    EXPECT_EQ(tried[i].channels, channels[i]) << i;
    // Bytes per sample frame: 2 channels of 16 bits give 4, 1 channel of 8 bits gives 1.
    EXPECT_EQ(tried[i].block_align, channels[i] * bits[i] / 8) << i;
  }
  EXPECT_EQ(fake_ail::state().timer, nullptr);  // no timer without digital output
  BANK b({pcm16_sound(tone(100), false, 1, 5)});
  EXPECT_EQ(play_sound(&b, 0, 127, 1, 64, 0), -1);
  EXPECT_EQ(audio_open("", 0, 8, 0), 1);  // counted open all the same
  EXPECT_EQ(audio_close(), 0);
  EXPECT_EQ(audio_close(), 1);
  fake_ail::reset();
}

TEST_F(Voices, OpenSetsPreferencesAndA100HzTimer) {
  // Compared as a whole list, so the order of the calls counts as well as their values.
  const std::vector<std::pair<uint32_t, int32_t>> want = {{0, 8}, {1, 120}, {19, 1}, {5, 8}, {6, 70}};
  EXPECT_EQ(fake_ail::state().preferences, want);
  EXPECT_EQ(fake_ail::state().wave_opens.size(), 1u);
  EXPECT_EQ(fake_ail::state().timer_hertz, 100u);
  EXPECT_TRUE(fake_ail::state().timer_running);
  EXPECT_EQ(fake_ail::state().samples.size(), 8u);
  // A value no tick produced, to show that opening again sets the counter back to 0.
  timer_ticks = 77;
  audio_close();
  EXPECT_FALSE(fake_ail::state().timer_running);
  EXPECT_FALSE(fake_ail::state().wave_open);
  EXPECT_EQ(audio_open("", 0, 8, 0), 0);
  EXPECT_EQ(timer_ticks.load(), 0);
}

TEST_F(Voices, PlaysAPcmEntryAsGiven) {
  BANK_SOUND s = pcm16_sound(tone(200), true, 3, 7);
  BANK b({s});
  ASSERT_EQ(play_sound(&b, 0, 100, 2, 30, 0), 0);
  AIL_SAMPLE* smp = sample(0);
  EXPECT_EQ(smp->type, AIL_TYPE_STEREO_16);
  EXPECT_EQ(smp->flags, uint32_t(AIL_FLAG_SIGNED));
  // The data follows the 8-byte header and one 16-byte entry. The address lies inside the bank
  // itself, so the bank must stay alive while the sound plays.
  EXPECT_EQ(smp->address, b.bytes.data() + 8 + 16);
  // 200 samples of 2 bytes each.
  EXPECT_EQ(smp->bytes, 400u);
  EXPECT_EQ(smp->rate, 16537);
  EXPECT_EQ(smp->volume, 100);
  EXPECT_EQ(smp->loops, 2);
  EXPECT_EQ(smp->pan, 30);
  EXPECT_EQ(smp->status, uint32_t(AIL_SAMPLE_PLAYING));
  EXPECT_EQ(voice_is_playing(0), 1);
  // The next sound takes the next finished voice.
  EXPECT_EQ(play_sound(&b, 0, 100, 1, 64, 0), 1);
}

// The entries have priorities 5, 6, 1 and 9999. A sound takes a free voice first, and otherwise
// steals the lowest priority if its own is higher.
TEST_F(Voices, PrioritiesDecideWhichVoiceIsStolen) {
  BANK b({pcm16_sound(tone(100), false, 1, 5), pcm16_sound(tone(100), false, 1, 6),
          pcm16_sound(tone(100), false, 1, 1), pcm16_sound(tone(100), false, 1, 9999)});
  // Fills the voices in order, all at priority 5, so from here on a new sound has to steal.
  for (int v = 0; v < 8; ++v) ASSERT_EQ(play_sound(&b, 0, 127, 1, 64, 0), v);
  EXPECT_EQ(play_sound(&b, 0, 127, 1, 64, 0), -1);  // equal priority: not played
  const int ends = sample(0)->ends;
  EXPECT_EQ(play_sound(&b, 1, 127, 1, 64, 0), 0);  // the first of the lowest
  EXPECT_EQ(sample(0)->ends, ends + 1);
  // Voice 0 now holds priority 6, so voice 1 is the first of those left at 5.
  EXPECT_EQ(play_sound(&b, 1, 127, 1, 64, 0), 1);
  // A fading voice has priority 0 and goes first.
  fade_voice(5, 1);
  // Priority 1 is below the 5 and 6 of the other voices, so it can win nothing but the fading one.
  EXPECT_EQ(play_sound(&b, 2, 127, 1, 64, 0), 5);
  // A stopped (paused) voice is free before any is stolen.
  AIL_stop_sample(sample(6));
  // Priority 1 could steal nothing here, which shows that the voice was taken as free.
  EXPECT_EQ(play_sound(&b, 2, 127, 1, 64, 0), 6);
  // 9999 and above are never stolen.
  for (int v = 0; v < 8; ++v) ASSERT_EQ(play_sound_on_voice(&b, v, 3, 127, 1, 64, 0), v);
  EXPECT_EQ(play_sound(&b, 3, 127, 1, 64, 0), -1);
}

TEST_F(Voices, PlayOnVoiceEndsWhatItPlayed) {
  BANK b({pcm16_sound(tone(100), false, 1, 5)});
  ASSERT_EQ(play_sound(&b, 0, 127, 1, 64, 0), 0);
  // Counted beforehand, so the check below sees just the end that the second play causes.
  const int ends = sample(0)->ends;
  EXPECT_EQ(play_sound_on_voice(&b, 0, 0, 50, 1, 64, 0), 0);
  EXPECT_EQ(sample(0)->ends, ends + 1);
  EXPECT_EQ(sample(0)->volume, 50);
  // Voices run from 0 to 7; a number on either side is refused with -1.
  EXPECT_EQ(play_sound_on_voice(&b, 8, 0, 50, 1, 64, 0), -1);
  EXPECT_EQ(play_sound_on_voice(&b, -1, 0, 50, 1, 64, 0), -1);
}

// The factor is 2 to the power n / 24, so 24 steps make an octave. Steps are clamped to -96 to 96,
// four octaves each way: -200 gives 1/16 and 500 gives 16.
TEST_F(Voices, PitchInQuarterTones) {
  EXPECT_EQ(pitch_factor(0), 1.0f);
  EXPECT_EQ(pitch_factor(24), 2.0f);
  EXPECT_EQ(pitch_factor(-96), 1.0f / 16);
  EXPECT_EQ(pitch_factor(-200), pitch_factor(-96));
  EXPECT_EQ(pitch_factor(500), 16.0f);
  EXPECT_NEAR(pitch_factor(1), 1.0293022, 1e-6);
  // Half an octave down: 2 to the power -0.5.
  EXPECT_NEAR(pitch_factor(-12), 0.70710678, 1e-6);
  EXPECT_EQ(no_pitch_shift(), 0);

  BANK b({pcm16_sound(tone(100), false, 1, 5)});
  ASSERT_EQ(play_sound(&b, 0, 127, 1, 64, 24), 0);
  EXPECT_EQ(sample(0)->rate, 44100);
  ASSERT_EQ(play_sound(&b, 0, 127, 1, 64, -200), 1);
  EXPECT_EQ(sample(1)->rate, 1378);  // 22050 / 16, truncated
  set_voice_pitch(1, 0);             // 0 changes nothing
  EXPECT_EQ(sample(1)->rate, 1378);
  // Worked out from the entry's own 22050, not from the current 1378: half of it is 11025. Shifts
  // therefore do not add up.
  set_voice_pitch(1, -24);
  EXPECT_EQ(sample(1)->rate, 11025);
}

// A fade takes its step off the volume at every sixth tick and ends the voice once nothing is
// left.
TEST_F(Voices, FadesStepEverySixTicks) {
  BANK b({pcm16_sound(tone(100), false, 1, 5)});
  ASSERT_EQ(play_sound(&b, 0, 100, 0, 64, 0), 0);
  ASSERT_EQ(play_sound(&b, 0, 127, 0, 64, 0), 1);
  fade_voice(0, 30);
  fade_voice(1, 127);
  fake_ail::tick(5);
  EXPECT_EQ(sample(0)->volume, 100);
  EXPECT_EQ(sample(1)->volume, 127);
  fake_ail::tick(1);  // tick 6: the first step
  EXPECT_EQ(sample(0)->volume, 70);
  EXPECT_EQ(sample(1)->volume, 0);  // step 127 ends a full voice at once
  EXPECT_EQ(sample(1)->status, uint32_t(AIL_SAMPLE_DONE));
  EXPECT_EQ(voice_is_playing(1), 0);
  fake_ail::tick(6);
  EXPECT_EQ(sample(0)->volume, 40);
  // Two more steps: 40 goes to 10, and the next would go below zero, so the volume stops at 0 and
  // the sample is ended.
  fake_ail::tick(12);
  EXPECT_EQ(sample(0)->volume, 0);
  EXPECT_EQ(sample(0)->status, uint32_t(AIL_SAMPLE_DONE));
  // A voice whose sample finished stops fading.
  ASSERT_EQ(play_sound(&b, 0, 90, 1, 64, 0), 0);
  fade_voice(0, 10);
  fake_ail::finish(sample(0));
  fake_ail::tick(6);
  // A fade still running would have left 80 here.
  EXPECT_EQ(sample(0)->volume, 90);
}

// The hundredths run from 0 to 6000 inclusive, so a minute takes 6001 ticks: after 6000 the old
// minute still stands, and one more turns 41 into 42.
TEST_F(Voices, GameClockRollsOverAfter6001Ticks) {
  GAME_CLOCK.set(0, 41);
  fake_ail::tick(6000);
  EXPECT_EQ(GAME_CLOCK.read().m_Hundredths, 6000);
  EXPECT_EQ(GAME_CLOCK.read().m_Minutes, 41);
  fake_ail::tick(1);
  EXPECT_EQ(GAME_CLOCK.read().m_Hundredths, 0);
  EXPECT_EQ(GAME_CLOCK.read().m_Minutes, 42);
  EXPECT_EQ(timer_ticks.load(), 6001);
  // The clock stops while audio is closed and keeps its value.
  audio_close();
  fake_ail::tick(10);
  EXPECT_EQ(GAME_CLOCK.read().m_Hundredths, 0);
  EXPECT_EQ(audio_open("", 0, 8, 0), 0);
  // Opening again restarts the tick counter but leaves the play clock alone.
  EXPECT_EQ(timer_ticks.load(), 0);
  EXPECT_EQ(GAME_CLOCK.read().m_Minutes, 42);
}

TEST_F(Voices, PauseAndResumeOnlyThePlayingVoices) {
  BANK b({pcm16_sound(tone(100), false, 1, 5)});
  ASSERT_EQ(play_sound(&b, 0, 127, 1, 64, 0), 0);
  ASSERT_EQ(play_sound(&b, 0, 127, 1, 64, 0), 1);
  // Voice 1 is finished before the pause, so it must stay done through both the pause and the
  // resume.
  fake_ail::finish(sample(1));
  pause_voices();
  EXPECT_EQ(sample(0)->status, uint32_t(AIL_SAMPLE_STOPPED));
  EXPECT_EQ(sample(1)->status, uint32_t(AIL_SAMPLE_DONE));
  // A paused voice does not count as playing, though it can still be resumed.
  EXPECT_EQ(voice_is_playing(0), 0);
  resume_voices();
  EXPECT_EQ(sample(0)->status, uint32_t(AIL_SAMPLE_PLAYING));
  EXPECT_EQ(sample(1)->status, uint32_t(AIL_SAMPLE_DONE));
  stop_all_voices();
  EXPECT_EQ(sample(0)->status, uint32_t(AIL_SAMPLE_DONE));
}

// A refused entry returns -1 from both play calls before any sample is touched, and does not spoil
// the rest of its bank.
TEST_F(Voices, RefusesEntriesOutsideTheBank) {
  BANK_SOUND bad_rate = pcm16_sound(tone(10), false, 5, 5);
  BANK_SOUND adpcm8 = pcm16_sound(tone(64), false, 1, 5, true);
  // ADPCM is accepted as signed 16-bit sound; this entry breaks the width and the next one the
  // sign.
  adpcm8.bits16 = false;
  BANK_SOUND adpcm_unsigned = pcm16_sound(tone(64), false, 1, 5, true);
  adpcm_unsigned.is_signed = false;
  BANK b({pcm16_sound(tone(100), false, 1, 5), bad_rate, adpcm8, adpcm_unsigned});
  // Shares the bytes of b and differs in the stated size alone.
  SOUND_BANK cut = b.bank;
  cut.m_Size -= 1;  // the last entry's data runs one byte past the end
  struct {
    const SOUND_BANK* bank;
    // The bank has entries 0 to 3, so 4 and -1 fall just outside it.
    int entry;
  } cases[] = {{&b.bank, 1}, {&b.bank, 2}, {&b.bank, 3}, {&b.bank, 4}, {&b.bank, -1},
               {&cut, 3},    {nullptr, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(play_sound(c.bank, c.entry, 127, 1, 64, 0), -1) << c.entry;
    EXPECT_EQ(play_sound_on_voice(c.bank, 2, c.entry, 127, 1, 64, 0), -1) << c.entry;
  }
  // Neither a start nor an end on any voice: play_sound_on_voice checks the entry before it ends
  // what the voice plays.
  for (AIL_SAMPLE* s : fake_ail::state().samples) EXPECT_EQ(s->starts + s->ends, 0);
  // Room for the header and the first entry's record, but not for the sound data it points to.
  SOUND_BANK header_only = {b.bytes.data(), 8 + 16};
  EXPECT_EQ(play_sound(&header_only, 0, 127, 1, 64, 0), -1);  // data outside
  EXPECT_EQ(play_sound(&b.bank, 0, 127, 1, 64, 0), 0);
}

// The PCM an ADPCM sound decodes to, whole.
std::vector<uint8_t> decoded(const BANK& b, int entry, bool stereo) {
  SOUND_ENTRY e;
  EXPECT_TRUE(read_sound_entry(b.bank, entry, e));
  // Each packed byte holds two 4-bit samples, so 3000 bytes decode to 6000 samples.
  std::vector<int16_t> pcm(e.data_bytes() * 2);
  IMA_STATE l, r;
  if (stereo)
    decode_ima_stereo(b.bytes.data() + e.m_Offset, e.data_bytes(), pcm.data(), l, r);
  else
    decode_ima_mono(b.bytes.data() + e.m_Offset, e.data_bytes(), pcm.data(), l);
  // Viewed as bytes to compare with what the fake played: 4 PCM bytes for each packed byte.
  const uint8_t* p = reinterpret_cast<const uint8_t*>(pcm.data());
  return std::vector<uint8_t>(p, p + pcm.size() * 2);
}

// 3000 packed bytes make 12000 PCM bytes. The first buffer takes 8192 of them, from 2048 packed
// bytes, and the other 952 packed bytes make the second, of 3808.
TEST_F(Voices, AdpcmStreamsThroughTheBufferQueue) {
  BANK b({pcm16_sound(tone(6000), false, 1, 5, true)});  // 3000 packed bytes
  ASSERT_EQ(play_sound(&b, 0, 127, 1, 64, 0), 0);
  AIL_SAMPLE* s = sample(0);
  EXPECT_EQ(s->type, AIL_TYPE_MONO_16);
  EXPECT_EQ(s->address, nullptr);
  // One buffer is queued at the start; the next is decoded when the EOB callback asks for it.
  ASSERT_EQ(s->queue.size(), 1u);
  EXPECT_EQ(s->buffer[0].size(), 8192u);
  EXPECT_EQ(voice_is_playing(0), 1);
  fake_ail::consume_buffer(s);
  EXPECT_EQ(s->buffer[1].size(), 952u * 4);
  fake_ail::consume_buffer(s);
  EXPECT_EQ(s->buffer[0].size(), 0u);  // the end of the data
  // The empty buffer is queued but not yet consumed, so the voice still counts as playing.
  EXPECT_EQ(voice_is_playing(0), 1);
  fake_ail::consume_buffer(s);
  EXPECT_EQ(voice_is_playing(0), 0);
  // The end of the stream must drop both callbacks, because initialising a sample keeps them and
  // the next sound would inherit them.
  EXPECT_EQ(s->eob, nullptr);
  EXPECT_EQ(s->eos, nullptr);
  // Equal across the join of the two buffers, so the decoder's state has to carry over from one to
  // the next.
  EXPECT_EQ(s->played, decoded(b, 0, false));
}

TEST_F(Voices, ShortLoopingAdpcmFillsBuffersWithWholePasses) {
  BANK b({pcm16_sound(tone(1000), true, 1, 5, true)});  // 500 packed bytes, stereo
  ASSERT_EQ(play_sound(&b, 0, 127, 3, 64, 0), 0);
  AIL_SAMPLE* s = sample(0);
  EXPECT_EQ(s->type, AIL_TYPE_STEREO_16);
  ASSERT_EQ(s->queue.size(), 1u);
  // A pass is 2000 bytes, so three passes make 6000 and fit one buffer of 8192.
  EXPECT_EQ(s->buffer[0].size(), 3u * 500 * 4);  // three passes, then the count is spent
  fake_ail::consume_buffer(s);
  EXPECT_EQ(s->buffer[1].size(), 0u);
  fake_ail::consume_buffer(s);
  EXPECT_EQ(voice_is_playing(0), 0);
  const std::vector<uint8_t> pass = decoded(b, 0, true);
  std::vector<uint8_t> three;
  for (int i = 0; i < 3; ++i) three.insert(three.end(), pass.begin(), pass.end());
  EXPECT_EQ(s->played, three);

  // For ever: every buffer is full, passes following one another.
  ASSERT_EQ(play_sound(&b, 0, 127, 0, 64, 0), 0);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(s->queue.size(), 1u);
    // The index alternates between the two buffers, so it is taken from the queue.
    EXPECT_EQ(s->buffer[s->queue[0]].size(), 8192u);
    fake_ail::consume_buffer(s);
  }
  // The fake keeps played bytes across sounds, so the 6000 bytes of the first part are skipped.
  std::vector<uint8_t> played(s->played.begin() + 3 * 2000, s->played.end());
  ASSERT_EQ(played.size(), 5u * 8192);
  // 8192 is four passes and 192 bytes, so the second buffer must go on at byte 192 of a pass, not
  // at its start.
  for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], pass[i % pass.size()]) << i;
  stop_voice(0);
  EXPECT_EQ(voice_is_playing(0), 0);
  // Stopping from outside must drop the callback as well, or it could refill a voice that has been
  // given up.
  EXPECT_EQ(s->eob, nullptr);
}

// Passes of no bytes could never fill a buffer, so looping for ever must not keep trying. The call
// still returns the voice, which is already free.
TEST_F(Voices, EmptyAdpcmEndsAtOnceEvenWhenLooping) {
  BANK b({pcm16_sound({}, false, 1, 5, true)});
  EXPECT_EQ(play_sound(&b, 0, 127, 0, 64, 0), 0);
  EXPECT_EQ(voice_is_playing(0), 0);
  EXPECT_TRUE(sample(0)->queue.empty());
  EXPECT_EQ(sample(0)->status, uint32_t(AIL_SAMPLE_DONE));
}

TEST_F(Voices, AdpcmOnABusyVoiceStopsItFirst) {
  BANK b({pcm16_sound(tone(6000), false, 1, 5, true), pcm16_sound(tone(100), false, 1, 5)});
  ASSERT_EQ(play_sound(&b, 0, 127, 1, 64, 0), 0);
  AIL_SAMPLE* s = sample(0);
  // Moves the stream on to its second buffer, so a restart can be told from a continuation.
  fake_ail::consume_buffer(s);
  // Its sample reports done while its stream still runs: pass 1 skips it.
  s->status = AIL_SAMPLE_DONE;
  EXPECT_EQ(play_sound(&b, 0, 127, 1, 64, 0), 1);
  // Played on that voice, the entry starts over as ADPCM, never as PCM.
  const int ends = s->ends;
  EXPECT_EQ(play_sound_on_voice(&b, 0, 0, 127, 1, 64, 0), 0);
  EXPECT_EQ(s->ends, ends + 1);
  EXPECT_EQ(s->address, nullptr);
  ASSERT_FALSE(s->queue.empty());
  // The newest buffer is full again. Going on with the old stream would have left no more than the
  // end to load.
  EXPECT_EQ(s->buffer[s->queue.back()].size(), 8192u);
  // A PCM entry on it drops the stream's callbacks.
  EXPECT_EQ(play_sound_on_voice(&b, 0, 1, 127, 1, 64, 0), 0);
  EXPECT_EQ(s->eob, nullptr);
  // 100 samples of 2 bytes, played straight from the bank.
  EXPECT_EQ(s->bytes, 200u);
}

TEST_F(Voices, FadedAdpcmVoiceIsFreeAgain) {
  BANK b({pcm16_sound(tone(6000), false, 1, 5, true)});
  // A volume of 20 with a step of 30 is used up by the first step, at tick 6.
  ASSERT_EQ(play_sound(&b, 0, 20, 0, 64, 0), 0);
  fade_voice(0, 30);
  fake_ail::tick(6);
  EXPECT_EQ(voice_is_playing(0), 0);
  EXPECT_EQ(sample(0)->eob, nullptr);
  // Getting voice 0 again shows that the fade ended the stream too, not just the sample.
  EXPECT_EQ(play_sound(&b, 0, 20, 0, 64, 0), 0);
}

// With audio closed, playing returns -1 and the other voice calls do nothing, so callers need not
// check first. Opening again afterwards still works.
TEST_F(Voices, NothingPlaysOnceClosed) {
  BANK b({pcm16_sound(tone(100), false, 1, 5)});
  audio_close();
  EXPECT_EQ(play_sound(&b, 0, 127, 1, 64, 0), -1);
  EXPECT_EQ(voice_is_playing(0), 0);
  stop_voice(0);
  fade_voice(0, 3);
  pause_voices();
  resume_voices();
  ASSERT_EQ(audio_open("", 0, 8, 0), 0);
}

}  // namespace

// The sound code through sndmux and the wail32 library, headless on the
// virtual clock: a played ADPCM sample, a PCM sample and a music cue leave
// sound in the VESSARION_AUDIO_OUT file where they were played, and silence
// elsewhere; streamed ADPCM plays without gaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/data/byte_order.h"
#include "engine/sound/adpcm.h"
#include "engine/sound/sound_bank.h"
#include "engine/memory/memory.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "platform/os/clock.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/sound/midi_writer.h"
#include "tools/writers/sound/music_script.h"
#include "tools/writers/sound/music_writer.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/sound/sound_bank_writer.h"

using namespace ves::tools;

namespace {

constexpr int RATE = 44100;

// The frames of a 16-bit stereo WAV file, interleaved.
std::vector<int16_t> wav_frames(const Bytes& wav) {
  std::vector<int16_t> out;
  if (wav.size() < 12 || ves::read_be32(wav.data()) != ves::make_id("RIFF")) return out;
  size_t at = 12;
  while (at + 8 <= wav.size()) {
    const uint32_t id = ves::read_be32(&wav[at]);
    const uint32_t size = ves::read_le32(&wav[at + 4]);
    if (id == ves::make_id("data")) {
      const size_t n = std::min<size_t>(size, wav.size() - at - 8) / 2;
      for (size_t i = 0; i < n; ++i) out.push_back(ves::read_le16s(&wav[at + 8 + 2 * i]));
      return out;
    }
    at += 8 + size + (size & 1);
  }
  return out;
}

// The output file, one for the process: the output reads the variable once.
const std::string& audio_out() {
  static const ScratchDir dir(false);
  static const std::string path = [] {
    const std::string p = dir.file("out.wav");
    setenv("VESSARION_HEADLESS", "1", 1);
    setenv("VESSARION_AUDIO_OUT", p.c_str(), 1);
    return p;
  }();
  return path;
}

std::vector<int16_t> audio_out_frames() {
  const std::optional<Bytes> wav = read_file(audio_out());
  return wav ? wav_frames(*wav) : std::vector<int16_t>{};
}

// Root mean square of both channels between two times in seconds.
double rms(const std::vector<int16_t>& frames, double from, double to) {
  const size_t a = size_t(from * RATE) * 2, b = std::min(size_t(to * RATE) * 2, frames.size());
  if (a >= b) return -1;
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += double(frames[i]) * frames[i];
  return std::sqrt(sum / double(b - a));
}

std::vector<int16_t> tone(double seconds, int rate, double hz) {
  std::vector<int16_t> v(size_t(seconds * rate));
  for (size_t i = 0; i < v.size(); ++i) v[i] = int16_t(12000 * std::sin(6.2831853 * hz * double(i) / rate));
  return v;
}

TEST(LiveAudio, SamplesAndACueLeaveSoundWherePlayed) {
  audio_out();
  ScratchDir dir;
  ASSERT_TRUE(ves::os::headless());

  MIDI_TRACK t;
  t.program(0, 0, 0);
  for (int i = 0; i < 8; ++i) t.note(uint32_t(i * 48), 0, 60 + 2 * i, 110, 44);
  MUSIC_FILE_SOURCE music;
  music.tracks = {write_midi_file({t}, 96)};
  music.scripts = {assemble_music_script("track 1\nvolume 127\nstart\n").words,
                   assemble_music_script("track 1\nstart\n").words};
  dir.write("MUSIC.IFF", write_music_iff(music));
  const Bytes bank_bytes = write_sound_bank(
      {pcm16_sound(tone(0.25, 22050, 440), false, 1, 5, true), pcm16_sound(tone(0.25, 11025, 330), true, 0, 5)});
  const SOUND_BANK bank{bank_bytes.data(), uint32_t(bank_bytes.size())};

  mem_init();
  audio_startup();
  ASSERT_EQ(audio_open(nullptr, 1, 8, 0), 0);
  const double t0 = double(ves::os::now_us()) / 1e6;
  load_music("music.iff", 128);
  ves::os::sleep_ms(500);
  const int v = play_sound(&bank, 0, 127, 1, 64, 0);  // ADPCM, 0.5 - 0.75 s
  ASSERT_GE(v, 0);
  EXPECT_EQ(voice_is_playing(v), 1);
  ves::os::sleep_ms(500);
  EXPECT_EQ(voice_is_playing(v), 0);
  ASSERT_GE(play_sound(&bank, 1, 127, 1, 64, 0), 0);  // PCM, 1.0 - 1.25 s
  ves::os::sleep_ms(500);
  play_music_cue(0);  // 1.5 s on
  ves::os::sleep_ms(1000);
  stop_music();
  audio_close();
  audio_shutdown();

  const std::vector<int16_t> frames = audio_out_frames();
  ASSERT_GE(frames.size(), size_t((t0 + 2.4) * RATE) * 2);
  EXPECT_LT(rms(frames, t0 + 0.05, t0 + 0.45), 1.0);
  EXPECT_GT(rms(frames, t0 + 0.55, t0 + 0.7), 3000.0);  // the tone at full volume
  EXPECT_LT(rms(frames, t0 + 0.85, t0 + 0.95), 1.0);
  EXPECT_GT(rms(frames, t0 + 1.05, t0 + 1.2), 3000.0);
  EXPECT_LT(rms(frames, t0 + 1.3, t0 + 1.45), 1.0);
  EXPECT_GT(rms(frames, t0 + 1.6, t0 + 2.3), 300.0);  // the tune
}

// A stream fell silent at every buffer join: the queue held one buffer and
// the next was asked for only once it had run dry. Each long ADPCM entry
// must come out as the decoder's own output resampled: every output frame
// between the two decoded frames around its position, from the first frame
// to the last.
TEST(LiveAudio, StreamedAdpcmPlaysWithoutGaps) {
  audio_out();
  struct Case {
    const char* what;
    uint8_t rate_index;
    bool stereo;
    int pitch;
  };
  const Case cases[] = {
      {"16537 Hz", 3, false, 0},
      {"33075 Hz", 4, false, 0},
      {"22050 Hz with pitch", 1, false, 5},
      {"33075 Hz stereo", 4, true, 0},
  };
  constexpr double SECONDS = 2.0;
  // A sweep that stays clear of 0 on both channels, so that silence shows.
  auto sweep = [](int rate, bool stereo) {
    const size_t n = size_t(SECONDS * rate);
    std::vector<int16_t> v;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
      phase += 6.2831853 * (200.0 + 600.0 * double(i) / double(n)) / rate;
      v.push_back(int16_t(9000 + 6000 * std::sin(phase)));
      if (stereo) v.push_back(int16_t(-9000 + 6000 * std::cos(phase)));
    }
    return v;
  };
  std::vector<BANK_SOUND> sounds;
  for (const Case& c : cases)
    sounds.push_back(pcm16_sound(sweep(SAMPLE_RATES[c.rate_index], c.stereo), c.stereo, c.rate_index, 5, true));
  const Bytes bank_bytes = write_sound_bank(sounds);
  const SOUND_BANK bank{bank_bytes.data(), uint32_t(bank_bytes.size())};

  mem_init();
  audio_startup();
  ASSERT_EQ(audio_open(nullptr, 0, 8, 0), 0);
  std::vector<int64_t> started;
  for (int n = 0; n < int(std::size(cases)); ++n) {
    started.push_back(ves::os::now_us());
    const int v = play_sound(&bank, n, 127, 1, 64, cases[n].pitch);
    ASSERT_GE(v, 0);
    ves::os::sleep_ms(uint32_t(SECONDS * 1000 * 1.5));
    EXPECT_EQ(voice_is_playing(v), 0) << cases[n].what;
  }
  audio_close();
  audio_shutdown();

  const std::vector<int16_t> frames = audio_out_frames();
  for (int n = 0; n < int(std::size(cases)); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(c.what);
    SOUND_ENTRY e;
    ASSERT_TRUE(read_sound_entry(bank, n, e));
    const int channels = c.stereo ? 2 : 1;
    // Mono gives two samples a packed byte, stereo one frame of two.
    std::vector<int16_t> decoded(size_t(e.data_bytes()) * 2);
    IMA_STATE left, right;
    if (c.stereo)
      decode_ima_stereo(bank.m_pData + e.m_Offset, e.data_bytes(), decoded.data(), left, right);
    else
      decode_ima_mono(bank.m_pData + e.m_Offset, e.data_bytes(), decoded.data(), left);
    const size_t length = decoded.size() / size_t(channels);
    const double rate = double(int32_t(double(SAMPLE_RATES[c.rate_index]) * double(pitch_factor(c.pitch))));

    // Play begins within the output block of the call.
    size_t first = size_t(double(started[size_t(n)]) * RATE / 1e6);
    while (first * 2 + 1 < frames.size() && frames[first * 2] == 0 && frames[first * 2 + 1] == 0) ++first;
    const size_t count = size_t(double(length - 2) * RATE / rate);
    ASSERT_LE((first + count) * 2, frames.size());
    size_t bad = 0, first_bad = 0;
    for (size_t k = 0; k < count; ++k) {
      const size_t i = size_t(double(k) * rate / RATE);
      for (int ch = 0; ch < 2; ++ch) {
        const int from = c.stereo ? ch : 0;
        const int16_t a = decoded[i * size_t(channels) + size_t(from)];
        const int16_t b = decoded[(i + 1) * size_t(channels) + size_t(from)];
        const int16_t got = frames[(first + k) * 2 + size_t(ch)];
        if (got < std::min(a, b) - 1 || got > std::max(a, b) + 1) {
          if (!bad++) first_bad = k;
        }
      }
    }
    EXPECT_EQ(bad, 0u) << "first wrong output frame " << first_bad << " of " << count << ", "
                       << double(first_bad) / RATE * 1000 << " ms into the sound";
    // And nothing after it.
    const size_t end = first + size_t(double(length) * RATE / rate) + 2;
    EXPECT_LT(rms(frames, double(end) / RATE, double(end) / RATE + 0.2), 1.0);
  }
}

}  // namespace

// The sound code through sndmux and the wail32 library, headless on the
// virtual clock: a played ADPCM sample, a PCM sample and a music cue leave
// sound in the VESSARION_AUDIO_OUT file where they were played, and silence
// elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/data/byte_order.h"
#include "engine/memory/memory.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "platform/os/clock.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/midi_writer.h"
#include "tools/writers/music_script.h"
#include "tools/writers/music_writer.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/sound_bank_writer.h"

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
  ScratchDir dir;
  const std::string out = dir.file("out.wav");
  setenv("VESSARION_HEADLESS", "1", 1);
  setenv("VESSARION_AUDIO_OUT", out.c_str(), 1);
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

  const std::optional<Bytes> wav = read_file(out);
  ASSERT_TRUE(wav);
  const std::vector<int16_t> frames = wav_frames(*wav);
  ASSERT_GE(frames.size(), size_t(2.4 * RATE) * 2);
  EXPECT_LT(rms(frames, 0.05, 0.45), 1.0);
  EXPECT_GT(rms(frames, 0.55, 0.7), 3000.0);  // the tone at full volume
  EXPECT_LT(rms(frames, 0.85, 0.95), 1.0);
  EXPECT_GT(rms(frames, 1.05, 1.2), 3000.0);
  EXPECT_LT(rms(frames, 1.3, 1.45), 1.0);
  EXPECT_GT(rms(frames, 1.6, 2.3), 300.0);  // the tune
}

}  // namespace

// Movie sound as a player hears it: the program plays movies of each sound
// codec through VESSARION_TEST_MOVIE with VESSARION_AUDIO_OUT, and each
// movie's sound is in the output file in its order, as the writer's source
// within the codec's error, with silence while a lost focus pauses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/data/byte_order.h"
#include "run_support.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/movie/movie_frames.h"

namespace {

using namespace e2e;
using ves::tools::Bytes;

constexpr int32_t RATE = 22050, OUT_RATE = 44100, FPS = 15;

// A movie of frames 16x8 and a second of a tone rising from hz to 2 hz (so
// that each stretch of it has one place), with one codec.
Bytes tone_movie(double hz, int32_t codec, std::vector<int16_t>& sound) {
  ves::tools::MOVIE_SOURCE m;
  m.m_Palette = {{0, 0, 0}, {200, 100, 50}};
  for (int32_t f = 0; f < FPS; ++f) {
    ves::tools::IndexedImage p{16, 8, std::vector<uint8_t>(128, uint8_t(f % 2))};
    m.m_Frames.push_back(p);
  }
  sound.clear();
  for (int32_t i = 0; i < RATE; ++i) {
    const double t = double(i) / RATE;
    const int16_t v = int16_t(10000 * std::sin(6.283185307 * hz * (t + t * t / 2)));
    sound.insert(sound.end(), {v, int16_t(v / 2)});
  }
  m.m_Sound = sound;
  m.m_Codec = codec;
  return ves::tools::encode_movie(m);
}

std::vector<int16_t> wav_frames(const fs::path& path) {
  std::vector<int16_t> out;
  const std::optional<Bytes> wav = ves::tools::read_file(path.string());
  if (!wav || wav->size() < 44) return out;
  for (size_t at = 44; at + 2 <= wav->size(); at += 2) out.push_back(ves::read_le16s(&(*wav)[at]));
  return out;
}

// Relative error (rms of the difference over rms of the source) of the
// output from frame `at` against source frames [from, to), each source
// frame taking two output frames; `power` is the source's sum of squares
// there. Once the error is sure to pass `limit`, the sum stops and a value
// above the limit comes back.
double error_at(const std::vector<int16_t>& out, size_t at, const std::vector<int16_t>& src, size_t from, size_t to,
                double power, double limit) {
  const double most = limit * limit * power;
  double diff = 0;
  for (size_t k = from; k < to; ++k) {
    const size_t o = at + 2 * (k - from);
    if (2 * o + 1 >= out.size()) return 1e9;
    for (int c = 0; c < 2; ++c) {
      const double d = double(out[2 * o + size_t(c)]) - src[2 * k + size_t(c)];
      diff += d * d;
    }
    if (diff > most) return 2 * limit;
  }
  return std::sqrt(diff / power);
}

// Where source frames [from, to) lie in the output at or after `after`:
// the output frame of `from` with the least error within `span` frames of
// the first loud one (the earliest of equals), and that error. The places
// are tried best first by the error of the first frames, so that the rest
// are mostly cut short by the bound.
std::pair<size_t, double> find(const std::vector<int16_t>& out, size_t after, const std::vector<int16_t>& src,
                               size_t from, size_t to, size_t span = 2000) {
  size_t onset = after;
  while (2 * onset < out.size() && std::abs(out[2 * onset]) < 3000) ++onset;
  double power = 1.0;
  for (size_t k = 2 * from; k < 2 * to; ++k) power += double(src[k]) * src[k];
  const size_t head = std::min(to, from + 256);
  std::vector<std::pair<double, size_t>> order;
  for (size_t at = onset > 2000 ? onset - 2000 : 0; at < onset + span; ++at)
    order.push_back({error_at(out, at, src, from, head, power, 1e9), at});
  std::sort(order.begin(), order.end());
  std::pair<size_t, double> best{0, 1e9};
  for (const auto& [guess, at] : order) {
    const double e = error_at(out, at, src, from, to, power, best.second);
    if (e < best.second || (e == best.second && at < best.first)) best = {at, e};
  }
  return best;
}

double rms(const std::vector<int16_t>& out, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = 2 * from; i < 2 * to && i < out.size(); ++i) sum += double(out[i]) * out[i];
  return std::sqrt(sum / double(std::max<size_t>(1, 2 * (to - from))));
}

TEST(MovieSound, EachMoviesSoundIsInTheOutputAtItsTime) {
  Install install(true, false);
  fs::create_directories(install.disc() / "movies");
  struct MOVIE {
    const char* name;
    double hz;
    int32_t codec;
    double tolerance;  // relative error of the codec
    std::vector<int16_t> sound;
  };
  MOVIE movies[] = {{"pcm.tgv", 300, 0, 0.001, {}}, {"ima.tgv", 220, 10, 0.1, {}}, {"adpcm.tgv", 400, 7, 0.05, {}}};
  for (MOVIE& m : movies)
    ASSERT_TRUE(ves::tools::write_file((install.disc() / "movies" / m.name).string(), tone_movie(m.hz, m.codec, m.sound)));
  TempDir out_dir("moviesound");
  const fs::path wav = out_dir.path() / "out.wav";
  // The focus is away for a second during the second movie.
  Result r = run_program(Launch{install.dir(), "3100 focus lost\n4100 focus gained\n9000 close\n",
                                {{"VESSARION_TEST_MOVIE", "movies\\pcm.tgv;movies\\ima.tgv;movies\\adpcm.tgv"},
                                 {"VESSARION_AUDIO_OUT", wav.string()}},
                                {}});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_NE(r.out.find("movie movies\\pcm.tgv 0\nmovie movies\\ima.tgv 0\nmovie movies\\adpcm.tgv 0\n"), std::string::npos)
      << r.out;
  const std::vector<int16_t> out = wav_frames(wav);
  ASSERT_GT(out.size(), size_t(6 * OUT_RATE) * 2);

  // The first and the last movie whole, one after the other.
  const auto [pcm_at, pcm_error] = find(out, 0, movies[0].sound, 0, RATE);
  EXPECT_LT(pcm_error, movies[0].tolerance);
  // The second: from 0.02 s (past the codec's attack) to 0.1 s before the
  // pause, its last fifth after it, a silent second between.
  const auto [ima_at, ima_error] = find(out, pcm_at + OUT_RATE * 11 / 10, movies[1].sound, RATE / 50, RATE / 10);
  EXPECT_LT(ima_error, movies[1].tolerance);
  EXPECT_GE(ima_at, pcm_at + OUT_RATE);
  const auto [ima_end_at, ima_end_error] =
      find(out, ima_at + OUT_RATE / 5, movies[1].sound, RATE * 4 / 5, RATE, size_t(OUT_RATE));
  EXPECT_LT(ima_end_error, movies[1].tolerance);
  const double gap = double(ima_end_at - ima_at) / OUT_RATE - 0.78;  // beyond the sound between
  EXPECT_GT(gap, 0.9);
  EXPECT_LT(gap, 1.2);
  size_t quiet = 0;
  for (size_t at = ima_at; at + OUT_RATE / 10 < ima_end_at; at += OUT_RATE / 20) quiet += rms(out, at, at + OUT_RATE / 20) < 1.0;
  EXPECT_GE(quiet, 17u);  // most of the second is silence
  const auto [adpcm_at, adpcm_error] = find(out, ima_end_at + OUT_RATE * 3 / 10, movies[2].sound, RATE / 50, RATE);
  EXPECT_LT(adpcm_error, movies[2].tolerance);
  EXPECT_GE(adpcm_at, ima_end_at);
}

}  // namespace

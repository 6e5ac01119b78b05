// movie_encoder: makes a movie file from PNG pictures and, optionally, a WAV
// file.
//
//   movie_encoder [--fps N] [--key-every N] [--video palette|dct|dct2] [--quality Q]
//                 [--studio] [--wav FILE.wav] [--codec ima|pcm|adpcm] OUT.tgv FRAME.png...
//
// Palette video: the pictures (all of one size: width a multiple of 8,
// height of 4) keep their colours when there are at most 255 besides black,
// and are quantised to 255 colours otherwise; entry 0 is black. DCT video
// (kind 3 "dct" or kind 4 "dct2", sides multiples of 16) at quality Q
// (0-100, 60 unless given); --studio gives kind 4 the studio colour
// conversion. The sound (8- or 16-bit PCM, mono or stereo, at its own rate)
// is written as IMA ADPCM, PCM or predictive ADPCM (one channel when the WAV
// file has one), one chunk of one frame time after each frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/byte_order.h"
#include "tools/common/file_bytes.h"
#include "tools/common/png_image.h"
#include "tools/common/quantise.h"
#include "tools/writers/movie/movie_frames.h"

namespace {

using ves::tools::Bytes;

const char USAGE[] =
    "usage: movie_encoder [--fps N] [--key-every N] [--video palette|dct|dct2] [--quality Q] [--studio]\n"
    "                     [--wav FILE.wav] [--codec ima|pcm|adpcm] OUT.tgv FRAME.png...\n";

struct WAV {
  int32_t rate = 0;
  int32_t channels = 0;
  std::vector<int16_t> stereo;  // L, R
};

// The PCM of a RIFF WAVE file as 16-bit stereo frames.
std::optional<WAV> read_wav(const std::string& path, std::string* error) {
  const std::optional<Bytes> file = ves::tools::read_file(path);
  if (!file || file->size() < 12 || std::memcmp(file->data(), "RIFF", 4) || std::memcmp(file->data() + 8, "WAVE", 4)) {
    *error = "not a WAV file: " + path;
    return std::nullopt;
  }
  const Bytes& f = *file;
  int32_t channels = 0, bits = 0, format = 0;
  WAV out;
  for (size_t at = 12; at + 8 <= f.size();) {
    const uint32_t size = ves::read_le32(&f[at + 4]);
    const size_t body = at + 8, have = std::min<size_t>(size, f.size() - body);
    if (!std::memcmp(&f[at], "fmt ", 4) && have >= 16) {
      format = ves::read_le16(&f[body]);
      channels = ves::read_le16(&f[body + 2]);
      out.rate = int32_t(ves::read_le32(&f[body + 4]));
      bits = ves::read_le16(&f[body + 14]);
    } else if (!std::memcmp(&f[at], "data", 4)) {
      if ((format != 1 && format != 0xFFFE) || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
          out.rate <= 0) {
        *error = "only 8- and 16-bit PCM in one or two channels: " + path;
        return std::nullopt;
      }
      out.channels = channels;
      const size_t step = size_t(channels) * size_t(bits / 8);
      for (size_t i = 0; i + step <= have; i += step)
        for (int c = 0; c < 2; ++c) {
          const size_t k = body + i + size_t(channels == 2 ? c : 0) * size_t(bits / 8);
          out.stereo.push_back(bits == 16 ? ves::read_le16s(&f[k]) : int16_t((int(f[k]) - 128) * 256));
        }
      return out;
    }
    at = body + size + (size & 1);
  }
  *error = "no sound data in " + path;
  return std::nullopt;
}

const std::map<std::string, int32_t> VIDEO = {{"palette", 1}, {"dct", 3}, {"dct2", 4}};
const std::map<std::string, int32_t> CODEC = {{"ima", 10}, {"pcm", 0}, {"adpcm", 7}};

bool number(const char* text, int32_t& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end || v < 0 || v > 100000) return false;
  out = int32_t(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ves::tools::MOVIE_SOURCE source;
  std::string wav_path, out_path;
  std::vector<std::string> frames;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--fps" && has_value && number(argv[i + 1], source.m_Fps) && source.m_Fps > 0) {
      ++i;
    } else if (a == "--key-every" && has_value && number(argv[i + 1], source.m_KeyEvery)) {
      ++i;
    } else if (a == "--wav" && has_value) {
      wav_path = argv[++i];
    } else if (a == "--video" && has_value && VIDEO.count(argv[i + 1])) {
      source.m_Video = VIDEO.at(argv[++i]);
    } else if (a == "--codec" && has_value && CODEC.count(argv[i + 1])) {
      source.m_Codec = CODEC.at(argv[++i]);
    } else if (a == "--quality" && has_value && number(argv[i + 1], source.m_Quality) && source.m_Quality <= 100) {
      ++i;
    } else if (a == "--studio") {
      source.m_Studio = true;
    } else if (!a.empty() && a[0] == '-') {
      std::fputs(USAGE, stderr);
      return 2;
    } else if (out_path.empty()) {
      out_path = a;
    } else {
      frames.push_back(a);
    }
  }
  if (out_path.empty() || frames.empty()) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  std::vector<ves::tools::RgbImage> pictures;
  std::string error;
  const bool dct = source.m_Video != 1;
  const int32_t wm = dct ? 16 : 8, hm = dct ? 16 : 4;
  for (const std::string& f : frames) {
    std::optional<ves::tools::RgbImage> p = ves::tools::read_png_rgb(f, &error);
    if (!p) {
      std::fprintf(stderr, "movie_encoder: %s\n", error.c_str());
      return 1;
    }
    if (p->width % wm || p->height % hm || p->width == 0 || p->height == 0 ||
        (!pictures.empty() && (p->width != pictures[0].width || p->height != pictures[0].height))) {
      std::fprintf(stderr, "movie_encoder: %s is %dx%d: every picture must be of one size, the width a multiple of %d "
                           "and the height of %d\n", f.c_str(), p->width, p->height, wm, hm);
      return 1;
    }
    pictures.push_back(std::move(*p));
  }
  if (!wav_path.empty()) {
    std::optional<WAV> wav = read_wav(wav_path, &error);
    if (!wav) {
      std::fprintf(stderr, "movie_encoder: %s\n", error.c_str());
      return 1;
    }
    source.m_Rate = wav->rate;
    source.m_Channels = wav->channels;
    source.m_Sound = std::move(wav->stereo);
  }
  bool exact = true;
  if (dct) {
    source.m_Pictures = pictures;
  } else {
    ves::tools::QUANTISED q = ves::tools::quantise(pictures);
    source.m_Frames = std::move(q.pictures);
    source.m_Palette = std::move(q.palette);
    exact = q.exact;
  }
  ves::tools::MOVIE_STATS stats;
  const Bytes movie = ves::tools::encode_movie(source, &stats);
  if (!ves::tools::write_file(out_path, movie)) {
    std::fprintf(stderr, "movie_encoder: cannot write %s\n", out_path.c_str());
    return 1;
  }
  const char* codec = source.m_Codec == 0 ? "PCM" : source.m_Codec == 7 ? "predictive ADPCM" : "IMA ADPCM";
  const std::string sound =
      source.m_Sound.empty() ? "no sound" : std::to_string(source.m_Rate) + " Hz sound (" + codec + ")";
  if (dct)
    std::printf("%s: %zu frames %dx%d (%d %s, quality %d%s), %s, %zu bytes\n", out_path.c_str(), pictures.size(),
                pictures[0].width, pictures[0].height, stats.m_DctFrames, source.m_Video == 3 ? "dct" : "dct2",
                source.m_Quality, source.m_Studio ? ", studio" : "", sound.c_str(), movie.size());
  else
    std::printf("%s: %zu frames %dx%d (%d key, %d delta), %zu colours%s, %s, %zu bytes\n", out_path.c_str(),
                source.m_Frames.size(), pictures[0].width, pictures[0].height, stats.m_KeyFrames, stats.m_DeltaFrames,
                source.m_Palette.size(), exact ? "" : " (quantised)", sound.c_str(), movie.size());
  return 0;
}

// vdata movie [--json] NAME: the chunks of a movie file as the player reads
// them (offset, tag, size, the reader's code, the frame kind and header
// fields) and totals.
// vdata movie NAME DIR [--from N] [--to N]: video frames N (counted from 0
// in file order, palette and DCT kinds) decoded through the movie library
// into 5-6-5 pictures, written as DIR/N.png.
// vdata movie NAME --wav FILE.wav: the sound chunks decoded as the player
// decodes them, as a 16-bit stereo WAV file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/byte_order.h"
#include "movie/movie_pictures.h"
#include "movie/movie_sound.h"
#include "movie/movie_stream.h"
#include "tools/vdata/media/movie_decode.h"
#include "tools/common/file_bytes.h"
#include "tools/common/png_image.h"
#include "tools/writers/sound/wav_writer.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/vdata_command.h"

namespace {

using ves::tools::Bytes;
using ves::tools::MOVIE_DECODE;
using ves::tools::decode_movie_frames;

const char USAGE[] = "[--json] NAME | NAME DIR [--from N] [--to N] | NAME --wav FILE.wav";

// Indexed by m_FrameKind. Kind 0 belongs to chunks without a frame, for which no kind is printed.
const char* const KIND_NAMES[] = {"", "key", "delta", "dct", "dct2"};

// One chunk as listed. m_Size is the stored field, which counts the 8 bytes of the chunk's own
// header, and m_Offset is where that header starts.
struct CHUNK {
  uint64_t m_Offset = 0;
  std::string m_Tag;
  uint32_t m_Size = 0;
  uint8_t m_Code = 0;
  uint8_t m_FrameKind = 0;
  bool m_Cut = false;  // the file ends inside it
  // Header fields, by what the chunk is: name and value.
  std::vector<std::pair<const char*, int64_t>> m_Fields;
  const char* m_What = "";
};

// What one walk gathers, for both the listing and the WAV output. m_Format is the format of the
// latest sound header met, so after the walk it is that of the last one.
struct LISTING {
  bool m_SoundPresent = false;
  std::vector<CHUNK> m_Chunks;
  uint64_t m_After = 0;  // bytes after the end
  // Indexed by frame kind, as KIND_NAMES is; the totals add up slots 1 to 4.
  int32_t m_Frames[5] = {};
  int32_t m_SoundChunks = 0;
  // A frame here is one left and right pair of 16-bit samples, 4 bytes.
  int64_t m_SoundFrames = 0;
  int32_t m_Unknown = 0;
  MOVIE_SOUND_FORMAT m_Format;
  std::vector<int16_t> m_Sound;  // every sound chunk decoded: stereo frames
};

// Walks the chunks as the reader meets them, up to the end.
LISTING walk(const Bytes& file) {
  LISTING out;
  MOVIE_STREAM sound;  // the decoders' state
  const auto probe = [&](const char* t) { return file.size() >= 4 && std::memcmp(file.data(), t, 4) == 0; };
  // Only the first four bytes of the file decide this. Without one of these tags in front, every
  // sound data chunk further on is coded as an error.
  out.m_SoundPresent = probe("SEAD") || probe("SCHl") || probe("1SNh");
  uint64_t at = 0;
  while (at < file.size()) {
    CHUNK c;
    c.m_Offset = at;
    // Too few bytes for a tag and a size: up to 4 of them are kept as the tag, and m_Size stays 0.
    if (file.size() - at < 8) {
      c.m_Tag = std::string(reinterpret_cast<const char*>(&file[at]), std::min<size_t>(4, file.size() - at));
      c.m_Code = MOVIE_CHUNK_ERROR;
      c.m_What = "header cut short";
      c.m_Cut = true;
      out.m_Chunks.push_back(c);
      break;
    }
    const uint8_t* h = &file[at];
    c.m_Tag.assign(reinterpret_cast<const char*>(h), 4);
    c.m_Size = ves::read_le32(h + 4);
    // The size counts its own header, so a value below 8 is no real length. Stopping here also
    // keeps the subtraction for len from wrapping round to a huge number.
    if (c.m_Size < 8) {
      c.m_Code = MOVIE_CHUNK_END;
      c.m_What = "size below 8: the end";
      out.m_Chunks.push_back(c);
      out.m_After = file.size() - at - 8;
      break;
    }
    const uint64_t len = c.m_Size - 8;
    const uint8_t* p = h + 8;
    // len is the payload the header claims, have the part the file holds. Limits and stepping go
    // by len, reading and decoding by have. A size of 108 with 60 bytes left after the header
    // gives len 100 and have 60, and the chunk is marked as cut.
    const uint64_t have = std::min<uint64_t>(len, file.size() - at - 8);
    c.m_Cut = have < len;
    const MOVIE_TAG tag = movie_tag(h);
    auto field = [&](const char* name, int64_t v) { c.m_Fields.emplace_back(name, v); };
    auto format_fields = [&] {
      field("bits", out.m_Format.m_Bits);
      field("channels", out.m_Format.m_Channels);
      field("codec", out.m_Format.m_Codec);
      field("rate", out.m_Format.m_SampleRate);
    };
    switch (tag.m_Kind) {
      case MOVIE_TAG_KIND::SoundHeader:
      case MOVIE_TAG_KIND::FixedSound:
        c.m_What = tag.m_Kind == MOVIE_TAG_KIND::FixedSound ? "fixed sound format" : "sound header";
        // The limit is tested on the claimed length, so a chunk that claims too much is an error
        // even when the file holds little of it. Its format is then not taken over, and the
        // earlier one stays in force.
        c.m_Code = len > MOVIE_SCRATCH_BYTES ? MOVIE_CHUNK_ERROR : MOVIE_CHUNK_HEADER;
        if (c.m_Code == MOVIE_CHUNK_HEADER) {
          // The tag alone settles this format, so the payload is not parsed.
          if (tag.m_Kind == MOVIE_TAG_KIND::FixedSound)
            out.m_Format = MOVIE_SOUND_FORMAT{16, 2, MOVIE_CODEC_IMA, 22050};
          else
            movie_parse_sound_header(p, uint32_t(have), out.m_Format);
          format_fields();
        }
        break;
      case MOVIE_TAG_KIND::SoundData: {
        c.m_What = "sound";
        // Only the format is replaced; the rest of the decoder's state is kept from the chunk
        // before.
        sound.m_Format = out.m_Format;
        if (!out.m_SoundPresent || len > MOVIE_SCRATCH_BYTES) {
          c.m_Code = MOVIE_CHUNK_ERROR;
        } else if (!movie_sound_codec_known(&sound)) {
          c.m_Code = MOVIE_CHUNK_SKIPPED;  // a codec without a decoded size
        } else {
          // Decoded as the reader does, the codec's state running on.
          std::vector<int16_t> frames(movie_sound_decoded_bound(&sound, uint32_t(have)) / 2);
          // The bound is in bytes and the vector in 16-bit samples, hence the halving; the resize
          // then drops what the decoder did not fill. 4000 decoded bytes make 2000 samples and
          // 1000 stereo frames.
          const uint32_t bytes = movie_decode_sound(&sound, p, uint32_t(have), reinterpret_cast<uint8_t*>(frames.data()));
          frames.resize(bytes / 2);
          c.m_Code = MOVIE_CHUNK_SOUND;
          field("frames", int64_t(bytes / 4));
          ++out.m_SoundChunks;
          out.m_SoundFrames += int64_t(bytes / 4);
          out.m_Sound.insert(out.m_Sound.end(), frames.begin(), frames.end());
        }
        break;
      }
      case MOVIE_TAG_KIND::OtherSound:
        c.m_What = "other sound";
        c.m_Code = len > MOVIE_SCRATCH_BYTES ? MOVIE_CHUNK_ERROR : MOVIE_CHUNK_SKIPPED;
        break;
      case MOVIE_TAG_KIND::End:
        c.m_What = "end";
        c.m_Code = MOVIE_CHUNK_END;
        // Whatever size the end chunk claims, a shortage of bytes behind it is not reported as a
        // cut.
        c.m_Cut = false;
        break;
      case MOVIE_TAG_KIND::Video: {
        c.m_FrameKind = tag.m_FrameKind;
        c.m_What = "video";
        c.m_Code = len > MOVIE_VIDEO_RING_BYTES ? MOVIE_CHUNK_ERROR : MOVIE_CHUNK_VIDEO;
        // A chunk too large for the ring is listed with its kind, but is not counted as a frame
        // and shows no fields.
        if (c.m_Code != MOVIE_CHUNK_VIDEO) break;
        ++out.m_Frames[tag.m_FrameKind];
        int32_t w = 0, hgt = 0;
        // Fields are read only when the bytes present cover the header: 12 for kinds 1 and 2, 8
        // from kind 3 up. A shorter chunk is still counted as a frame, just without fields.
        if (tag.m_FrameKind == 1 && have >= 12) {
          w = ves::read_le16(p);
          hgt = ves::read_le16(p + 2);
          field("width", w);
          field("height", hgt);
          field("palette", ves::read_le16(p + 6));
        } else if (tag.m_FrameKind == 2 && have >= 12) {
          field("vectors", ves::read_le16(p));
          field("raw", ves::read_le16(p + 2));
          field("packed", ves::read_le16(p + 4));
          field("bits", ves::read_le16(p + 6));
        } else if (tag.m_FrameKind >= 3 && have >= 8) {
          // These sides are read as signed numbers, unlike those of a key frame, so a negative one
          // is listed as such.
          w = ves::read_le16s(p);
          hgt = ves::read_le16s(p + 2);
          field("width", w);
          field("height", hgt);
          field("quality", p[4]);
          field("flags", p[7]);
        }
        break;
      }
      case MOVIE_TAG_KIND::Unknown:
        c.m_What = "unrecognised";
        c.m_Code = MOVIE_CHUNK_ERROR;
        ++out.m_Unknown;
        break;
    }
    out.m_Chunks.push_back(c);
    // The end chunk is listed before the walk stops. The bytes after it are counted from behind
    // its 8-byte header, so a payload it claims is counted among them.
    if (tag.m_Kind == MOVIE_TAG_KIND::End) {
      out.m_After = file.size() - at - 8;
      break;
    }
    // Error chunks are stepped over like the others, so the listing goes on behind them. A cut
    // chunk takes the position past the file's end, which ends the loop; the 64-bit sum cannot
    // wrap there.
    at += 8 + len;
  }
  return out;
}

// Prints one walk, as a single JSON object or as a line for each chunk with a summary at the end.
// Chunks that are cut, in error or unrecognised are part of the report and leave the exit code at
// 0.
int list(const char* name, const Bytes& file, bool json) {
  const LISTING l = walk(file);
  const int32_t videos = l.m_Frames[1] + l.m_Frames[2] + l.m_Frames[3] + l.m_Frames[4];
  if (json) {
    std::printf("{\"name\": %s, \"size\": %zu, \"sound_present\": %s, \"chunks\": [", ves::tools::json_string(name).c_str(),
                file.size(), l.m_SoundPresent ? "true" : "false");
    for (size_t i = 0; i < l.m_Chunks.size(); ++i) {
      const CHUNK& c = l.m_Chunks[i];
      std::printf("%s{\"offset\": %llu, \"tag\": %s, \"size\": %u, \"code\": %d, \"what\": %s", i ? ", " : "",
                  (unsigned long long)c.m_Offset, ves::tools::json_string(c.m_Tag).c_str(), c.m_Size, c.m_Code,
                  ves::tools::json_string(c.m_What).c_str());
      if (c.m_FrameKind) std::printf(", \"kind\": \"%s\"", KIND_NAMES[c.m_FrameKind]);
      // The field names are literals set in walk, so they need no escaping; the tag comes from the
      // file and does.
      for (const auto& [field, value] : c.m_Fields) std::printf(", \"%s\": %lld", field, (long long)value);
      if (c.m_Cut) std::printf(", \"cut\": true");
      std::printf("}");
    }
    std::printf("], \"totals\": {\"chunks\": %zu, \"video_frames\": %d, \"key_frames\": %d, \"delta_frames\": %d, "
                "\"dct_frames\": %d, \"dct2_frames\": %d, \"sound_chunks\": %d, \"sound_frames\": %lld, "
                "\"unrecognised\": %d, \"bytes_after_end\": %llu}}\n",
                l.m_Chunks.size(), videos, l.m_Frames[1], l.m_Frames[2], l.m_Frames[3], l.m_Frames[4], l.m_SoundChunks,
                (long long)l.m_SoundFrames, l.m_Unknown, (unsigned long long)l.m_After);
    return 0;
  }
  for (const CHUNK& c : l.m_Chunks) {
    std::printf("%llu %s %u code %d %s", (unsigned long long)c.m_Offset, ves::tools::latin1_text(c.m_Tag).c_str(),
                c.m_Size, c.m_Code, c.m_What);
    if (c.m_FrameKind) std::printf(" %s", KIND_NAMES[c.m_FrameKind]);
    for (const auto& [field, value] : c.m_Fields) std::printf(" %s %lld", field, (long long)value);
    if (c.m_Cut) std::printf(" (cut short)");
    std::printf("\n");
  }
  std::printf("%zu chunks: %d video frames (%d key, %d delta, %d dct, %d dct2), %d sound chunks of %lld frames",
              l.m_Chunks.size(), videos, l.m_Frames[1], l.m_Frames[2], l.m_Frames[3], l.m_Frames[4], l.m_SoundChunks,
              (long long)l.m_SoundFrames);
  // The length is worked out at the last header's rate: 44100 frames at 22050 Hz print as 2.00 s.
  // It is left out when there are no frames or the rate is not positive, which also avoids
  // dividing by zero.
  if (l.m_SoundFrames && l.m_Format.m_SampleRate > 0)
    std::printf(" (%.2f s at %d Hz)", double(l.m_SoundFrames) / l.m_Format.m_SampleRate, l.m_Format.m_SampleRate);
  std::printf(", %d unrecognised", l.m_Unknown);
  if (l.m_After) std::printf(", %llu bytes after the end", (unsigned long long)l.m_After);
  std::printf("\n");
  return 0;
}

// Turns the current 5-6-5 picture into 8-bit RGB and saves it under the frame's number. The rows
// are taken to follow each other without padding, w pixels of two bytes each.
bool write_frame(const std::string& dir, int32_t n, const MOVIE_CONTROL& c) {
  const int32_t w = c.m_Width, h = c.m_Height;
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
    // The low byte comes first. Red is in the top 5 bits, green in the middle 6 and blue in the
    // low 5.
    const uint16_t v = uint16_t(c.m_pCallerPictures[0][2 * i] | (c.m_pCallerPictures[0][2 * i + 1] << 8));
    const uint8_t r = uint8_t(v >> 11), g = uint8_t((v >> 5) & 63), b = uint8_t(v & 31);
    // The top bits are repeated at the bottom so that the full range is reached: red 31 becomes
    // 248 | 7 = 255, where a shift alone would stop at 248.
    rgb[3 * i] = uint8_t(r << 3 | r >> 2);
    rgb[3 * i + 1] = uint8_t(g << 2 | g >> 4);
    rgb[3 * i + 2] = uint8_t(b << 3 | b >> 2);
  }
  const std::string name = std::to_string(n) + ".png";
  std::string error;
  if (!ves::tools::write_png_rgb(dir + "/" + name, w, h, rgb, &error)) {
    std::fprintf(stderr, "vdata movie: %s\n", error.c_str());
    return false;
  }
  std::printf("%d %dx%d %s\n", n, w, h, name.c_str());
  return true;
}

// Frames before and after the range are decoded as well, since the range is tested only in the
// sink. A PNG that cannot be written sets the exit code to 1, but the later frames are still
// tried.
int extract(const std::string& path, const std::string& dir, int64_t from, int64_t to) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // Made absolute before enter_dir_of is called, so that a relative DIR counts from the directory
  // the command was started in.
  const std::string out_dir = std::filesystem::absolute(dir).string();
  // Room for any frame the library takes; pages never written cost nothing.
  const size_t bytes = size_t(MOVIE_MAX_SIDE) * MOVIE_MAX_SIDE * 2;
  // Plain new leaves the bytes unset and so touches no pages; std::make_unique would zero both
  // buffers. They must outlive the decoding, which holds bare pointers to them.
  std::unique_ptr<uint8_t[]> a(new uint8_t[bytes]), b(new uint8_t[bytes]);
  MOVIE_DECODE how;
  how.m_Format = describe_pixel_format(ves::dd::FORMAT_565);
  how.m_pPictures[0] = a.get();
  how.m_pPictures[1] = b.get();
  // Reading stops where the player's would; an unreadable stream is given a
  // bounded number of passes.
  how.m_MaxPasses = 1000000;
  int rc = 0;
  const int32_t opened = decode_movie_frames(ves::tools::enter_dir_of(path), how, [&](int32_t n, bool decoded, const MOVIE_CONTROL& c) {
    if (decoded && n >= from && n <= to && !write_frame(out_dir, n, c)) rc = 1;
  });
  if (opened < 0) {
    std::fprintf(stderr, "vdata movie: cannot open %s\n", path.c_str());
    return 1;
  }
  return rc;
}

// The movie's sound, decoded chunk by chunk, as a 16-bit stereo WAV file at
// its rate (a rate that is not positive plays as 22050).
int write_sound(const char* name, const Bytes& file, const std::string& wav) {
  const LISTING l = walk(file);
  // This rests on the first tag of the file, so a movie with a sound header but no decoded sound
  // chunk passes and has zero frames.
  if (!l.m_SoundPresent) {
    std::fprintf(stderr, "vdata movie: %s has no sound\n", name);
    return 1;
  }
  Bytes pcm(l.m_Sound.size() * 2);
  // Stored low byte first, as WAV has it, whatever the byte order of the host.
  for (size_t i = 0; i < l.m_Sound.size(); ++i) ves::write_le16(&pcm[2 * i], uint16_t(l.m_Sound[i]));
  // One rate serves the whole file, that of the last sound header; nothing is resampled if an
  // earlier header gave another.
  const int rate = l.m_Format.m_SampleRate > 0 ? l.m_Format.m_SampleRate : 22050;
  if (!ves::tools::write_file(wav, ves::tools::write_wav(pcm, 2, rate, 16))) {
    std::fprintf(stderr, "vdata movie: cannot write %s\n", wav.c_str());
    return 1;
  }
  std::printf("%s: %zu frames at %d Hz\n", wav.c_str(), l.m_Sound.size() / 2, rate);
  return 0;
}

// Reads a decimal number that is not negative. *ok is cleared on empty text, trailing characters
// or a minus value but never set, so one flag can collect the outcome of several calls.
int64_t number(const char* text, bool* ok) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  *ok = *ok && end != text && !*end && v >= 0;
  return v;
}

// Chooses between the three forms by the number of plain arguments and by --wav. The exit code is
// 2 for bad arguments or data that cannot be loaded, and 1 when decoding or writing fails later.
int run(int argc, char** argv) {
  bool json = false, ok = true;
  int64_t from = 0, to = INT64_MAX;
  const char* wav = nullptr;
  std::vector<const char*> args;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--json"))
      json = true;
    else if (!std::strcmp(argv[i], "--from") && i + 1 < argc)
      from = number(argv[++i], &ok);
    else if (!std::strcmp(argv[i], "--to") && i + 1 < argc)
      to = number(argv[++i], &ok);
    else if (!std::strcmp(argv[i], "--wav") && i + 1 < argc)
      wav = argv[++i];
    else
      args.push_back(argv[i]);
  }
  // One plain argument lists or, with --wav, saves the sound; two save frames, which goes with
  // neither --json nor --wav.
  if (!ok || !(args.size() == 1 || (args.size() == 2 && !json && !wav))) {
    std::fprintf(stderr, "usage: vdata movie %s\n", USAGE);
    return 2;
  }
  std::string error;
  // Loaded for every form, though extract makes no use of the bytes: it opens the movie again by
  // name through the library. A name that does not load is thus refused alike in all forms.
  const std::optional<Bytes> bytes = ves::tools::load_data(args[0], &error);
  if (!bytes) {
    std::fprintf(stderr, "vdata movie: %s: %s\n", args[0], error.c_str());
    return 2;
  }
  // Tested first, so --wav wins when --json is given too.
  if (wav) return write_sound(args[0], *bytes, wav);
  return args.size() == 1 ? list(args[0], *bytes, json) : extract(args[0], args[1], from, to);
}

}  // namespace

VDATA_COMMAND(movie, "movie", USAGE, run);

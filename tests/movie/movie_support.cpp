/*
 * Makes the movies and the expected pictures for the tests, and runs the library on them in two
 * ways. play_inline plays a whole file on the calling thread, and its frame callback copies each
 * picture into the play that g_play points at, so plays must not overlap. Decoder wires a control
 * and a stream together by hand and decodes one payload at a time. Pictures and sound depend on
 * nothing but their arguments, so a test can compute a frame again and compare it.
 */
#include "movie_support.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "movie/movie_pictures.h"

namespace movie_test {

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

INLINE_PLAY* g_play = nullptr;

// One pair of buffers serves the whole play, so the pixels are copied out here. m_Width counts
// source pixels: a 32 x 16 frame is 1024 bytes, or 2048 when each pixel is written twice across.
int32_t keep_frame(MOVIE_CONTROL* c) {
  const int32_t bytes_per = (c->m_Flags & MOVIE_FLAG_DOUBLE_WIDTH) ? 4 : 2;
  DECODED_FRAME f;
  f.m_Width = c->m_Width;
  f.m_Height = c->m_Height;
  f.m_Bytes.assign(c->m_pCallerPictures[0], c->m_pCallerPictures[0] + size_t(c->m_Width) * c->m_Height * bytes_per);
  g_play->m_Frames.push_back(std::move(f));
  return 0;
}

}  // namespace

// Three layers, each drawn over the last: tiles of 1 to 7, an 8 x 8 square of 200 to 202 and a
// bottom row of noise. The square moves two pixels a frame and is cut at the right edge: at width
// 32 it starts at x = 6 for t = 3, at 30 for t = 15 and at 0 again for t = 16.
IndexedImage moving_picture(int32_t width, int32_t height, int32_t t) {
  IndexedImage p;
  p.width = width;
  p.height = height;
  p.pixels.resize(size_t(width) * height);
  uint32_t seed = 99;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t v = uint8_t(1 + ((x / 4 + y / 4) % 7));  // a background of tiles
      if (x >= t * 2 % width && x < t * 2 % width + 8 && y >= 4 && y < 12) v = uint8_t(200 + (x + y) % 3);
      if (y == height - 1) {
        seed = seed * 1103515245u + 12345u + uint32_t(t);
        v = uint8_t(seed >> 24);
      }
      p.pixels[size_t(y) * width + x] = v;
    }
  return p;
}

MoviePalette test_palette() {
  MoviePalette p(256);
  for (int i = 0; i < 256; ++i)
    p[size_t(i)] = {uint8_t(i), uint8_t((i * 37 + 11) & 0xFF), uint8_t(255 - i)};
  p[0] = {0, 0, 0};
  return p;
}

std::vector<int16_t> frame_sound(int32_t frame) {
  const int32_t n = RATE / FPS;
  std::vector<int16_t> s(size_t(n) * 2);
  for (int32_t i = 0; i < n; ++i) {
    // Time runs on from frame to frame: a frame is 1470 samples, or 29 1/3 periods of the tone, so
    // starting each at 0 would break the wave.
    const double t = double(frame * n + i) / RATE;
    s[size_t(i) * 2] = s[size_t(i) * 2 + 1] = int16_t(8000 * std::sin(2 * M_PI * 440 * t));
  }
  return s;
}

Bytes make_movie(const MOVIE_SPEC& spec) {
  ves::tools::MovieWriter w;
  if (spec.sound) w.sound_header(ves::tools::movie_ima_format(RATE));
  ves::tools::DeltaEncoder delta;
  const MoviePalette palette = test_palette();
  for (int32_t f = 0; f < spec.frames; ++f) {
    const IndexedImage picture = moving_picture(spec.width, spec.height, f);
    std::optional<Bytes> d;
    // Frame 0 is a key frame for any key_every, which must not be 0. Where delta gives nothing, a
    // key frame is written instead.
    if (f % spec.key_every != 0) d = delta.delta(picture);
    if (d) {
      w.delta_frame(*d);
    } else {
      w.key_frame(ves::tools::encode_key_frame(picture, palette));
      delta.key(picture);
    }
    if (spec.sound) {
      const std::vector<int16_t> s = frame_sound(f);
      w.ima_sound(s.data(), s.size() / 2);
    }
  }
  w.end();
  return w.take();
}

MOVIE_PIXEL_FORMAT format_565() { return MOVIE_PIXEL_FORMAT{5, 6, 5, 11, 5, 0, 0xFFFF, 16}; }
MOVIE_PIXEL_FORMAT format_555() { return MOVIE_PIXEL_FORMAT{5, 5, 5, 10, 5, 0, 0x7FFF, 15}; }

INLINE_PLAY play_inline(const std::string& name, const MOVIE_PIXEL_FORMAT& format, uint32_t extra_flags,
                        int32_t brightness, int32_t max_side) {
  (void)g_headless;
  INLINE_PLAY play;
  g_play = &play;
  std::vector<uint8_t> a(size_t(max_side) * max_side * 4), b(a.size());
  MOVIE_CONTROL c;
  c.m_Flags = MOVIE_FLAG_NO_DISPLAY | MOVIE_FLAG_FRAME_CALLBACK | MOVIE_FLAG_KEEP_BRIGHTNESS | extra_flags;
  c.m_Format = format;
  c.m_Brightness = brightness;
  c.m_pCallerPictures[0] = a.data();
  c.m_pCallerPictures[1] = b.data();
  c.m_pFrameCallback = keep_frame;
  play.m_pResult = movie_play(name.c_str(), nullptr, &c);
  play.m_Elapsed = c.m_Elapsed;
  play.m_State = c.m_State.load();
  g_play = nullptr;
  return play;
}

// Scales, clamps, then drops the low bits: 200 at 150% is 300, clamped to 255. Index 0 is black
// whatever its palette entry says.
std::vector<uint16_t> expected_565(const IndexedImage& picture, const MoviePalette& palette, int32_t brightness) {
  std::vector<uint16_t> out(picture.pixels.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t k = picture.pixels[i];
    auto scale = [&](uint8_t v) { return std::min<uint32_t>(uint32_t(v) * uint32_t(brightness) / 100, 255); };
    const uint32_t r = k ? scale(palette[k][0]) : 0, g = k ? scale(palette[k][1]) : 0, b = k ? scale(palette[k][2]) : 0;
    out[i] = uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  }
  return out;
}

Decoder::Decoder(const MOVIE_PIXEL_FORMAT& format, uint32_t flags) {
  control.m_Flags = MOVIE_FLAG_NO_DISPLAY | flags;
  control.m_Format = format;
  control.m_Brightness = 100;
  control.m_pCallerPictures[0] = current.data();
  control.m_pCallerPictures[1] = previous.data();
  stream.m_pControl = &control;
  control.m_pStream = &stream;
}

bool Decoder::decode(uint8_t kind, Bytes payload) {
  MOVIE_QUEUE_ENTRY e;
  e.m_pData = payload.data();
  e.m_Size = uint32_t(payload.size());
  e.m_Kind = kind;
  return movie_decode_frame(&stream, e);
}

void Decoder::swap() { movie_swap_pictures(&stream); }

std::vector<uint8_t> Decoder::index_picture() const {
  const uint8_t* p = stream.m_pCurrentIndex.get();
  return p ? std::vector<uint8_t>(p, p + size_t(stream.m_IndexWidth) * stream.m_IndexHeight) : std::vector<uint8_t>{};
}

uint16_t Decoder::pixel16(int32_t width, int32_t x, int32_t y) const {
  const uint8_t* p = control.m_pCallerPictures[0] + (size_t(y) * size_t(width) + size_t(x)) * 2;
  return uint16_t(p[0] | (p[1] << 8));
}

}  // namespace movie_test

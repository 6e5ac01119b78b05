// The demo movies, drawn and synthesised here (320 x 200, 15 frames a
// second, IMA ADPCM sound at 22050 Hz): on disc 1 movies/tarnel.tgv (the
// VESSARION logo), 1_s.tgv (a ship crossing the stars), 2_s.tgv (a ringed
// planet sliding in) and credit_s.tgv (our credits); on every disc the eight
// landing movies, each a planet growing under its name. Two are true-colour
// movies of 320 x 192: 2_s.tgv of DCT kind 3 with PCM sound, karak_l.tgv of
// kind 4 with studio colours and predictive ADPCM sound.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_draw.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/movie/movie_frames.h"

namespace {

using ves::tools::Bytes;
using ves::tools::IndexedImage;
using ves::tools::MOVIE_SOURCE;
using ves::tools::MoviePalette;

constexpr int32_t W = 320, H = 200, FPS = 15, RATE = 22050;
constexpr double TWO_PI = 6.283185307179586;

// Palette layout of every demo movie: 0 black, 1-32 a grey ramp (stars and
// text), 33-96 the planet's colour in 64 shades, 97-160 its bands, 161-192
// rings or hull, 193-224 flame, 225-255 text gold.
constexpr uint8_t GREY = 1, PLANET = 33, BANDS = 97, RING = 161, FLAME = 193, GOLD = 225;

// Channels are doubles so that a colour scaled down to a ramp's dark end, such as 0.04 of the
// planet's, is rounded once, in ramp().
struct RGB {
  double r, g, b;
};

// Writes count entries from first on, both end colours included: over 32 entries the steps are i /
// 31, so entry 0 is dark and entry 31 is light. A ramp of one entry takes the light colour. The
// range has to fit the palette, as nothing here checks it.
void ramp(MoviePalette& p, int first, int count, RGB dark, RGB light) {
  for (int i = 0; i < count; ++i) {
    const double t = count > 1 ? double(i) / (count - 1) : 1.0;
    p[size_t(first + i)] = {uint8_t(std::lround(dark.r + (light.r - dark.r) * t)),
                            uint8_t(std::lround(dark.g + (light.g - dark.g) * t)),
                            uint8_t(std::lround(dark.b + (light.b - dark.b) * t))};
  }
}

// The six ramps meet without a gap: 1 + 32 = 33, 33 + 64 = 97, 97 + 64 = 161, 161 + 32 = 193, 193
// + 32 = 225, and 225 + 31 = 256 ends the palette. A longer ramp would overwrite the start of the
// next. Entry 0 stays black, the background blank() fills with.
MoviePalette palette(RGB planet, RGB bands, RGB ring) {
  MoviePalette p(256, {0, 0, 0});
  ramp(p, GREY, 32, {12, 12, 20}, {255, 255, 255});
  ramp(p, PLANET, 64, {planet.r * 0.04, planet.g * 0.04, planet.b * 0.04}, planet);
  ramp(p, BANDS, 64, {bands.r * 0.04, bands.g * 0.04, bands.b * 0.04}, bands);
  ramp(p, RING, 32, {ring.r * 0.15, ring.g * 0.15, ring.b * 0.15}, ring);
  ramp(p, FLAME, 32, {120, 20, 0}, {255, 240, 160});
  ramp(p, GOLD, 31, {60, 40, 8}, {255, 226, 140});
  return p;
}

IndexedImage blank() {
  IndexedImage img;
  img.width = W;
  img.height = H;
  img.pixels.assign(size_t(W) * H, 0);
  return img;
}

// Drops points outside the picture, so shapes may hang over its edges, as the ship does when it
// enters at x = -90.
void put(IndexedImage& img, int32_t x, int32_t y, uint8_t v) {
  if (x >= 0 && y >= 0 && x < img.width && y < img.height) img.at(x, y) = v;
}

// A fixed sequence, so every build makes the same movies.
struct SEQUENCE {
  uint32_t m_State;
  uint32_t next(uint32_t n) {
    m_State = m_State * 1103515245u + 12345u;
    // The low eight bits are thrown away because in a generator of this kind, modulo a power of
    // two, they repeat after very few steps. n must not be 0.
    return (m_State >> 8) % n;
  }
  // From 0 up to 65535 / 65536, so 1.0 is not reached.
  double unit() { return double(next(65536)) / 65536.0; }
};

struct STAR {
  int32_t x, y;
  uint8_t shade;
  int32_t speed;
};

// The order of the draws is part of the result: speed, x, y, then shade for each star. Another
// draw in between would move the stars that follow.
std::vector<STAR> stars(uint32_t seed, int count) {
  SEQUENCE s{seed};
  std::vector<STAR> out;
  for (int i = 0; i < count; ++i) {
    const int32_t speed = 1 + int32_t(s.next(3));
    // Braces evaluate their values from left to right, which keeps the draws in order. The shade
    // is 1 + 6 + 0..25, that is 7 to 32, the grey ramp without its darkest entries.
    out.push_back({int32_t(s.next(W)), int32_t(s.next(H)), uint8_t(GREY + 6 + s.next(26)), speed});
  }
  return out;
}

// Stars moved left by their speed times t (0: still), wrapping round.
void draw_stars(IndexedImage& img, const std::vector<STAR>& field, int32_t t) {
  // The remainder of a negative number is negative in C++, hence the added W. With x = 5, speed 3
  // and t = 10, -25 % 320 is -25, and adding 320 gives column 295.
  for (const STAR& s : field) put(img, ((s.x - s.speed * t) % W + W) % W, s.y, s.shade);
}

// A lit sphere with latitude bands and, optionally, a ring tilted across it.
void draw_planet(IndexedImage& img, double cx, double cy, double r, double band_phase, bool ringed) {
  // The direction toward the light: up, left and out of the picture, about one unit long, so the
  // dot product below stays near 1 at most.
  const double lx = -0.55, ly = -0.5, lz = 0.67;
  // Gives the ring's palette index at a pixel, or -1 where the half asked for has none.
  auto ring_at = [&](int32_t x, int32_t y, bool front) {
    // The ring: an ellipse band, its half behind the planet hidden.
    const double dx = (x - cx) / (r * 1.9), dy = (y - cy) / (r * 0.45);
    // d is the squared distance in the ellipse's own scale: 1.0 is the outer edge at 1.9 radii,
    // and 0.62 the inner edge at about 1.5 radii, clear of the sphere at the sides.
    const double d = dx * dx + dy * dy;
    if (d < 0.62 || d > 1.0 || (y >= cy) != front) return -1;
    // Brightest at d = 0.8 with RING + 28, falling to RING + 10 at the inner edge and RING + 8 at
    // the outer, all inside the ring's 32 entries.
    return int(RING + 8 + std::lround(20 * (1.0 - std::fabs(d - 0.8) * 5)));
  };
  // Two radii and a little more cover the ring's 1.9 on both sides.
  const int32_t reach = int32_t(r * 2 + 2);
  for (int32_t y = int32_t(cy) - reach; y <= int32_t(cy) + reach; ++y)
    for (int32_t x = int32_t(cx) - reach; x <= int32_t(cx) + reach; ++x) {
      if (x < 0 || y < 0 || x >= W || y >= H) continue;
      // The order hides what lies behind: the far half of the ring first, then the sphere over it,
      // then the near half over the sphere.
      if (ringed) {
        const int v = ring_at(x, y, false);
        if (v >= 0) put(img, x, y, uint8_t(v));
      }
      const double nx = (x + 0.5 - cx) / r, ny = (y + 0.5 - cy) / r;
      const double q = nx * nx + ny * ny;
      if (q <= 1.0) {
        const double nz = std::sqrt(1.0 - q);
        const double light = std::fmax(0.0, nx * lx + ny * ly + nz * lz);
        // The shade runs from 3 on the night side to 63. The limit of 63 in the put below matters,
        // since 64 would leave the planet's ramp and land on the first band colour.
        const int shade = int(std::lround(3 + 60 * light));
        // The nx term slants the bands a little, and band_phase shifts them up or down; landing()
        // raises it from frame to frame to make them drift.
        const bool band = std::sin(ny * 9.0 + band_phase + nx * 0.8) > 0.45;
        put(img, x, y, uint8_t((band ? BANDS : PLANET) + std::min(shade, 63)));
      }
      if (ringed) {
        const int v = ring_at(x, y, true);
        if (v >= 0) put(img, x, y, uint8_t(v));
      }
    }
}

// Fills by rows with the even-odd rule; the last point joins the first. An empty outline leaves
// top below bottom on the number line reversed, at 1e9 and -1e9, so no row is visited.
void fill_polygon(IndexedImage& img, const std::vector<std::pair<double, double>>& pts, uint8_t v) {
  double top = 1e9, bottom = -1e9;
  for (auto [x, y] : pts) {
    top = std::fmin(top, y);
    bottom = std::fmax(bottom, y);
  }
  for (int32_t y = int32_t(std::ceil(top)); y <= int32_t(bottom); ++y) {
    std::vector<double> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      auto [x0, y0] = pts[i];
      auto [x1, y1] = pts[(i + 1) % pts.size()];
      // An edge counts its upper end but not its lower, so a corner passed on the way down gives
      // one crossing rather than two. Level edges fail both tests, which keeps y1 - y0 from being
      // 0. An edge from (0, 10) to (20, 20) crosses row 15 at 10.
      if ((y0 <= y && y1 > y) || (y1 <= y && y0 > y)) xs.push_back(x0 + (y - y0) * (x1 - x0) / (y1 - y0));
    }
    // Sorted crossings pair up: inside from the first to the second, outside up to the third, and
    // so on.
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int32_t x = int32_t(std::ceil(xs[i])); x <= int32_t(xs[i + 1]); ++x) put(img, x, y, v);
  }
}

// Sound --------------------------------------------------------------------

std::vector<int16_t> silence(double seconds) { return std::vector<int16_t>(size_t(seconds * RATE) * 2, 0); }

// Holds a mixed sample at the limits; a plain conversion of a larger sum would not keep its value
// and would be heard as a crack.
int16_t clip(double v) { return int16_t(std::lround(std::fmax(-32767.0, std::fmin(32767.0, v)))); }

// Adds a tone with a slow swell and fade, panned by pan (-1 left .. 1 right).
void add_tone(std::vector<int16_t>& out, double freq, double start, double length, double level, double pan) {
  // Both count stereo pairs, not samples: pair k lies at 2k for the left and 2k + 1 for the right.
  const size_t first = size_t(start * RATE), n = size_t(length * RATE);
  // A tone that runs past the end of the buffer is cut there, so the buffer must have its full
  // length before tones are added.
  for (size_t i = 0; i < n && (first + i) * 2 + 1 < out.size(); ++i) {
    const double t = double(i) / n;
    // Rises over the first sixth and falls over the last third, starting from zero and ending
    // close to it, so that a tone does not click.
    const double env = std::fmin(1.0, t * 6) * std::fmin(1.0, (1.0 - t) * 3);
    const double v = level * env * (std::sin(TWO_PI * freq * i / RATE) + 0.25 * std::sin(TWO_PI * 2 * freq * i / RATE));
    // Adds to what is there, so calls stack. The 0.5 * 2 cancels out: a centred tone has full
    // level on both sides, and pan 0.3 gives 0.7 left and 1.3 right.
    out[(first + i) * 2] = clip(out[(first + i) * 2] + v * (1.0 - pan) * 0.5 * 2);
    out[(first + i) * 2 + 1] = clip(out[(first + i) * 2 + 1] + v * (1.0 + pan) * 0.5 * 2);
  }
}

// Filtered noise whose brightness and loudness follow shape(t), t 0..1.
template <typename F>
void add_rush(std::vector<int16_t>& out, uint32_t seed, double level, F shape) {
  SEQUENCE s{seed};
  double low = 0;
  const size_t n = out.size() / 2;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / n;
    // Left unset here: shape has to assign all three each time. pan should stay within -1 to 1, or
    // one side changes sign.
    double bright, loud, pan;
    shape(t, bright, loud, pan);
    // A one-pole low-pass filter: low moves toward the new noise by the share bright. Near 1 the
    // noise passes almost unchanged, near 0 a dull and also quieter rumble is left.
    low += (s.unit() * 2 - 1 - low) * bright;
    const double v = level * loud * low;
    out[i * 2] = clip(out[i * 2] + v * (1.0 - pan));
    out[i * 2 + 1] = clip(out[i * 2 + 1] + v * (1.0 + pan));
  }
}

// The movies -----------------------------------------------------------------

MOVIE_SOURCE logo(const Bytes& title, const Bytes& subtitle) {
  MOVIE_SOURCE m;
  m.m_Palette = palette({90, 120, 200}, {60, 80, 160}, {200, 200, 220});
  const auto field = stars(7, 90);
  const int32_t frames = 60;
  for (int32_t t = 0; t < frames; ++t) {
    IndexedImage img = blank();
    draw_stars(img, field, 0);
    // The title goes on a picture of its own, so that the wipe can copy it over the stars column
    // by column.
    IndexedImage text = blank();
    ves::demo::draw_text(text, W / 2, 70, title, "VESSARION", true, GOLD + 18);
    // Revealed from the left, then a glint runs across it.
    const int32_t wipe = t * W / 30, glint = (t - 32) * 14;
    // The wipe gains 320 / 30 columns a frame and shows the whole title at frame 30. The glint
    // enters at column 0 in frame 32 and has passed the right edge by frame 55.
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W && x < wipe; ++x) {
        const uint8_t v = text.at(x, y);
        // Index 0 is the empty background of the text picture; copying it would blot out the
        // stars.
        if (!v) continue;
        img.at(x, y) = std::abs(x - glint) < 10 ? uint8_t(GOLD + 30) : v;
      }
    if (t >= 40) ves::demo::draw_text(img, W / 2, 130, subtitle, "The Gloamfall", true, GREY + 20);
    m.m_Frames.push_back(std::move(img));
  }
  // The length comes from the frame count, so picture and sound end together: 60 / 15 = 4 seconds,
  // the length of the four chord tones.
  m.m_Sound = silence(double(frames) / FPS);
  for (double f : {110.0, 220.0, 261.63, 329.63}) add_tone(m.m_Sound, f, 0.0, 4.0, 3500, 0);
  add_tone(m.m_Sound, 659.26, 2.1, 1.8, 2500, 0.3);
  return m;
}

MOVIE_SOURCE ship() {
  MOVIE_SOURCE m;
  m.m_Palette = palette({150, 150, 160}, {110, 120, 140}, {170, 180, 200});
  const auto field = stars(11, 140);
  SEQUENCE flicker{5};
  const int32_t frames = 60;
  for (int32_t t = 0; t < frames; ++t) {
    IndexedImage img = blank();
    draw_stars(img, field, t);
    // x runs from -90 to 382 in frame 59. The nose at x + 60 and the longest flame at x - 39 are
    // then both outside, so the ship is out of sight in the first and last frames.
    const double x = -90 + t * 8.0, y = 95 + 10 * std::sin(t * 0.08);
    const double flame = 18 + flicker.next(14);
    // Painted from back to front: the flame, its brighter core, the hull, the darker underside,
    // then the details and fins. Each polygon covers the ones before it.
    fill_polygon(img, {{x - 8, y - 5}, {x - 8 - flame, y}, {x - 8, y + 5}}, uint8_t(FLAME + 20));
    fill_polygon(img, {{x - 8, y - 2}, {x - 8 - flame * 0.5, y}, {x - 8, y + 2}}, uint8_t(FLAME + 31));
    fill_polygon(img, {{x + 60, y}, {x, y - 14}, {x - 10, y - 12}, {x - 10, y + 12}, {x, y + 14}}, uint8_t(RING + 18));
    fill_polygon(img, {{x + 60, y}, {x, y + 2}, {x - 10, y + 12}, {x, y + 14}}, uint8_t(RING + 8));
    fill_polygon(img, {{x + 34, y - 3}, {x + 20, y - 7}, {x + 16, y - 3}}, uint8_t(GREY + 30));
    fill_polygon(img, {{x + 10, y - 12}, {x - 4, y - 28}, {x - 10, y - 28}, {x - 6, y - 12}}, uint8_t(RING + 12));
    fill_polygon(img, {{x + 10, y + 12}, {x - 4, y + 28}, {x - 10, y + 28}, {x - 6, y + 12}}, uint8_t(RING + 6));
    m.m_Frames.push_back(std::move(img));
  }
  m.m_Sound = silence(double(frames) / FPS);
  add_rush(m.m_Sound, 3, 9000, [](double t, double& bright, double& loud, double& pan) {
    // A bell curve that peaks halfway, when the ship is near the middle of the picture: loud
    // reaches 1.2 there and bright 0.23, while the pan passes through 0 on its way from left to
    // right.
    const double near = std::exp(-std::pow((t - 0.5) * 4.0, 2));
    bright = 0.03 + 0.2 * near;
    loud = 0.3 + 0.9 * near;
    pan = std::fmax(-0.9, std::fmin(0.9, (t - 0.5) * 2.5));
  });
  add_tone(m.m_Sound, 55, 0.0, 4.0, 2500, 0);
  return m;
}

MOVIE_SOURCE planet_flyby() {
  MOVIE_SOURCE m;
  m.m_Palette = palette({110, 170, 230}, {230, 240, 255}, {210, 190, 150});
  const auto field = stars(23, 110);
  const int32_t frames = 60;
  for (int32_t t = 0; t < frames; ++t) {
    IndexedImage img = blank();
    draw_stars(img, field, 0);
    // The centre moves from 400 to 164. In frame 0 the sphere is still outside, its left edge at
    // 338, while the ring's tip already shows at about 282. The sphere spans rows 38 to 162,
    // inside the rows make_dct() keeps.
    draw_planet(img, 400 - t * 4, 100, 62, 0.0, true);
    m.m_Frames.push_back(std::move(img));
  }
  m.m_Sound = silence(double(frames) / FPS);
  for (double f : {73.42, 110.0, 146.83}) add_tone(m.m_Sound, f, 0.0, 4.0, 3000, 0);
  add_tone(m.m_Sound, 440.0, 1.5, 2.5, 1200, -0.4);
  return m;
}

MOVIE_SOURCE credits(const Bytes& title, const Bytes& text) {
  MOVIE_SOURCE m;
  m.m_Palette = palette({90, 120, 200}, {60, 80, 160}, {200, 200, 220});
  struct LINE {
    const char* text;
    bool heading;
  };
  const LINE lines[] = {{"VESSARION", true},
                        {"", false},
                        {"Programming", false},
                        {"the Vessarion developers", true},
                        {"", false},
                        {"Pictures, movies and sound", false},
                        {"made by our own code", true},
                        {"", false},
                        {"Thank you for playing", false}};
  const auto field = stars(31, 80);
  const int32_t frames = 75;
  for (int32_t t = 0; t < frames; ++t) {
    IndexedImage img = blank();
    draw_stars(img, field, 0);
    // The block climbs 3 rows a frame from 190, so the title's y is -32 in frame 74.
    int32_t y = H - 10 - t * 3;
    for (const LINE& l : lines) {
      // Made a string because == on two char pointers would compare addresses, not letters. The
      // title takes the large font and 46 rows; other lines take 24, the empty ones too, which
      // makes the gaps.
      const bool big = l.heading && l.text == std::string("VESSARION");
      ves::demo::draw_text(img, W / 2, y, big ? title : text, l.text, true, l.heading ? GOLD + 18 : GREY + 16);
      y += big ? 46 : 24;
    }
    m.m_Frames.push_back(std::move(img));
  }
  // It ends on black: the ringed planet that follows it among the intro
  // movies is drawn without a clear and is shorter, so the rows above and
  // below it keep this movie's last picture.
  for (int32_t t = 0; t < FPS / 3; ++t) m.m_Frames.push_back(blank());
  // Measured after the black frames are added: 75 + 5 = 80 frames, or 5.33 seconds.
  m.m_Sound = silence(double(m.m_Frames.size()) / FPS);
  const double notes[] = {261.63, 329.63, 392.0, 523.25, 392.0, 329.63, 293.66, 349.23, 440.0, 587.33};
  // Notes start 0.45 seconds apart and last 0.7, so each runs into the next. The tenth ends at
  // 4.75 seconds, before the sound does.
  for (int i = 0; i < 10; ++i) add_tone(m.m_Sound, notes[i], 0.45 * i, 0.7, 3200, i % 2 ? 0.3 : -0.3);
  add_tone(m.m_Sound, 130.81, 0.0, 5.0, 2000, 0);
  return m;
}

// ring is read when ringed is set; otherwise landing() puts a grey in its place.
struct LANDING {
  const char* file;
  const char* name;
  RGB colour, bands, ring;
  bool ringed;
};

// A row's place is also its job index and sets its seed, so moving a row changes its stars and
// noise. write_movies() counts eight rows by hand.
const LANDING LANDINGS[] = {
    {"hermes_l.tgv", "HERMES", {240, 150, 60}, {255, 210, 130}, {0, 0, 0}, false},
    {"crius_l.tgv", "CRIUS", {70, 120, 230}, {150, 200, 255}, {200, 210, 230}, true},
    {"anhur_l.tgv", "ANHUR", {220, 70, 50}, {250, 150, 110}, {0, 0, 0}, false},
    {"hades_l.tgv", "HADES", {120, 100, 150}, {70, 60, 90}, {0, 0, 0}, false},
    {"heph_l.tgv", "HEPHAESTUS", {200, 60, 20}, {255, 210, 60}, {0, 0, 0}, false},
    {"bex_l.tgv", "BEX", {80, 180, 90}, {170, 230, 150}, {220, 220, 190}, true},
    {"janus_l.tgv", "JANUS", {80, 200, 210}, {240, 250, 255}, {0, 0, 0}, false},
    {"karak_l.tgv", "KARAK", {210, 180, 120}, {160, 120, 70}, {0, 0, 0}, false},
};

MOVIE_SOURCE landing(const LANDING& p, const Bytes& font, uint32_t seed) {
  MOVIE_SOURCE m;
  m.m_Palette = palette(p.colour, p.bands, p.ringed ? p.ring : RGB{200, 200, 200});
  const auto field = stars(seed, 100);
  const int32_t frames = 45;
  for (int32_t t = 0; t < frames; ++t) {
    IndexedImage img = blank();
    draw_stars(img, field, 0);
    // Runs from 0 to exactly 1. Squared below, it makes the approach start slowly: the radius is 6
    // at first, 22 in frame 22 and 70 at the end, when the sphere reaches row 154, above the name.
    const double grow = double(t) / (frames - 1);
    draw_planet(img, W / 2, 84, 6 + 64 * grow * grow, grow * 1.5, p.ringed);
    ves::demo::draw_text(img, W / 2, 166, font, p.name, true, GOLD + 16);
    m.m_Frames.push_back(std::move(img));
  }
  m.m_Sound = silence(double(frames) / FPS);
  add_rush(m.m_Sound, seed, 8000, [](double t, double& bright, double& loud, double& pan) {
    // The rush grows duller and softer on the way down: bright falls from 0.27 to 0.02 and loud
    // from 1.0 to 0.4.
    bright = 0.25 * (1.0 - t) + 0.02;
    loud = 1.0 - 0.6 * t;
    pan = 0;
  });
  add_tone(m.m_Sound, 65.41, 0.0, 3.0, 3000, 0);
  return m;
}

// A palette movie as true-colour pictures of whole macroblocks: the rows
// from 4 to 195, through the palette.
void make_dct(MOVIE_SOURCE& m, int32_t kind, bool studio, int32_t codec) {
  // Macroblocks are 16 pixels square: 320 is 20 of them and 192 is 12, but 200 is no multiple.
  // Four rows are lost at the top and four at the bottom.
  constexpr int32_t DCT_H = 192, TOP = (H - DCT_H) / 2;
  for (const IndexedImage& frame : m.m_Frames) {
    ves::tools::RgbImage p{W, DCT_H, {}};
    p.rgb.reserve(size_t(W) * DCT_H * 3);
    for (int32_t y = TOP; y < TOP + DCT_H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        const auto& c = m.m_Palette[frame.at(x, y)];
        p.rgb.insert(p.rgb.end(), c.begin(), c.end());
      }
    m.m_Pictures.push_back(std::move(p));
  }
  // Dropped once converted, so the movie holds its pictures in true colour alone.
  m.m_Frames.clear();
  m.m_Video = kind;
  m.m_Studio = studio;
  m.m_Codec = codec;
  m.m_Quality = 75;
}

void write_movies(const ves::demo::Paths& paths) {
  // Made once, before the threads start, which then share the three fonts by const reference.
  const Bytes title = ves::tools::demo_font(40, true);
  const Bytes subtitle = ves::tools::demo_font(20);
  const Bytes name_font = ves::tools::demo_font(24, true);

  struct JOB {
    std::string file;
    std::vector<std::string> discs;
    // A plain function pointer, so the lambdas below cannot capture; fonts and index reach them as
    // arguments, and each ignores what it has no use for.
    MOVIE_SOURCE (*make)(const Bytes&, const Bytes&, const Bytes&, int);
    int index;
  };
  std::vector<JOB> jobs;
  jobs.push_back({"tarnel.tgv", {paths.disc[0]}, [](const Bytes& t, const Bytes& s, const Bytes&, int) { return logo(t, s); }, 0});
  jobs.push_back({"1_s.tgv", {paths.disc[0]}, [](const Bytes&, const Bytes&, const Bytes&, int) { return ship(); }, 0});
  jobs.push_back({"2_s.tgv", {paths.disc[0]}, [](const Bytes&, const Bytes&, const Bytes&, int) { return planet_flyby(); }, 0});
  jobs.push_back({"credit_s.tgv", {paths.disc[0]}, [](const Bytes& t, const Bytes& s, const Bytes&, int) { return credits(t, s); }, 0});
  for (int i = 0; i < 8; ++i)
    jobs.push_back({LANDINGS[i].file,
                    {paths.disc[0], paths.disc[1], paths.disc[2]},
                    [](const Bytes&, const Bytes&, const Bytes& n, int k) { return landing(LANDINGS[k], n, uint32_t(101 + k)); },
                    i});
  for (const std::string& disc : paths.disc) std::filesystem::create_directories(disc + "/movies");

  // Built side by side: each movie is a job of its own.
  std::vector<Bytes> built(jobs.size());
  // hardware_concurrency() may return 0 when the number is unknown; one worker is used then, and
  // four at most.
  const unsigned workers = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> threads;
  // w is captured by value because the loop goes on changing it while the thread runs.
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      // Workers take jobs in strides: with four, worker 1 builds jobs 1, 5 and 9. No two write the
      // same element of built, so no lock is needed as long as the vectors keep their size.
      for (size_t j = w; j < jobs.size(); j += workers) {
        MOVIE_SOURCE source = jobs[j].make(title, subtitle, name_font, jobs[j].index);
        // These must be the values the frames and sounds were computed with, or picture and sound
        // would run at the wrong speed.
        source.m_Fps = FPS;
        source.m_Rate = RATE;
        source.m_FixedHeader = jobs[j].file == "1_s.tgv";  // one of them with the fixed header
        if (jobs[j].file == "2_s.tgv") make_dct(source, 3, false, 0);
        if (jobs[j].file == "karak_l.tgv") make_dct(source, 4, true, 7);
        built[j] = ves::tools::encode_movie(source);
      }
    });
  // The threads use locals of this function by reference, and built is complete after the last
  // join.
  for (std::thread& t : threads) t.join();
  // Writing stays on this thread. A landing movie is encoded once and the same bytes go to all
  // three discs.
  for (size_t j = 0; j < jobs.size(); ++j)
    for (const std::string& disc : jobs[j].discs) ves::tools::write_file(disc + "/movies/" + jobs[j].file, built[j]);
}

}  // namespace

DEMO_STEP(movies, "movies", write_movies);

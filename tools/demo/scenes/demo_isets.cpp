// ISETS.IFF of the demo install: HERM_TF.IFF, the choice scenes of Hermes
// (location 0), holds choice 1, the bartender's question in the port's bar.
// Its INIT script plays the question, disc 1's movies/bar_ask.tgv, and
// leaves its last picture up; the answers' speech are phrases of tones
// synthesised here. The first answer puts a glass on the counter (flag 62),
// the second a jug of water (flag 63), both objects of scene 3 of
// HERMES.IFF. Choice 2 is the stranger's in the same bar: yes takes the
// courier job (side mission 1, missionm.iff script 4).
#include "tools/demo/scenes/demo_choices.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_draw.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/scenes/choice_scene_writer.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/movie/movie_frames.h"
#include "tools/writers/scenes/script_text.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace {

using ves::tools::Bytes;
using ves::tools::IndexedImage;

constexpr int32_t RATE = 22050;
constexpr double TWO_PI = 6.283185307179586;

// The answers' label texts (gameflow_labels.txt).
constexpr uint16_t GLASS_ANSWER = 20, WATER_ANSWER = 21, COURIER_YES = 22, COURIER_NO = 23;

// The scripts of the choices, in the text form of script_text.h.
constexpr const char* DRINK_INIT = "movie 5 mode 1  # the question on a cleared screen; its last picture stays\n";
constexpr const char* GLASS_CODE = "show flag 62  # a glass on the counter\nhide flag 63\n";
constexpr const char* WATER_CODE = "show flag 63  # a jug of water\nhide flag 62\n";
constexpr const char* COURIER_INIT = "";  // the question stands over the bar
constexpr const char* COURIER_TAKEN = "mission 1  # meet the courier\n";
constexpr const char* COURIER_DECLINED = "";

std::vector<uint16_t> script(const char* text) {
  const auto r = ves::tools::assemble_script(text);
  if (!r.error.empty()) {
    std::fprintf(stderr, "make_demo: choice script: %s\n", r.error.c_str());
    std::exit(1);
  }
  return r.words;
}

// A phrase of voiced syllables: each a buzz of harmonics gliding from one
// pitch to the next, shaped by a soft envelope, with short gaps between.
struct SYLLABLE {
  double m_From, m_To;  // pitch in Hz
  double m_Length;      // seconds
};

std::vector<int16_t> phrase(const std::vector<SYLLABLE>& syllables) {
  std::vector<int16_t> out;
  double phase = 0;
  for (const SYLLABLE& s : syllables) {
    const size_t n = size_t(s.m_Length * RATE);
    for (size_t i = 0; i < n; ++i) {
      const double t = double(i) / double(n);
      phase += TWO_PI * (s.m_From + (s.m_To - s.m_From) * t) / RATE;
      double v = 0;
      for (int h = 1; h <= 6; ++h) v += std::sin(phase * h) / (h * (h == 3 ? 0.5 : 1.0));
      const double envelope = std::sin(3.14159265 * t);
      out.push_back(int16_t(std::lround(5200 * envelope * envelope * v)));
    }
    out.insert(out.end(), size_t(0.06 * RATE), 0);
  }
  return out;
}

std::vector<int16_t> glass_phrase() { return phrase({{180, 200, 0.14}, {220, 240, 0.12}, {200, 170, 0.22}}); }
std::vector<int16_t> water_phrase() { return phrase({{170, 160, 0.12}, {150, 150, 0.1}, {160, 120, 0.28}}); }
// The question, rising at its end.
std::vector<int16_t> question_phrase() {
  return phrase({{140, 150, 0.12}, {150, 140, 0.1}, {135, 135, 0.1}, {140, 150, 0.14}, {150, 210, 0.3}});
}

// The bartender leaning on the counter, the question under him: a still
// picture held for two seconds while the question is asked.
ves::tools::MOVIE_SOURCE question_movie() {
  constexpr int32_t W = 320, H = 200, FPS = 15, FRAMES = 30;
  constexpr uint8_t WALL = 1, COUNTER = 20, SKIN = 40, COAT = 60, GOLD = 80;
  ves::tools::MoviePalette palette(256, {0, 0, 0});
  for (int i = 0; i < 16; ++i) {
    palette[size_t(WALL + i)] = {uint8_t(20 + i * 2), uint8_t(14 + i), uint8_t(10 + i)};
    palette[size_t(COUNTER + i)] = {uint8_t(70 + i * 5), uint8_t(40 + i * 3), uint8_t(20 + i * 2)};
    palette[size_t(SKIN + i)] = {uint8_t(140 + i * 6), uint8_t(100 + i * 5), uint8_t(80 + i * 4)};
    palette[size_t(COAT + i)] = {uint8_t(30 + i * 3), uint8_t(40 + i * 4), uint8_t(70 + i * 6)};
    palette[size_t(GOLD + i)] = {uint8_t(120 + i * 8), uint8_t(90 + i * 8), uint8_t(30 + i * 5)};
  }
  IndexedImage img;
  img.width = W;
  img.height = H;
  img.pixels.assign(size_t(W) * H, 0);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) {
      const double dx = (x - 160) / 60.0, dy_head = (y - 52) / 22.0, dy_body = (y - 112) / 48.0;
      uint8_t v = uint8_t(WALL + (y * 10) / H + ((x / 40 + y / 40) % 2));
      if (dx * dx + dy_body * dy_body < 1 && y > 72) v = uint8_t(COAT + 8 - int(std::fabs(dx) * 8));
      if ((x - 160) * (x - 160) / 400.0 + dy_head * dy_head < 1) v = uint8_t(SKIN + 12 - int(std::fabs(dy_head) * 8));
      if (y >= 128 && y < 146) v = uint8_t(COUNTER + 6 + (y - 128) / 3);
      img.at(x, y) = v;
    }
  const Bytes font = ves::tools::demo_font(18, true);
  ves::demo::draw_text(img, W / 2, 152, font, "What will it be, pilot?", true, GOLD + 12);

  ves::tools::MOVIE_SOURCE m;
  m.m_Palette = palette;
  m.m_Fps = FPS;
  m.m_Rate = RATE;
  for (int i = 0; i < FRAMES; ++i) m.m_Frames.push_back(img);
  const std::vector<int16_t> voice = question_phrase();
  m.m_Sound.assign(size_t(FRAMES) * RATE / FPS * 2, 0);
  for (size_t i = 0; i < voice.size() && 2 * (i + 4000) + 1 < m.m_Sound.size(); ++i)
    m.m_Sound[2 * (i + 4000)] = m.m_Sound[2 * (i + 4000) + 1] = voice[i];
  return m;
}

void write_isets(const ves::demo::Paths& paths) {
  ves::tools::CHOICE_SCENE drink;
  drink.m_Id = 1;
  drink.m_Init = script(DRINK_INIT);
  drink.m_Speech = ves::tools::write_sound_bank(
      {ves::tools::pcm16_sound(glass_phrase(), false, 1, 20), ves::tools::pcm16_sound(water_phrase(), false, 1, 20)});
  drink.m_True = {GLASS_ANSWER, script(GLASS_CODE)};
  drink.m_False = {WATER_ANSWER, script(WATER_CODE)};
  ves::tools::CHOICE_SCENE courier;
  courier.m_Id = 2;
  courier.m_Init = script(COURIER_INIT);
  courier.m_Speech = drink.m_Speech;
  courier.m_True = {COURIER_YES, script(COURIER_TAKEN)};
  courier.m_False = {COURIER_NO, script(COURIER_DECLINED)};
  ves::tools::write_file(paths.install + "/ISETS.IFF",
                         ves::tools::bigf_archive({{"HERM_TF.IFF", ves::tools::choice_scene_member({drink, courier})}}));

  std::filesystem::create_directories(paths.disc[0] + "/movies");
  ves::tools::write_file(paths.disc[0] + "/movies/bar_ask.tgv", ves::tools::encode_movie(question_movie()));
}

}  // namespace

std::string ves::demo::choice_scripts() {
  return std::string(DRINK_INIT) + GLASS_CODE + WATER_CODE + COURIER_INIT + COURIER_TAKEN + COURIER_DECLINED;
}

DEMO_STEP(isets, "isets", write_isets);

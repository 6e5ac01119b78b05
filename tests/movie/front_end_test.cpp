// The movie front end: the copy of the last picture back into the frame
// buffer, the record the game hands the library, the keys while a movie
// plays, and a movie that cannot be played.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "engine/input/input.h"
#include "game/flow/game_thread.h"
#include "movie/movie_front_end.h"
#include "movie_support.h"
#include "platform/os/clock.h"
#include "tools/common/scratch_dir.h"

namespace {

using namespace movie_test;

// Every entry a 16-bit pixel of its own.
MoviePalette distinct_palette() {
  MoviePalette p(256);
  for (int i = 0; i < 256; ++i) p[size_t(i)] = {uint8_t((i & 7) << 5), uint8_t(((i >> 3) & 7) << 5), uint8_t((i >> 6) << 6)};
  return p;
}

class MovieFrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    start_display();
    ASSERT_TRUE(primary_surface);
    screen_bitmap = GFX_BITMAP{FRAME_BUFFER, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    screen_canvas = CANVAS{&screen_bitmap, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    game_settings.cd_path = dir.path();
    game_settings.install_path = dir.path();
    std::filesystem::create_directories(dir.file("movies"));
    movie_brightness = 100;
  }
  void TearDown() override { stop_display(); }

  // A movie of the given frames of moving_picture at 320 x 200.
  void write_movie(const char* name, int32_t frames) {
    ves::tools::MovieWriter w;
    w.sound_header(ves::tools::movie_ima_format(RATE));
    for (int32_t f = 0; f < frames; ++f) {
      w.key_frame(ves::tools::encode_key_frame(moving_picture(320, 200, f), distinct_palette()));
      const std::vector<int16_t> s = frame_sound(f);
      w.ima_sound(s.data(), s.size() / 2);
    }
    w.end();
    dir.write(std::string("movies/") + name, w.take());
  }
  // Presses keys from a thread of their own: each is latched at its time.
  void press_later(std::vector<std::pair<uint32_t, int32_t>> presses) {
    keys = ves::os::start_thread(
        [presses] {
          uint32_t now = 0;
          for (auto [at, scan] : presses) {
            ves::os::sleep_ms(at - now);
            now = at;
            key_state.m_Pressed[scan] = 1;
          }
        },
        65536, "keys");
  }

  ves::tools::ScratchDir dir{false};
  ves::os::Thread keys;
};

TEST_F(MovieFrontEnd, CopyBackMapsEachPixelToAnIndex) {
  MOVIE_CONTROL record;
  for (uint32_t& p : record.m_PackedPixels) p = 0xF000;
  record.m_PackedPixels[3] = 0x1000;
  record.m_PackedPixels[7] = 0x1000;
  record.m_PackedPixels[5] = 0x2000;
  record.m_PackedPixels[9] = 0x10800;  // the high half is not looked at
  struct Case {
    uint16_t pixel;
    uint8_t index;
  };
  const Case cases[] = {
      {0x2000, 5},    // exact
      {0x1000, 7},    // two entries with the pixel: the higher index
      {0x1FFF, 7},    // no entry: the nearest lower one's
      {0x0800, 9},    // the lowest entry
      {0x07FF, 0},    // below the lowest: 0
      {0x0000, 0},
      {0xFFFF, 255},  // above the highest: the highest one's
      {0x2001, 5},
  };
  std::memset(FRAME_BUFFER, 0xAB, FRAME_PIXELS);
  ves::dd::SURFACE_DESC d;
  ASSERT_EQ(primary_surface.load()->lock(d), ves::dd::DD_OK);
  auto* screen = static_cast<uint8_t*>(d.m_pPixels);
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      const uint16_t v = x % 2 ? 0x2000 : cases[size_t(x / 2) % std::size(cases)].pixel;  // odd columns are not read
      std::memcpy(screen + size_t(y) * d.m_Pitch + size_t(x) * 2, &v, 2);
    }
  primary_surface.load()->unlock();
  movie_copy_back(record);
  for (int32_t y = 0; y < 480; ++y) {
    const bool copied = y >= 19 && y <= 460;
    for (int32_t x = 0; x < 640; ++x)
      ASSERT_EQ(FRAME_BUFFER[size_t(y) * 640 + x], copied ? cases[size_t(x / 2) % std::size(cases)].index : 0xAB)
          << x << "," << y;
  }
}

TEST_F(MovieFrontEnd, MoviePlaysWithTheGameRecordAndLeavesItsPictureAndPalette) {
  write_movie("m.tgv", 3);
  std::memset(FRAME_BUFFER, 0xAB, FRAME_PIXELS);
  movie_brightness = 100;
  EXPECT_EQ(play_movie("MOVIES\\M.TGV", 0, 0), 0);
  EXPECT_EQ(current_movie(), nullptr);
  EXPECT_EQ(movie_record.m_Flags, 0x0B93006Eu);
  EXPECT_EQ(movie_record.m_ThreadPriority, 1);
  EXPECT_EQ(movie_record.m_YOffset, -6);
  EXPECT_EQ(movie_record.m_Brightness.load(), 100);
  EXPECT_EQ(movie_state(&movie_record), MOVIE_STATE_CLOSED);
  EXPECT_FALSE(movie_record.m_PlayerThread.joinable());
  const MoviePalette p = distinct_palette();
  for (int i = 0; i < 256; ++i) {
    uint8_t rgb[3];
    get_palette_entry(i, rgb);
    EXPECT_EQ(rgb[0], p[size_t(i)][0] >> 2) << i;
    EXPECT_EQ(rgb[1], p[size_t(i)][1] >> 2) << i;
    EXPECT_EQ(rgb[2], p[size_t(i)][2] >> 2) << i;
  }
  const IndexedImage last = moving_picture(320, 200, 2);
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      uint8_t want = 0xAB;
      if (y >= 19 && y <= 460) want = y >= 34 && y <= 432 && y % 2 == 0 ? last.at(x / 2, (y - 34) / 2) : 0;
      ASSERT_EQ(FRAME_BUFFER[size_t(y) * 640 + x], want) << x << "," << y;
    }
}

TEST_F(MovieFrontEnd, EscapeEndsTheMovieAtOnce) {
  write_movie("long.tgv", 75);
  press_later({{400, 1}});
  const int64_t t = ves::os::now_us();
  EXPECT_EQ(play_movie("movies\\long.tgv", 1, 0), 1);
  EXPECT_LT(ves::os::now_us() - t, 1000000);
  EXPECT_EQ(movie_state(&movie_record), MOVIE_STATE_CLOSED);
  EXPECT_FALSE(movie_record.m_PlayerThread.joinable());
  keys.join();
}

TEST_F(MovieFrontEnd, BrightnessKeysStepWithinTheirRange) {
  write_movie("long.tgv", 60);
  std::vector<std::pair<uint32_t, int32_t>> presses;
  for (uint32_t i = 0; i < 12; ++i) presses.push_back({300 + 100 * i, 13});  // =
  press_later(presses);
  EXPECT_EQ(play_movie("movies\\long.tgv", 1, 0), 0);
  keys.join();
  EXPECT_EQ(movie_brightness, 200);
  EXPECT_EQ(movie_record.m_Brightness.load(), 200);
  // The next movie starts at the brightness the last one left.
  write_movie("short.tgv", 3);
  EXPECT_EQ(play_movie("movies\\short.tgv", 1, 0), 0);
  EXPECT_EQ(movie_record.m_Brightness.load(), 200);
  presses.clear();
  for (uint32_t i = 0; i < 22; ++i) presses.push_back({300 + 100 * i, 12});  // -
  press_later(presses);
  EXPECT_EQ(play_movie("movies\\long.tgv", 1, 0), 0);
  keys.join();
  EXPECT_EQ(movie_brightness, 0);
}

TEST_F(MovieFrontEnd, MissingMovieReturnsAtOnceWithABlackPalette) {
  std::memset(FRAME_BUFFER, 0xAB, FRAME_PIXELS);
  const int64_t t = ves::os::now_us();
  EXPECT_EQ(play_movie("movies\\none.tgv", 0, 0), 0);
  EXPECT_LT(ves::os::now_us() - t, 50000);
  uint8_t rgb[3];
  get_palette_entry(255, rgb);
  EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
  // No palette frame: every packed pixel is 0, so every pixel maps to 255.
  EXPECT_EQ(FRAME_BUFFER[19 * 640], 255);
  EXPECT_EQ(FRAME_BUFFER[460 * 640 + 639], 255);
  EXPECT_EQ(FRAME_BUFFER[18 * 640], 0xAB);
}

}  // namespace

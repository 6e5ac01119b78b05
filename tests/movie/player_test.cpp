// The player on the virtual clock: pause and stop, the end of a movie with
// and without sound, pacing and lag, and threads that cannot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "movie/movie_stream.h"
#include "movie_support.h"
#include "platform/os/clock.h"
#include "tools/common/scratch_dir.h"

namespace {

using namespace movie_test;

// What the frame callback saw.
struct SEEN {
  int32_t frames = 0;
  int32_t max_lag = 0;
  int32_t sleep_at = -1;     // the callback of this frame sleeps...
  uint32_t sleep_ms = 0;     // ...this long
  std::vector<int64_t> at_us;
};
SEEN g_seen;

int32_t watch(MOVIE_CONTROL* c) {
  g_seen.max_lag = std::max(g_seen.max_lag, c->m_Lag);
  g_seen.at_us.push_back(ves::os::now_us());
  if (g_seen.frames++ == g_seen.sleep_at) ves::os::sleep_ms(g_seen.sleep_ms);
  return 0;
}

class MoviePlayer : public ::testing::Test {
 protected:
  void SetUp() override { g_seen = SEEN{}; }
  void TearDown() override { movie_thread_start_hook = saved_start; }
  // A record that decodes into buffers of its own and reports each frame.
  void prepare(MOVIE_CONTROL& c, uint32_t flags) {
    c.m_Flags = MOVIE_FLAG_NO_DISPLAY | MOVIE_FLAG_FRAME_CALLBACK | flags;
    c.m_Format = format_565();
    c.m_pCallerPictures[0] = a.data();
    c.m_pCallerPictures[1] = b.data();
    c.m_pFrameCallback = watch;
  }
  void write(const char* name, const MOVIE_SPEC& spec) { dir.write(name, make_movie(spec)); }

  ves::tools::ScratchDir dir;
  std::vector<uint8_t> a = std::vector<uint8_t>(64 * 64 * 4), b = a;
  MOVIE_THREAD_START saved_start = movie_thread_start_hook;
};

TEST_F(MoviePlayer, PauseToggleSwapsOnlyPlayingAndPaused) {
  struct Case {
    int32_t before, result, after;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 3}, {3, 0, 2}, {4, 0, 4}, {5, 0, 5}, {6, 0, 6}};
  for (const Case& c : cases) {
    MOVIE_CONTROL m;
    m.m_State = c.before;
    EXPECT_EQ(movie_pause_toggle(&m), c.result) << c.before;
    EXPECT_EQ(movie_state(&m), c.after) << c.before;
    EXPECT_EQ(movie_is_playing(&m), c.after == 2 || c.after == 3 ? 1 : 0) << c.before;
  }
}

TEST_F(MoviePlayer, PauseHoldsThePicturesThenStopReturnsOnceClosed) {
  write("long.tgv", MOVIE_SPEC{32, 16, 60, 15, true});
  MOVIE_CONTROL c;
  prepare(c, MOVIE_FLAG_OWN_THREAD);
  ASSERT_EQ(movie_play("long.tgv", nullptr, &c), &c);
  EXPECT_EQ(movie_is_playing(&c), 1);
  ves::os::sleep_ms(1000);
  EXPECT_EQ(movie_pause_toggle(&c), 1);
  EXPECT_EQ(movie_state(&c), MOVIE_STATE_PAUSED);
  ves::os::sleep_ms(100);
  const int32_t frames = g_seen.frames;
  const int32_t passes = c.m_FramesCounted.load();
  ves::os::sleep_ms(2000);
  EXPECT_EQ(g_seen.frames, frames);
  EXPECT_EQ(c.m_FramesCounted.load(), passes);
  EXPECT_EQ(movie_is_playing(&c), 1);
  EXPECT_EQ(movie_stop(&c), 0);
  EXPECT_EQ(movie_state(&c), MOVIE_STATE_CLOSED);
  EXPECT_EQ(c.m_pStream, nullptr);
  EXPECT_FALSE(c.m_PlayerThread.joinable());  // the thread has ended
  EXPECT_LT(g_seen.frames, 60);
}

TEST_F(MoviePlayer, ResumedMovieIsNotBehindItsSound) {
  // The emulated play cursor stands still while paused, as a stopped
  // buffer's does: after the pause the pictures go on where they were.
  write("long.tgv", MOVIE_SPEC{32, 16, 45, 15, true});
  MOVIE_CONTROL c;
  prepare(c, MOVIE_FLAG_OWN_THREAD);
  ASSERT_EQ(movie_play("long.tgv", nullptr, &c), &c);
  ves::os::sleep_ms(1000);
  EXPECT_EQ(movie_pause_toggle(&c), 1);
  ves::os::sleep_ms(3000);
  EXPECT_EQ(movie_pause_toggle(&c), 0);
  EXPECT_EQ(movie_state(&c), MOVIE_STATE_PLAYING);
  movie_wait_end(&c);
  movie_join_player(&c);
  EXPECT_EQ(g_seen.frames, 45);
  EXPECT_LE(g_seen.max_lag, 1);
  EXPECT_GE(c.m_Elapsed, 45 * 1000 / FPS + 3000);
}

TEST_F(MoviePlayer, MovieWithSoundLastsItsFramesAtTheirRate) {
  for (int32_t frames : {15, 60}) {
    g_seen = SEEN{};
    write("timed.tgv", MOVIE_SPEC{32, 16, frames, 15, true});
    MOVIE_CONTROL c;
    prepare(c, 0);
    EXPECT_EQ(movie_play("timed.tgv", nullptr, &c), nullptr);  // played through on this thread
    EXPECT_EQ(movie_state(&c), MOVIE_STATE_CLOSED);
    EXPECT_EQ(g_seen.frames, frames);
    const int32_t length = frames * 1000 / FPS, frame = 1000 / FPS;
    // The sound thread writes silence once the sound is all written, and
    // each of its 20 ms steps then counts a frame time: the last frames
    // follow quicker, and the movie ends within two frames of its length.
    EXPECT_GE(c.m_Elapsed, length) << frames;
    EXPECT_LE(c.m_Elapsed, length + 2 * frame) << frames;
    // In between the frames follow each other a frame time apart.
    ASSERT_EQ(g_seen.at_us.size(), size_t(frames));
    for (int32_t f = 2; f < frames - 5; ++f) {
      const int64_t gap = g_seen.at_us[size_t(f + 1)] - g_seen.at_us[size_t(f)];
      EXPECT_NEAR(double(gap), 1e6 / FPS, 21000.0) << f;
    }
  }
}

TEST_F(MoviePlayer, SilentMovieRunsFlatOutAndEndsWithItsQueue) {
  write("silent.tgv", MOVIE_SPEC{32, 16, 30, 7, false});
  MOVIE_CONTROL c;
  prepare(c, 0);
  EXPECT_EQ(movie_play("silent.tgv", nullptr, &c), nullptr);
  EXPECT_EQ(g_seen.frames, 30);
  EXPECT_EQ(c.m_SoundPresent, 0);
  EXPECT_LT(c.m_Elapsed, 30 * 1000 / FPS);
  EXPECT_EQ(movie_state(&c), MOVIE_STATE_CLOSED);
}

TEST_F(MoviePlayer, TinySilentMovieOfOneFrame) {
  ves::tools::MovieWriter w;
  w.key_frame(ves::tools::encode_key_frame(moving_picture(8, 4, 0), test_palette()));
  dir.write("tiny.tgv", w.take());  // no end chunk: the file just ends
  MOVIE_CONTROL c;
  prepare(c, 0);
  movie_play("tiny.tgv", nullptr, &c);
  EXPECT_EQ(g_seen.frames, 1);
  EXPECT_EQ(c.m_Width, 8);
  EXPECT_EQ(c.m_Height, 4);
}

TEST_F(MoviePlayer, FallingBehindDecodesPaletteFramesWithoutShowingThem) {
  // A real (headless) screen, so that what is shown is counted.
  ves::dd::Device* device = ves::dd::Device::create();
  ASSERT_TRUE(device);
  ves::dd::Surface* primary = nullptr;
  ASSERT_EQ(device->create_primary_surface(1, &primary), ves::dd::DD_OK);
  write("lag.tgv", MOVIE_SPEC{32, 16, 40, 10, true});
  MOVIE_CONTROL c;
  c.m_Flags = MOVIE_FLAG_FRAME_CALLBACK | MOVIE_FLAG_FLIP;
  c.m_pDirectDraw = device;
  c.m_pPrimary = primary;
  c.m_pBackBuffer = primary->attached_back_buffer();
  c.m_pFrameCallback = watch;
  g_seen.sleep_at = 10;
  g_seen.sleep_ms = 600;
  const uint64_t shown_before = ves::dd::display_stats().presents;
  movie_play("lag.tgv", nullptr, &c);
  const uint64_t shown = ves::dd::display_stats().presents - shown_before;
  EXPECT_EQ(g_seen.frames, 40);  // every frame decoded...
  EXPECT_GE(g_seen.max_lag, 2);
  EXPECT_LT(shown, 40u);         // ...but those behind the sound not shown
  EXPECT_GT(shown, 25u);
  device->release();
}

TEST_F(MoviePlayer, FramesBehindTheSoundKeepTheReferencePictureForCopies) {
  // Kind 4 frames copy macroblocks, moved, from the picture before them: a
  // frame behind the sound is not shown, but the next one's copies must
  // still read its picture. Every frame shown is the one a run without lag
  // shows.
  constexpr int32_t W = 64, H = 32, FRAMES = 40;
  ves::tools::MOVIE_SOURCE source;
  source.m_Video = 4;
  source.m_KeyEvery = 0;
  source.m_Quality = 90;
  const MoviePalette palette = test_palette();
  for (int32_t t = 0; t < FRAMES; ++t) {
    const IndexedImage p = moving_picture(W, H, t);
    ves::tools::RgbImage rgb{W, H, {}};
    for (uint8_t k : p.pixels) rgb.rgb.insert(rgb.rgb.end(), palette[k].begin(), palette[k].end());
    source.m_Pictures.push_back(std::move(rgb));
    const std::vector<int16_t> sound = frame_sound(t);
    source.m_Sound.insert(source.m_Sound.end(), sound.begin(), sound.end());
  }
  dir.write("dct2.tgv", ves::tools::encode_movie(source));
  struct SHOWN {
    int32_t lag;
    std::vector<uint8_t> picture;
  };
  static std::vector<SHOWN> shown;
  auto play = [&](int32_t sleep_at) {
    shown.clear();
    g_seen = SEEN{};
    g_seen.sleep_at = sleep_at;
    g_seen.sleep_ms = 600;
    MOVIE_CONTROL c;
    prepare(c, 0);
    c.m_pFrameCallback = [](MOVIE_CONTROL* m) {
      shown.push_back({m->m_Lag, std::vector<uint8_t>(m->m_pCallerPictures[0], m->m_pCallerPictures[0] + W * H * 2)});
      return watch(m);
    };
    movie_play("dct2.tgv", nullptr, &c);
    return shown;
  };
  const std::vector<SHOWN> steady = play(-1);
  ASSERT_EQ(steady.size(), size_t(FRAMES));
  const std::vector<SHOWN> behind = play(10);
  ASSERT_EQ(behind.size(), size_t(FRAMES));
  int32_t late = 0, compared = 0;
  for (int32_t f = 0; f < FRAMES; ++f) {
    if (behind[size_t(f)].lag > 1) {
      ++late;
      continue;
    }
    ++compared;
    EXPECT_EQ(behind[size_t(f)].picture, steady[size_t(f)].picture) << "frame " << f;
  }
  EXPECT_GE(late, 2);
  EXPECT_GT(compared, FRAMES / 2);
}

TEST_F(MoviePlayer, SoundThreadThatCannotStartEndsThePlayAtOnce) {
  write("m.tgv", MOVIE_SPEC{32, 16, 10, 5, true});
  movie_thread_start_hook = [](std::function<void()> body, size_t stack, const char* name) {
    if (std::strcmp(name, "movie sound") == 0) return ves::os::Thread{};
    return ves::os::start_thread(std::move(body), stack, name);
  };
  MOVIE_CONTROL c;
  prepare(c, 0);
  ASSERT_EQ(movie_create("m.tgv", nullptr, &c), &c);
  EXPECT_EQ(movie_start(&c), 1);
  EXPECT_EQ(movie_state(&c), MOVIE_STATE_FINISHED);
  EXPECT_EQ(c.m_FramesCounted.load(), 0);
  EXPECT_EQ(g_seen.frames, 0);
  movie_close(&c);
  // On a thread of its own: the start sees it finished and returns.
  MOVIE_CONTROL d;
  prepare(d, MOVIE_FLAG_OWN_THREAD);
  EXPECT_EQ(movie_play("m.tgv", nullptr, &d), &d);
  movie_join_player(&d);
  EXPECT_EQ(movie_state(&d), MOVIE_STATE_CLOSED);
  EXPECT_EQ(g_seen.frames, 0);
}

TEST_F(MoviePlayer, PlayerThreadThatCannotStartClosesTheStream) {
  write("m.tgv", MOVIE_SPEC{32, 16, 10, 5, true});
  movie_thread_start_hook = [](std::function<void()>, size_t, const char*) { return ves::os::Thread{}; };
  MOVIE_CONTROL c;
  prepare(c, MOVIE_FLAG_OWN_THREAD);
  EXPECT_EQ(movie_play("m.tgv", nullptr, &c), nullptr);
  EXPECT_EQ(c.m_pStream, nullptr);
  EXPECT_EQ(movie_state(&c), MOVIE_STATE_CLOSED);
}

TEST_F(MoviePlayer, StopOfAFinishedMovieReturnsAtOnce) {
  write("m.tgv", MOVIE_SPEC{32, 16, 10, 5, true});
  MOVIE_CONTROL c;
  prepare(c, MOVIE_FLAG_OWN_THREAD);
  ASSERT_EQ(movie_play("m.tgv", nullptr, &c), &c);
  movie_wait_end(&c);
  const int64_t t = ves::os::now_us();
  EXPECT_EQ(movie_stop(&c), 0);
  EXPECT_EQ(movie_state(&c), MOVIE_STATE_CLOSED);
  EXPECT_LT(ves::os::now_us() - t, 20000);
  EXPECT_FALSE(c.m_PlayerThread.joinable());
}

TEST_F(MoviePlayer, FrameCallbackEndsTheMovie) {
  write("m.tgv", MOVIE_SPEC{32, 16, 10, 5, true});
  MOVIE_CONTROL c;
  prepare(c, 0);
  c.m_pFrameCallback = [](MOVIE_CONTROL*) { return ++g_seen.frames == 3 ? 1 : 0; };
  movie_play("m.tgv", nullptr, &c);
  EXPECT_EQ(g_seen.frames, 3);
  EXPECT_EQ(movie_state(&c), MOVIE_STATE_CLOSED);
}

}  // namespace

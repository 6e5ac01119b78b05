// The movie player on real threads (not the virtual clock, which runs one
// thread at a time): movies end by themselves or are stopped while
// brightness changes and pauses arrive from other threads, as the game
// thread's keys and the window's focus changes do. Built on its own for
// ThreadSanitizer. `--seconds=N` sets how long it runs (default 1.5).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "movie/movie_control.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "tools/writers/movie/movie_frames.h"
#include "tools/writers/movie/movie_writer.h"

namespace {

using Clock = std::chrono::steady_clock;
using ves::tools::Bytes;

double g_seconds = 1.5;
// A movie that has not ended this long after its end was due has hung.
constexpr auto HANG = std::chrono::seconds(20);

constexpr int32_t W = 32, H = 16, FPS = 15, RATE = 22050;

ves::tools::IndexedImage picture(int32_t t) {
  ves::tools::IndexedImage p;
  p.width = W;
  p.height = H;
  p.pixels.resize(size_t(W) * H);
  for (int32_t y = 0; y < H; ++y)
    for (int32_t x = 0; x < W; ++x) p.pixels[size_t(y) * W + x] = uint8_t(1 + (x + y + 3 * t) % 200);
  return p;
}

ves::tools::MoviePalette palette() {
  ves::tools::MoviePalette p(256);
  for (int i = 0; i < 256; ++i) p[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
  return p;
}

// Short movies: palette video with sound, the same without (played flat
// out), and true colour of kind 4 in studio colours, which follow the
// brightness at once.
std::vector<std::string> write_movies(const std::string& dir) {
  std::vector<std::string> names;
  for (int k = 0; k < 3; ++k) {
    ves::tools::MOVIE_SOURCE m;
    m.m_Palette = palette();
    const int32_t frames = k == 1 ? 12 : 6;
    for (int32_t t = 0; t < frames; ++t) {
      if (k == 2) {
        ves::tools::RgbImage rgb{W, H, {}};
        for (uint8_t i : picture(t).pixels) rgb.rgb.insert(rgb.rgb.end(), m.m_Palette[i].begin(), m.m_Palette[i].end());
        m.m_Pictures.push_back(std::move(rgb));
      } else {
        m.m_Frames.push_back(picture(t));
      }
    }
    if (k == 2) {
      m.m_Video = 4;
      m.m_Studio = true;
    }
    if (k != 1) m.m_Sound.assign(size_t(frames) * RATE / FPS * 2, 0);
    m.m_Rate = RATE;
    m.m_Fps = FPS;
    const std::string name = "m" + std::to_string(k) + ".tgv";
    const Bytes bytes = ves::tools::encode_movie(m);
    std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
    if (!f) return {};
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !whole) return {};
    names.push_back(name);
  }
  return names;
}

// A small fixed random sequence per thread.
struct RANDOM {
  uint32_t m_State;
  uint32_t next(uint32_t n) {
    m_State = m_State * 1103515245u + 12345u;
    return (m_State >> 8) % n;
  }
};

// One player's worth of threads: the game thread plays movie after movie;
// the keys thread changes the brightness and the window thread pauses and
// resumes whatever record is current, also as it ends.
struct LANE {
  int32_t m_Index = 0;
  std::vector<std::string> m_Movies;
  Clock::time_point m_Until;
  // Every record played, kept to the end: the other threads may still hold
  // one that has closed.
  std::deque<MOVIE_CONTROL> m_Records;
  std::vector<uint8_t> m_Pictures[2];
  std::atomic<MOVIE_CONTROL*> m_Current{nullptr};
  std::atomic<bool> m_Done{false};
  std::atomic<int64_t> m_MovieStartedNs{0};
  int32_t m_Played = 0, m_Stopped = 0, m_Failed = 0, m_Unclosed = 0;

  void game() {
    RANDOM r{uint32_t(17 + m_Index)};
    while (Clock::now() < m_Until) {
      MOVIE_CONTROL& c = m_Records.emplace_back();
      c.m_Flags = MOVIE_FLAG_NO_DISPLAY | MOVIE_FLAG_OWN_THREAD | MOVIE_FLAG_SOUND | MOVIE_FLAG_KEEP_BRIGHTNESS;
      c.m_Format = MOVIE_PIXEL_FORMAT{5, 6, 5, 11, 5, 0, 0xFFFF, 16};
      c.m_Brightness = 100;
      c.m_pCallerPictures[0] = m_Pictures[0].data();
      c.m_pCallerPictures[1] = m_Pictures[1].data();
      m_MovieStartedNs = Clock::now().time_since_epoch().count();
      if (movie_play(m_Movies[r.next(uint32_t(m_Movies.size()))].c_str(), nullptr, &c) != &c) {
        ++m_Failed;
        continue;
      }
      m_Current = &c;
      // Stopped at once, a little later, or left to end by itself, in turn
      // (each lane from its own place in the turn).
      const int32_t choice = (m_Played + m_Index) % 4;
      if (choice < 2) {
        if (choice == 1) ves::os::sleep_ms(r.next(400));
        movie_stop(&c);
        ++m_Stopped;
      } else {
        while (movie_is_playing(&c)) ves::os::sleep_ms(1);
        movie_join_player(&c);
      }
      if (movie_state(&c) != MOVIE_STATE_CLOSED || c.m_pStream) ++m_Unclosed;
      ++m_Played;
    }
    m_Done = true;
  }

  void keys() {
    RANDOM r{uint32_t(101 + m_Index)};
    while (!m_Done) {
      if (MOVIE_CONTROL* c = m_Current.load()) movie_set_brightness(c, int32_t(r.next(21)) * 10);
      ves::os::sleep_ms(r.next(2));
    }
  }

  void window() {
    RANDOM r{uint32_t(301 + m_Index)};
    while (!m_Done) {
      MOVIE_CONTROL* c = m_Current.load();
      // As the window procedure: pause a playing movie on focus loss and
      // resume it on focus gain.
      if (c && (movie_state(c) & 0xFF) == MOVIE_STATE_PLAYING && movie_pause_toggle(c) == 1) {
        ves::os::sleep_ms(r.next(4));
        movie_pause_toggle(c);
      }
      ves::os::sleep_ms(1 + r.next(3));
    }
  }
};

TEST(MoviePlayerStress, MoviesEndWhileBrightnessPauseAndStopCallsArrive) {
  char dir_template[] = "/tmp/movie_stress_XXXXXX";
  const char* dir = ::mkdtemp(dir_template);
  ASSERT_NE(dir, nullptr);
  const std::vector<std::string> movies = write_movies(dir);
  ASSERT_EQ(movies.size(), 3u);
  ASSERT_TRUE(ves::files::set_current_dir(dir));

  constexpr int LANES = 3;
  std::deque<LANE> lanes(LANES);
  std::vector<std::thread> threads;
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(int64_t(g_seconds * 1000));
  for (int i = 0; i < LANES; ++i) {
    LANE& lane = lanes[size_t(i)];
    lane.m_Index = i;
    lane.m_Movies = movies;
    lane.m_Until = until;
    lane.m_Pictures[0].assign(size_t(W) * H * 2, 0);
    lane.m_Pictures[1].assign(size_t(W) * H * 2, 0);
    threads.emplace_back([&lane] { lane.game(); });
    threads.emplace_back([&lane] { lane.keys(); });
    threads.emplace_back([&lane] { lane.window(); });
  }
  // A movie that never ends (a stop waiting for ever) fails here instead of
  // hanging the run.
  for (LANE& lane : lanes) {
    while (!lane.m_Done) {
      const auto started = Clock::time_point(Clock::duration(lane.m_MovieStartedNs.load()));
      if (Clock::now() > std::max(started, until) + HANG) {
        const MOVIE_CONTROL* c = lane.m_Current.load();
        std::fprintf(stderr, "lane %d: a movie has not ended (state %d)\n", lane.m_Index, c ? movie_state(c) : -1);
        std::fflush(stderr);
        std::_Exit(1);
      }
      ves::os::sleep_ms(10);
    }
  }
  for (std::thread& t : threads) t.join();

  int32_t played = 0, stopped = 0;
  for (const LANE& lane : lanes) {
    EXPECT_EQ(lane.m_Failed, 0) << lane.m_Index;
    EXPECT_EQ(lane.m_Unclosed, 0) << lane.m_Index;
    played += lane.m_Played;
    stopped += lane.m_Stopped;
  }
  EXPECT_GE(played, LANES);
  EXPECT_GT(stopped, 0);
  std::printf("%d movies played, %d of them stopped\n", played, stopped);
  std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  // Headless backends (memory surfaces, the null sound output) on real time.
  ::setenv("VESSARION_HEADLESS", "1", 1);
  ves::os::use_real_time();
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--seconds=", 10) == 0) g_seconds = std::atof(argv[i] + 10);
  return RUN_ALL_TESTS();
}

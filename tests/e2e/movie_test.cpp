// Movies as a player meets them: the program plays the demo movies full
// screen through VESSARION_TEST_MOVIE, with the brightness keys, Escape and
// a focus change, and leaves the last picture on the screen a second before
// the game goes on (with its own logo movie).
#include <gtest/gtest.h>

#include <filesystem>

#include "run_support.h"

namespace {

using namespace e2e;

// An install whose disc holds the demo's movies.
class MovieInstall {
 public:
  Result run(const std::string& movies, const std::string& script) const {
    return run_program(Launch{m_Install.dir(), script, {{"VESSARION_TEST_MOVIE", movies}}, {}});
  }

 private:
  Install m_Install{true, true};
};

struct PICTURE {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  explicit PICTURE(const fs::path& file) { EXPECT_TRUE(read_png(file, rgb, width, height)) << file; }
  bool operator==(const PICTURE& o) const { return rgb == o.rgb; }
  // The mean of every component over the rows a movie draws on.
  double brightness() const {
    double sum = 0;
    for (size_t i = size_t(34) * width * 3; i < size_t(433) * width * 3; ++i) sum += rgb[i];
    return sum / double(399 * width * 3);
  }
};

const char* const SHIP = "movies\\1_s.tgv";

TEST(Movie, ShipMoviePlaysFullScreenAndItsLastPictureStays) {
  MovieInstall install;
  // 60 frames at 15 a second: the movie's pictures change up to its end,
  // its last picture then stays a second, and the game goes on.
  Result r = install.run(SHIP,
                         "1000 shot early\n"
                         "2000 shot middle\n"
                         "3900 shot late\n"
                         "4300 shot held\n"
                         "5100 shot still_held\n"
                         "5900 shot after\n"
                         "6000 close\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("movie movies\\1_s.tgv 0\n"), std::string::npos) << r.out;
  EXPECT_EQ(check_golden_picture("movie_ship_1000.png", r.shots / "early.png"), "");
  EXPECT_EQ(check_golden_picture("movie_ship_2000.png", r.shots / "middle.png"), "");
  EXPECT_EQ(check_golden_picture("movie_ship_held.png", r.shots / "held.png"), "");
  EXPECT_EQ(check_golden_picture("movie_ship_held.png", r.shots / "still_held.png"), "");
  EXPECT_FALSE(PICTURE(r.shots / "late.png") == PICTURE(r.shots / "held.png"));
  EXPECT_FALSE(PICTURE(r.shots / "after.png") == PICTURE(r.shots / "held.png"));
}

TEST(Movie, LastsItsFramesAtFifteenASecond) {
  MovieInstall install;
  std::string script;
  for (int t = 3800; t <= 4400; t += 10) script += std::to_string(t) + " shot s" + std::to_string(t) + "\n";
  script += "4500 close\n";
  Result r = install.run(SHIP, script);
  ASSERT_EQ(r.exit_code, 0);
  // The time the last picture first shows. The player keeps the pictures
  // five frames behind the sound it has written; once all of it is written
  // the sound thread's 20 ms silence steps count a frame each, so the last
  // frames follow quicker and the movie ends within two frames of 4 s.
  const PICTURE last(r.shots / "s4400.png");
  int first_last = 0;
  for (int t = 4400; t >= 3800 && PICTURE(r.shots / ("s" + std::to_string(t) + ".png")) == last; t -= 10) first_last = t;
  EXPECT_GE(first_last, 4000 - 67);
  EXPECT_LE(first_last, 4000 + 2 * 67);
}

TEST(Movie, EscapeEndsTheMovieAndTheCopiedBackPictureShows) {
  MovieInstall install;
  Result r = install.run(SHIP,
                         "1500 key 1 down\n"
                         "1550 key 1 up\n"
                         "1700 shot stopped\n"
                         "2600 shot held\n"
                         "2800 shot after\n"
                         "2900 close\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("movie movies\\1_s.tgv 1\n"), std::string::npos) << r.out;
  EXPECT_EQ(check_golden_picture("movie_ship_escape.png", r.shots / "stopped.png"), "");
  EXPECT_EQ(check_golden_picture("movie_ship_escape.png", r.shots / "held.png"), "");
  EXPECT_FALSE(PICTURE(r.shots / "after.png") == PICTURE(r.shots / "held.png"));
}

TEST(Movie, BrightnessKeysBrightenTheNextKeyFrameAndTheNextMovie) {
  const std::string movies = std::string(SHIP) + ";movies\\credit_s.tgv";
  const std::string shots = "800 shot mid\n1600 shot key\n7000 shot next\n12500 close\n";
  MovieInstall install;
  Result plain = install.run(movies, shots);
  Result bright = install.run(movies, "200 key 13 down\n250 key 13 up\n300 key 13 down\n350 key 13 up\n"
                                      "400 key 13 down\n450 key 13 up\n" + shots);
  ASSERT_EQ(plain.exit_code, 0);
  ASSERT_EQ(bright.exit_code, 0);
  EXPECT_NE(bright.out.find("movie movies\\1_s.tgv 0\nmovie movies\\credit_s.tgv 0\n"), std::string::npos) << bright.out;
  // Delta frames keep the key frame's palette...
  EXPECT_TRUE(PICTURE(plain.shots / "mid.png") == PICTURE(bright.shots / "mid.png"));
  // ...until the next key frame (frame 15) takes 130%, as does the next movie.
  for (const char* shot : {"key.png", "next.png"}) {
    const double a = PICTURE(plain.shots / shot).brightness(), b = PICTURE(bright.shots / shot).brightness();
    EXPECT_GT(b, a * 1.2) << shot;
    EXPECT_LT(b, a * 1.35) << shot;
  }
}

TEST(Movie, DctMoviesShowTheirPictures) {
  // Kind 3 with full-range colours, then kind 4 with studio colours.
  MovieInstall install;
  Result r = install.run("movies\\2_s.tgv;movies\\karak_l.tgv", "2000 shot planet\n7500 shot karak\n11000 close\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("movie movies\\2_s.tgv 0\nmovie movies\\karak_l.tgv 0\n"), std::string::npos) << r.out;
  EXPECT_EQ(check_golden_picture("movie_dct_planet.png", r.shots / "planet.png"), "");
  EXPECT_EQ(check_golden_picture("movie_dct_karak.png", r.shots / "karak.png"), "");
}

TEST(Movie, FocusLostFreezesTheMovieUntilItComesBack) {
  MovieInstall install;
  Result r = install.run(SHIP,
                         "1000 focus lost\n"
                         "1100 shot away\n"
                         "3000 shot still_away\n"
                         "3100 focus gained\n"
                         "3300 shot back\n"
                         "3500 shot moving\n"
                         "9000 close\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("movie movies\\1_s.tgv 0\n"), std::string::npos) << r.out;
  EXPECT_TRUE(PICTURE(r.shots / "away.png") == PICTURE(r.shots / "still_away.png"));
  EXPECT_FALSE(PICTURE(r.shots / "back.png") == PICTURE(r.shots / "moving.png"));
}

TEST(Movie, MissingMoviePrintsZero) {
  MovieInstall install;
  Result r = install.run("movies\\none.tgv;;movies\\tarnel.tgv", "500 shot none\n9000 close\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("movie movies\\none.tgv 0\nmovie movies\\tarnel.tgv 0\n"), std::string::npos) << r.out;
}

}  // namespace

// op_play_movie with a movie list of our own on a drive whose disc the test
// changes: the disc prompt, the path handed to the movie front end, the
// modes, and the refusals of a list the game cannot use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/directories.h"
#include "engine/core/disc_prompt.h"
#include "engine/core/display.h"
#include "engine/core/settings.h"
#include "game/flow/game_thread.h"
#include "game/state/game_state.h"
#include "engine/sound/sound.h"
#include "movie/movie_front_end.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "script_support.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/movie/movie_frames.h"
#include "tools/writers/movie/movie_list_writer.h"

namespace fs = std::filesystem;

namespace {

using script_test::ScriptTest;

class Movies : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    root = fs::temp_directory_path() / ("ves_movies_" + std::to_string(::getpid()));
    fs::create_directories(root / "install");
    fs::copy_file(fs::path(VES_DEMO_DIR) / "install" / "INSERT.SHP", root / "install" / "INSERT.SHP");
    for (int i = 1; i <= 3; ++i) {
      fs::create_directories(root / ("disc" + std::to_string(i)));
      std::ofstream(root / ("disc" + std::to_string(i)) / "cd.dat") << char('0' + i);
    }
    game_settings.install_path = (root / "install").string();
    game_settings.cd_path = (root / "drive").string();
    setenv("VESSARION_DRIVE", game_settings.cd_path.c_str(), 1);
    ASSERT_TRUE(ves::files::insert_disc(1));
    current_disc = 1;
    write_list(ves::tools::movie_list_file(
        {{1, "a.tgv"}, {1, "abcdefghijklm"}, {3, "x.tgv"}, {1, "../up"}, {2, "sub\\x.tgv"}, {1, ".."}}));
    change_dir(game_settings.cd_path.c_str());
    set_play_movie_observer([this](const char* name, int32_t clear, int32_t fade) {
      played.push_back(std::string(name) + " clear " + std::to_string(clear) + " fade " + std::to_string(fade));
    });
  }
  void TearDown() override {
    set_play_movie_observer({});
    audio_close();  // the movie front end opens it again after a movie
    unsetenv("VESSARION_DRIVE");
    change_dir(game_settings.install_path.c_str());
    fs::remove_all(root);
    ScriptTest::TearDown();
  }
  void write_list(const ves::tools::Bytes& file) {
    ASSERT_TRUE(ves::tools::write_file((root / "disc1" / "MOVIES.IFF").string(), file));
  }
  // The movies played since the last look, with their arguments.
  std::vector<std::string> take_movies() {
    std::vector<std::string> out;
    out.swap(played);
    return out;
  }
  std::string movie_call(const std::string& name, int clear, int fade) {
    return "movies\\" + name + " clear " + std::to_string(clear) +
           " fade " + std::to_string(fade);
  }
  fs::path root;
  std::vector<std::string> played;
};

TEST_F(Movies, ModesClearAndFade) {
  struct Case {
    int mode;
    int clear, fade;
  };
  for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 0, 0}}) {
    SCOPED_TRACE(c.mode);
    redraw_request_flag = 0;
    std::memset(FRAME_BUFFER, 7, FRAME_PIXELS);
    run_text("movie 0 mode " + std::to_string(c.mode) + "\nset flag 3\n");
    EXPECT_EQ(take_movies(), std::vector<std::string>{movie_call("a.tgv", c.clear, c.fade)});
    EXPECT_NE(test_gameflow_flag(3), 0);
    EXPECT_EQ(redraw_request_flag, c.fade);
    if (c.fade) {
      // Faded out and blank, to be drawn again.
      for (int i = 0; i < FRAME_PIXELS; ++i) ASSERT_EQ(FRAME_BUFFER[i], 0) << i;
      for (int i = 0; i < 256; ++i) ASSERT_EQ(PALETTE.m_Colours6[i][0] | PALETTE.m_Colours6[i][1] | PALETTE.m_Colours6[i][2], 0) << i;
    }
  }
  // A name that fills its 13 bytes is ended at the 13th.
  run_text("movie 1 mode 3\n");
  EXPECT_EQ(take_movies(), std::vector<std::string>{movie_call("abcdefghijkl", 0, 0)});
}

// The name handed on opens the disc's movie: its palette is the game's
// afterwards.
TEST_F(Movies, TheListedMovieIsPlayed) {
  ves::tools::MOVIE_SOURCE m;
  m.m_Palette.assign(256, {0, 0, 0});
  m.m_Palette[9] = {200, 100, 40};
  ves::tools::IndexedImage frame;
  frame.width = 64;
  frame.height = 48;
  frame.pixels.assign(size_t(64 * 48), 9);
  m.m_Frames = {frame, frame};
  fs::create_directories(root / "disc1" / "movies");
  ASSERT_TRUE(ves::tools::write_file((root / "disc1" / "movies" / "a.tgv").string(), ves::tools::encode_movie(m)));
  run_text("movie 0 mode 3\n");
  EXPECT_EQ(PALETTE.m_Colours6[9][0], 200 >> 2);
  EXPECT_EQ(PALETTE.m_Colours6[9][1], 100 >> 2);
  EXPECT_EQ(PALETTE.m_Colours6[9][2], 40 >> 2);
}

TEST_F(Movies, AnotherDiscIsAskedForFirst) {
  const int64_t start = ves::os::now_us();
  script_test::TimedActions disc3({{3000, [] { ves::files::insert_disc(3); }}});
  run_text("movie 2 mode 3\n");
  EXPECT_GE(ves::os::now_us() - start, 3000000);
  EXPECT_EQ(current_disc, 3);
  EXPECT_EQ(take_movies(), std::vector<std::string>{movie_call("x.tgv", 0, 0)});
}

using MoviesDeathTest = Movies;

TEST_F(MoviesDeathTest, ListsTheGameCannotUse) {
  struct Case {
    const char* form;
    const char* chunk;
    const char* message;
  };
  for (const Case& c : {Case{"FILX", "LIST", "ID_FILM not found"}, Case{"FILM", "LISX", "Movie ID_LIST not found"}}) {
    ves::tools::IffWriter w;
    w.begin_form(c.form);
    w.chunk(c.chunk, ves::tools::Bytes(15));
    w.end_form();
    write_list(w.finish());
    EXPECT_EXIT(run_text("movie 0 mode 0\n"), testing::ExitedWithCode(1), c.message);
  }
}

TEST_F(MoviesDeathTest, NumbersPastTheListAndNamesThatAreNoFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"movie 6 mode 0\n", "Movie 6 is not in MOVIES.IFF \\(6 movies\\)"},
      {"word 1\nword 0\nword 0xFFFF\n", "Movie -1 is not in MOVIES.IFF"},
      {"movie 3 mode 0\n", "Movie 3 of MOVIES.IFF has a bad name: a character that is not"},
      {"movie 4 mode 0\n", "Movie 4 of MOVIES.IFF has a bad name"},
      {"movie 5 mode 0\n", "Movie 5 of MOVIES.IFF has a bad name: a name of dots only"},
  };
  for (auto [text, message] : cases) EXPECT_EXIT(run_text(text), testing::ExitedWithCode(1), message);
}

// A disc the game does not have: the prompt would show no disc and wait for
// it for ever.
TEST_F(MoviesDeathTest, DiscsOtherThanOneToThree) {
  for (uint8_t disc : {0, 4, 7}) {
    ves::tools::Bytes list = ves::tools::movie_list_file({{1, "a.tgv"}, {3, "b.tgv"}});
    list.at(20 + 15 * 1) = disc;  // row 1's disc (after 20 bytes of FORM and LIST headers)
    write_list(list);
    EXPECT_EXIT(run_text("movie 1 mode 0\n"), testing::ExitedWithCode(1),
                "Movie 1 of MOVIES.IFF has a bad disc: disc " + std::to_string(disc) + " is not one of the discs 1-3");
  }
}

}  // namespace

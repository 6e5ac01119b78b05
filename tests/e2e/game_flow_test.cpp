// The game's passes as a player meets them: the quit prompt, the attract
// demo that starts a new pass when the mouse stays still in scene 2, the pad,
// and the start-up refusing a GAMEFLOW.IFF without its texts.
#include <gtest/gtest.h>

#include "run_support.h"
#include "tools/writers/game/start_state_writer.h"

namespace {

using namespace e2e;

const std::string CAPTION = "Vessarion 2 - The Gloamfall.: ";

// Alt+X down and up at time ms, as a few script lines.
std::string alt_x(int ms) {
  auto at = [&](int d, const char* what) { return std::to_string(ms + d) + " " + what + "\n"; };
  return at(0, "key 56 down") + at(20, "key 45 down") + at(60, "key 45 up") + at(80, "key 56 up");
}

// The position of text in out after position from; npos when it is not there.
size_t find_after(const std::string& out, const std::string& text, size_t from) {
  return from == std::string::npos ? std::string::npos : out.find(text, from);
}

TEST(GameFlow, QuitPromptAsksThenGoesBackOrQuits) {
  Install install;
  Result r = run_program(Launch{install.dir(),
                                alt_x(8000) + "8300 shot prompt\n"
                                              "8400 key 49 down   # N\n"
                                              "8450 key 49 up\n"
                                              "8600 shot back\n" +
                                    alt_x(9000) +
                                    "9300 key 21 down   # Y and N together: Y wins\n"
                                    "9300 key 49 down\n"
                                    "30000 close\n",
                                {},
                                {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(r.has_shot("prompt") && r.has_shot("back"));
  EXPECT_EQ(check_golden_picture("quit_prompt.png", r.shots / "prompt.png"), "");
  EXPECT_EQ(check_first_scene(r.shots / "back.png"), "");
  // The thread ended by itself (exit code 0), freeing all it held.
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
}

TEST(GameFlow, AttractDemoRestartsThePassThenThePadAndQuitting) {
  Install install;
  // Still from the start: the demo flies about 30 seconds of play clock
  // after the first scene; the next pass then comes to the title again. P
  // opens the pad in that pass, its exit ring closes it, and the player
  // quits.
  Result r = run_program(Launch{install.dir(),
                                "60000 key 25 down\n60050 key 25 up\n"
                                "62500 mouse move 204 30\n62600 mouse down 0\n62650 mouse up 0\n" +
                                    alt_x(66000) + "66300 key 21 down\n90000 close\n",
                                {}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  // Every slot is empty, so each pass goes from the universe update to a new
  // game without the title.
  const std::string pass = "placeholder: roll_mission_params\n";  // the arrival update's board
  size_t at = find_after(r.out, pass, 0);
  at = find_after(r.out, "placeholder: run_fly_by mode 1\n", at);
  at = find_after(r.out, pass, at);
  ASSERT_NE(at, std::string::npos) << r.out;
  // One demo only: the pad ended the player's idleness.
  EXPECT_EQ(r.out.find("run_fly_by", r.out.find("run_fly_by") + 1), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Memory Leak!"), std::string::npos) << r.out;
}

TEST(GameFlow, GameflowWithoutItsTextsIsRefused) {
  for (const char* id : {"TEXT", "TXT3"}) {
    Install install;
    change_gameflow(install, id);
    Result r = run_program(Launch{install.dir(), "20000 close\n", {}, {}});
    EXPECT_EQ(r.exit_code, 1) << id;
    EXPECT_EQ(r.err, CAPTION + "ID_" + id + " not found\n\n") << id;
  }
}

// The new game starts where GAMEFLOW.IFF's VARS say; a gamevar number
// outside the gamevars ends the program naming it.
TEST(GameFlow, NewGameStartsWhereTheStartStateSays) {
  struct Case {
    ves::tools::StartState start;
    const char* scene;  // the golden of what the first scene shows, or nothing
    const char* err;
  };
  const Case cases[] = {
      // MOON_01.IFF's film scene: its film (a movie not on the test's disc),
      // then the area map, open on the moon's map when the run ends.
      {{{19}, {{16, 8}, {17, 2}}}, "game_flow_moon_map.png", ""},
      {{{}, {{16, 5}, {49, 3}}}, nullptr, "GAMEFLOW.IFF chunk VARS: gamevar 49 outside 0-48\n"},
  };
  for (const Case& c : cases) {
    Install install;
    change_gameflow(install, "BITS", ves::tools::write_start_bits(c.start));
    change_gameflow(install, "VARS", ves::tools::write_start_vars(c.start));
    Result r = run_program(Launch{install.dir(), "12000 shot map\n12100 close\n", {}, {}});
    if (c.scene) {
      EXPECT_EQ(r.exit_code, 0);
      ASSERT_TRUE(r.has_shot("map"));
      EXPECT_EQ(check_golden_picture(c.scene, r.shots / "map.png"), "");
    } else {
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.err, CAPTION + c.err);
      EXPECT_FALSE(r.has_shot("map"));
    }
  }
}

}  // namespace

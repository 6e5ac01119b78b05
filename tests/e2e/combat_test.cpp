// Combat in the demo's saved game "Demo: ready to fly", steered by the
// mouse: the left button held fires the player's guns at the raider ahead,
// whose hits flash; Space fires only under a joystick method.
#include <gtest/gtest.h>

#include <string>

#include "game/state/game_state.h"
#include "game/state/record_fields.h"
#include "run_support.h"
#include "tools/common/file_bytes.h"

namespace {

using namespace e2e;

std::string at(int ms, const std::string& what) { return std::to_string(ms) + " " + what + "\n"; }

std::string click(int ms) { return at(ms, "mouse down 0") + at(ms + 50, "mouse up 0"); }

// Slot 2 loaded, the ship launched from the landing field, the pointer back
// at the centre.
const std::string TO_SHIP = "2100 mouse move -47 19\n" + click(2200) + click(2400) + "4000 mouse move 27 71\n" +
                            click(5000) + "5500 mouse move 20 -90\n";

// The saved game's ship with all eight gun mounts holding the heaviest
// bolt (kind 8, no heat), so that a few volleys finish the raider.
void heavy_guns(const Install& install) {
  SHIP_MOUNTS mounts;
  for (MOUNT_ENTRY& gun : mounts.m_Lists[MOUNT_GUNS]) gun = {6, 1};
  ves::tools::Bytes bytes(sizeof mounts);
  bytes.resize(ves::write_record(mounts, ship_mounts_fields, bytes.data()));
  change_chunk(install, "GAME02.IFF", "MOUN", bytes);
}

TEST(Combat, UnderTheMouseTheLeftButtonFiresAtTheRaiderAheadAndSpaceDoesNot) {
  Install install(true, false, true);
  steer_by_mouse(install);
  heavy_guns(install);
  // The same flight three times: nothing pressed, the left button held,
  // Space held (which fires only under a joystick method).
  const struct {
    const char* name;
    std::string down, up;
    bool fires;
  } cases[] = {
      {"none", "", "", false},
      {"left button", "mouse down 0", "mouse up 0", true},
      {"space", "key 57 down", "key 57 up", false},
  };
  ves::tools::Bytes none_shot;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = TO_SHIP + at(6400, "shot before");
    if (!c.down.empty()) script += at(6500, c.down);
    script += at(7000, "shot firing");
    if (!c.up.empty()) script += at(9000, c.up);
    // A seed whose draws (the ships' names, the encounters at launch, the
    // programs' choices) bring the raider ahead into the gunsight.
    Result r = run_program(Launch{install.dir(), script + at(9500, "close"), {{"VESSARION_SEED", "12"}}, {}});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(r.has_shot("before") && r.has_shot("firing"));
    // The raider takes the bolts that pass through it, each in a flash:
    // the shot while firing is another than the one without.
    const ves::tools::Bytes firing = ves::tools::read_file((r.shots / "firing.png").string()).value_or(ves::tools::Bytes{});
    if (none_shot.empty()) {
      none_shot = firing;
      EXPECT_EQ(check_golden_picture("combat_not_firing.png", r.shots / "firing.png"), "");
    } else if (c.fires) {
      EXPECT_NE(firing, none_shot);
      EXPECT_EQ(check_golden_picture("combat_firing.png", r.shots / "firing.png"), "");
    } else {
      EXPECT_EQ(firing, none_shot);
    }
  }
}

}  // namespace

// Combat in the demo's saved game "Demo: ready to fly": steered by the
// mouse, the left button held fires the player's guns at the raider ahead,
// whose hits flash, and a raider shot down tumbles, pays its bounty and
// breaks up in a flash; under a joystick method Space fires, with a
// joystick there.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/data/byte_order.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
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

// The saved game's ship with all eight gun mounts holding the heaviest gun a
// saved game may hold (kind 6: bolts of 40, heat 200 a shot).
void heavy_guns(const Install& install) {
  SHIP_MOUNTS mounts;
  for (MOUNT_ENTRY& gun : mounts.m_Lists[MOUNT_GUNS]) gun = {6, 1};
  ves::tools::Bytes bytes(sizeof mounts);
  bytes.resize(ves::write_record(mounts, ship_mounts_fields, bytes.data()));
  change_chunk(install, "GAME02.IFF", "MOUN", bytes);
}

// The data of the first chunk of the id in an IFF file's bytes, inside its
// FORMs too; empty when there is none.
ves::tools::Bytes chunk_of(const ves::tools::Bytes& file, const std::string& id, size_t at = 0,
                           size_t end = std::string::npos) {
  end = std::min(end, file.size());
  while (at + 8 <= end) {
    const std::string chunk(reinterpret_cast<const char*>(&file[at]), 4);
    const size_t size = ves::read_be32(&file[at + 4]);
    if (chunk == id) return ves::tools::Bytes(file.begin() + long(at + 8), file.begin() + long(at + 8 + size));
    if (chunk == "FORM") {
      ves::tools::Bytes inner = chunk_of(file, id, at + 12, at + 8 + size);
      if (!inner.empty()) return inner;
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

// The saved game's raider (the third of its parked ships) changed.
void change_raider(const Install& install, const std::function<void(MISSION_OBJECT&)>& change) {
  const auto file = ves::tools::read_file((install.dir() / "GAME02.IFF").string());
  ASSERT_TRUE(file);
  ves::tools::Bytes push = chunk_of(*file, "PUSH");
  ASSERT_GE(push.size(), 3 * MISSION_OBJECT_SIZE);
  uint8_t* record = &push[2 * MISSION_OBJECT_SIZE];
  MISSION_OBJECT raider;
  ves::read_record(record, raider, mission_object_fields);
  ASSERT_EQ(raider.m_Type, 90);
  change(raider);
  ves::write_record(raider, mission_object_fields, record);
  change_chunk(install, "GAME02.IFF", "PUSH", push);
}

// The raider 96 units dead ahead of the launch, level with the guns,
// holding still (the program of the planets, which do nothing): a target
// that the guns, fired straight on, cannot miss.
void raider_dead_ahead(const Install& install) {
  change_raider(install, [](MISSION_OBJECT& r) {
    r.m_Cell[1] += 1;
    r.m_Cell[2] += 8;
    r.m_Strat = 17;
  });
}

// The flight centres the pointer as it sets up, which the last move of
// TO_SHIP follows: this one brings it back to the centre, so that the ship
// flies straight on.
const std::string STRAIGHT_ON = "6450 mouse move -20 90\n";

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

// A raider shot down: each facing holds 700 (a shield of 500 and 200 of
// armour), so at least 18 bolts of 40 strike it; it pays its bounty of 50 on the message line, tumbles and breaks up in a
// flash with its pieces (seed 6 breaks it into pieces; seed 1 leaves none).
TEST(Combat, ARaiderShotDownPaysItsBountyTumblesAndBreaksUpInAFlash) {
  Install install(true, false, true);
  steer_by_mouse(install);
  heavy_guns(install);
  raider_dead_ahead(install);
  const std::string script = TO_SHIP + STRAIGHT_ON + at(6500, "mouse down 0") + at(8000, "shot firing") +
                             at(10000, "mouse up 0") + at(10250, "shot paid") + at(12250, "shot debris") +
                             at(12500, "close");
  Result r = run_program(Launch{install.dir(), script, {{"VESSARION_SEED", "6"}}, {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(r.has_shot("firing") && r.has_shot("paid") && r.has_shot("debris"));
  EXPECT_EQ(check_golden_picture("combat_raider_firing.png", r.shots / "firing.png"), "");
  EXPECT_EQ(check_golden_picture("combat_raider_paid.png", r.shots / "paid.png"), "");
  EXPECT_EQ(check_golden_picture("combat_raider_debris.png", r.shots / "debris.png"), "");
}

// The settings of the joystick methods with the joystick on (the test
// install's stick is calibrated over its whole range), so that a flight does
// not ask for the calibration first.
void calibrate_joystick(const Install& install) {
  const std::string path = (install.dir() / "GLOM.FIX").string();
  const auto bytes = ves::tools::read_file(path);
  ASSERT_TRUE(bytes);
  std::string text(bytes->begin(), bytes->end());
  for (const char* line : {"Joy cx 32767\n", "Joy cy 32767\n", "Joy rx 65535\n", "Joy ry 65535\n"})
    ASSERT_NE(text.find(line), std::string::npos) << line;
  const size_t p = text.find("Joy 0\n");
  ASSERT_NE(p, std::string::npos);
  text.replace(p, 6, "Joy 1\n");
  ASSERT_NE(text.find("control method 1\n"), std::string::npos);
  ASSERT_TRUE(ves::tools::write_file(path, ves::tools::Bytes(text.begin(), text.end())));
}

TEST(Combat, UnderTheJoystickMethodSpaceFiresWhenAJoystickIsThere) {
  Install install(true, false, true);
  calibrate_joystick(install);
  heavy_guns(install);
  raider_dead_ahead(install);
  // The same flight four times: a script with joystick events has a
  // joystick from the start.
  const struct {
    const char* name;
    bool joystick;
    std::string down, up;
    bool fires;
  } cases[] = {
      {"nothing pressed, a joystick", true, "", "", false},
      {"space, a joystick", true, "key 57 down", "key 57 up", true},
      {"left button, a joystick", true, "mouse down 0", "mouse up 0", false},
      {"space, no joystick", false, "key 57 down", "key 57 up", false},
  };
  ves::tools::Bytes still;  // the shot of the flight with nothing pressed
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = c.joystick ? at(0, "joy x 32767") : "";
    script += TO_SHIP;
    if (!c.down.empty()) script += at(6500, c.down);
    script += at(7500, "shot firing");
    if (!c.up.empty()) script += at(8000, c.up);
    Result r = run_program(Launch{install.dir(), script + at(8500, "close"), {}, {}});
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    // The bolts, their hits and the gun heat show only when the guns fired.
    const ves::tools::Bytes shot = ves::tools::read_file((r.shots / "firing.png").string()).value_or(ves::tools::Bytes{});
    ASSERT_FALSE(shot.empty());
    if (still.empty()) {
      still = shot;
    } else if (c.fires) {
      EXPECT_NE(shot, still);
      EXPECT_EQ(check_golden_picture("combat_joystick_space.png", r.shots / "firing.png"), "");
    } else {
      EXPECT_EQ(shot, still);
    }
  }
}

}  // namespace

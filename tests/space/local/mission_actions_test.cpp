/*
 * Checks what a mission does to ships and bays, how pending mail is stored and how a latched key
 * is read. The action tests build a subject, a leader and a target near the player, run one action
 * code or release, and compare the objects, the player's bays and the recorded calls with a table
 * row. The mission number in an object's or bay's link decides which of them an action may touch,
 * so neighbours are given other numbers. Mail slots and key latches are globals, which the tests
 * clear around their use.
 */
#include <functional>

#include "engine/input/input.h"
#include "game/state/mail_slots.h"
#include "space/local/flight_events.h"
#include "space/local/mail_alerts.h"
#include "space/local/mission_actions.h"
#include "tests/space/combat/combat_fixture.h"

namespace ves::test {
namespace {

constexpr int16_t SHIP = 100;  // a craft with a bounty; its type's strategy
// The subject's mission slot. The target has 4 and other bays 2, so an action on the wrong
// mission's object shows.
constexpr int32_t MISSION = 3;

// The three ships carry different damage flags, so a row can tell whose damage an action cleared.
// The bays start empty, with content -1 and no mission link.
class MissionActionsTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    player();
    subject = ship(SHIP, 0, 0, -100);
    leader = ship(SHIP, 20, 0, -100);
    target = ship(SHIP, -20, 0, -100);
    SPACE_OBJECT& s = object(subject);
    s.m_Strat = 70;
    s.m_SavedStrat = 74;
    s.m_Nav = 225;
    s.m_Damage = DAMAGE_ENGINES_OFF;
    s.m_Misn.m_Slot = MISSION;
    object(leader).m_Damage = DAMAGE_GUNS_SILENT;
    object(target).m_Damage = DAMAGE_NO_TURNING;
    object(target).m_Misn.m_Slot = 4;
    for (int32_t b = 0; b < BAY_COUNT; ++b) {
      SPACE_BAY& bay = object(world->m_PlayerObject).m_Bays[b];
      bay.m_Content = -1;
      reset_mission_link(bay.m_Link);
    }
  }

  SPACE_BAY& bay(int32_t b) { return object(world->m_PlayerObject).m_Bays[b]; }

  // Slots taken anew by each SetUp. The checks in the tables capture this rather than the numbers,
  // so they read the slots of their own row's world.
  int32_t subject = -1, leader = -1, target = -1;
};

// One row per action code: what the action changes, with the leader and
// target linked (or not) as the row says.
TEST_F(MissionActionsTest, EachCodeActsOnItsSubject) {
  struct Case {
    int32_t code;
    bool links;
    std::function<void()> check;
  };
  const int16_t type_strategy = object_type_table[SHIP].m_Strategy;
  const Case cases[] = {
      {2, true,
       [this] {
         // Bays 0 and 1 belong to mission 2 and only bay 2 to the subject's mission 3, so bay 2
         // has to launch. Either the recorded call or the emptied bay proves it.
         EXPECT_TRUE(called("launch_from_bay " + std::to_string(world->m_PlayerObject) + " 2") ||
                     bay(2).m_Content == -1);
         EXPECT_EQ(bay(1).m_Content, 30);
       }},
      {3, true, [this] { EXPECT_EQ(object(subject).m_Strat, 70); }},
      {4, true, [this] { EXPECT_EQ(object(subject).m_Damage, DAMAGE_ENGINES_OFF); }},
      {5, true, [this] { EXPECT_NE(object(subject).m_Type, SHIP); }},
      {6, true,
       [this] {
         // The ship is sent off: strategy 12 replaces 70, which is saved, and the ship becomes
         // local with a wait of 50.
         const SPACE_OBJECT& s = object(subject);
         EXPECT_EQ(s.m_Strat, 12);
         EXPECT_EQ(s.m_SavedStrat, 70);
         EXPECT_EQ(s.m_DestNav, 0);
         EXPECT_EQ(s.m_Duration, DUR_LOCAL);
         EXPECT_EQ(s.m_Wait, 50);
       }},
      {7, true, [this] { EXPECT_EQ(object(subject).m_Strat, 74); }},
      {8, true,
       [this] {
         // Every bay is emptied and unlinked, whichever mission it belonged to.
         for (int32_t b = 0; b < BAY_COUNT; ++b) {
           EXPECT_EQ(bay(b).m_Content, -1);
           EXPECT_EQ(bay(b).m_Link.m_Slot, -1);
         }
       }},
      {9, true, [this] { EXPECT_EQ(object(subject).m_Damage, 0); }},
      {10, true, [this, type_strategy] { EXPECT_EQ(object(subject).m_Strat, type_strategy); }},
      {11, true, [this] { EXPECT_EQ(object(subject).m_Clan, 0); }},
      {12, true,
       [this] {
         // Only the leader's damage goes; the subject keeps its own. Without a leader, the next
         // row shows that nothing changes.
         EXPECT_EQ(object(leader).m_Damage, 0);
         EXPECT_EQ(object(subject).m_Damage, DAMAGE_ENGINES_OFF);
       }},
      {12, false, [this] { EXPECT_EQ(object(leader).m_Damage, DAMAGE_GUNS_SILENT); }},
      {13, true, [this] { EXPECT_EQ(object(target).m_Damage, 0); }},
      {13, false, [this] { EXPECT_EQ(object(target).m_Damage, DAMAGE_NO_TURNING); }},
      {14, true,
       [this] {
         EXPECT_NE(object(leader).m_Type, SHIP);
         EXPECT_EQ(object(subject).m_Type, SHIP);
       }},
      {14, false, [this] { EXPECT_EQ(object(leader).m_Type, SHIP); }},
      {15, true,
       [this] {
         // The event carries the target's mission, 4, and not the subject's 3.
         EXPECT_NE(object(target).m_Type, SHIP);
         EXPECT_TRUE(called("mission_object_event 4 1 " + std::to_string(target)));
       }},
      {15, false,
       [this] {
         EXPECT_EQ(object(target).m_Type, SHIP);
         EXPECT_EQ(calls_starting("mission_object_event"), 0);
       }},
      {16, true, [this] { EXPECT_EQ(object(subject).m_Type, 0); }},
      {1, true, [this] { EXPECT_EQ(object(subject).m_Strat, 70); }},
      {17, true, [this] { EXPECT_EQ(object(subject).m_Clan, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + (c.links ? " linked" : " unlinked"));
    // Actions destroy ships and empty bays, so each row starts from a fresh world. The links are
    // set after SetUp because it hands out new slots.
    TearDown();
    SetUp();
    object(subject).m_Leader = int16_t(c.links ? leader : -1);
    object(subject).m_Target = int16_t(c.links ? target : -1);
    bay(0) = {};
    bay(0).m_Content = 20;
    bay(0).m_Link.m_Slot = 2;
    bay(1).m_Content = 30;
    bay(1).m_Link.m_Slot = 2;
    bay(2).m_Content = 40;
    bay(2).m_Link.m_Slot = MISSION;
    apply_mission_action(world.get(), c.code, subject);
    c.check();
  }
}

// Code 2 launches nothing when no bay holds a ship of the subject's mission.
TEST_F(MissionActionsTest, BayLaunchNeedsABayOfTheSameMission) {
  bay(0).m_Content = 20;
  bay(0).m_Link.m_Slot = 2;
  apply_mission_action(world.get(), 2, subject);
  // Bay 0 is filled but linked to mission 2, and the other bays are empty and unlinked, so none
  // matches the subject's mission 3.
  EXPECT_EQ(calls_starting("launch_from_bay"), 0);
  EXPECT_EQ(bay(0).m_Content, 20);
}

// A subject of -1 or a free slot is never indexed: every code does nothing.
TEST_F(MissionActionsTest, MissingSubjectDoesNothing) {
  // Frees the target's slot, giving a subject that is a valid index but holds no object. The calls
  // are cleared afterwards so that only those made by the actions count.
  remove_space_object(world.get(), target);
  clear_placeholder_calls();
  for (int32_t code = 0; code <= 17; ++code) {
    apply_mission_action(world.get(), code, -1);
    apply_mission_action(world.get(), code, target);
  }
  EXPECT_EQ(object(target).m_Type, 0);
  EXPECT_EQ(object(subject).m_Strat, 70);
  EXPECT_EQ(placeholder_calls().size(), 0u);
}

// Kind 0 keeps the strategy and kind 1 gives back the type's own, with the low bit set if the ship
// is parked. Kind 2 sends the ship off with strategy 12, saving 70 and waiting 1, but type 134
// stays as it was. Whatever the kind, the ship becomes local and loses its mission link.
TEST_F(MissionActionsTest, ReleaseLetsTheMissionsShipsGo) {
  struct Case {
    int32_t kind;
    int16_t type;
    uint8_t loc;
    int16_t strat;
  };
  const int16_t s = object_type_table[SHIP].m_Strategy;
  const Case cases[] = {
      {0, SHIP, 1, 70},
      {1, SHIP, 1, s},
      {1, SHIP, 0, int16_t(s | 1)},
      {2, SHIP, 1, 12},
      {2, 134, 1, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " type " + std::to_string(c.type));
    // One world serves all rows, so everything a release changes and the test checks is set again
    // here.
    SPACE_OBJECT& o = object(subject);
    o.m_Type = c.type;
    o.m_Loc = c.loc;
    o.m_Strat = 70;
    o.m_Duration = DUR_MISSION;
    o.m_Misn.m_Slot = MISSION;
    o.m_Role = ROLE_ESCORT;
    object(leader).m_Misn.m_Slot = 2;
    object(leader).m_Duration = DUR_MISSION;
    bay(3).m_Link.m_Slot = MISSION;
    bay(4).m_Link.m_Slot = 2;
    release_mission_ships(world.get(), MISSION, c.kind);
    EXPECT_EQ(o.m_Duration, DUR_LOCAL);
    EXPECT_EQ(o.m_Misn.m_Slot, -1);
    EXPECT_EQ(o.m_Role, 5);
    EXPECT_EQ(o.m_Damage, 16);
    EXPECT_EQ(o.m_Strat, c.strat);
    if (c.strat == 12) {
      EXPECT_EQ(o.m_SavedStrat, 70);
      EXPECT_EQ(o.m_DestNav, 0);
      EXPECT_EQ(o.m_Wait, 1);
    }
    // Only links to the released mission are cut. Bay 4 and the leader belong to mission 2 and
    // keep theirs.
    EXPECT_EQ(bay(3).m_Link.m_Slot, -1);
    EXPECT_EQ(bay(4).m_Link.m_Slot, 2);
    EXPECT_EQ(object(leader).m_Duration, DUR_MISSION);
    EXPECT_EQ(object(leader).m_Misn.m_Slot, 2);
  }
}

// The window is the bubble's: 127 cells from the centre is active, 128 is parked, on either side.
// Cell 1127 with the centre at 1000 gives a position of 127 * 16 = 2032.
TEST_F(MissionActionsTest, SpawnedMissionShipIsActivatedInsideTheWindow) {
  struct Case {
    int32_t cell_x;
    uint8_t loc;
  };
  const Case cases[] = {{1000 + 127, 1}, {1000 + 128, 0}, {1000 - 127, 1}, {1000 - 128, 0}};
  world->m_CentreX = world->m_CentreY = world->m_CentreZ = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell_x);
    MISSION_OBJECT& r = mission_objects[7];
    // The record is wiped and filled for each row. Pilot, leader, target and bay types get their
    // values for none, because zeros could stand for real entries.
    r = MISSION_OBJECT{};
    r.m_Type = SHIP;
    r.m_Pilot = NO_PILOT;
    r.m_Clan = 2;
    r.m_Leader = r.m_Target = CODE_NONE;
    r.m_Cell[0] = c.cell_x;
    r.m_Cell[1] = r.m_Cell[2] = 1000;
    for (int16_t& b : r.m_BayType) b = -1;
    const int32_t slot = spawn_mission_object(world.get(), 7);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(object(slot).m_Loc, c.loc);
    if (c.loc) {
      EXPECT_FLOAT_EQ(object(slot).m_pPosition[0], float(c.cell_x - 1000) * 16.0f);
    }
    remove_space_object(world.get(), slot);
  }
  mission_objects[7] = MISSION_OBJECT{};
  // A wiped record spawns nothing and gives -1 instead of a slot.
  EXPECT_EQ(spawn_mission_object(world.get(), 7), -1);
}

// The mail slots are cleared before and after each test, since a countdown left above 0 would take
// a slot from the next. A voice of -1 means that no alert is sounding.
class MailTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    for (MAIL_SLOT& m : mail_slots) m = {};
    world->m_MailAlertVoice = -1;
  }
  void TearDown() override {
    for (MAIL_SLOT& m : mail_slots) m = {};
    CombatTest::TearDown();
  }
};

// A slot is pending only while its countdown is above 0, so slot 1 with -3 is taken over and slot
// 0 with 5 is left alone. The new message starts at 200.
TEST_F(MailTest, PostTakesTheFirstFreeSlotAndLightsTheLamp) {
  mail_slots[0].m_Countdown = 5;
  mail_slots[1].m_Countdown = -3;  // 0 or less is free
  post_mail(world.get(), 12, 34, 2, 1);
  const MAIL_SLOT& m = mail_slots[1];
  EXPECT_EQ(m.m_Countdown, 200);
  EXPECT_EQ(m.m_Script, 12);
  EXPECT_EQ(m.m_Text, 34);
  EXPECT_EQ(m.m_MissionSlot, 2);
  EXPECT_EQ(m.m_Answer, 1);
  EXPECT_EQ(mail_slots[0].m_Countdown, 5);
  EXPECT_EQ(world->m_Slides[SLIDE_MAIL_ALERT].m_Active, 1);
}

// With all ten slots pending, an eleventh message is dropped.
TEST_F(MailTest, EleventhPostIsDropped) {
  // Each message carries its own slot number as script, so an overwritten or shifted slot would
  // show in the check below.
  for (int16_t k = 0; k < MAIL_SLOT_COUNT; ++k) post_mail(world.get(), k, k, 0, 0);
  post_mail(world.get(), 99, 99, 4, 1);
  for (int16_t k = 0; k < MAIL_SLOT_COUNT; ++k) {
    EXPECT_EQ(mail_slots[k].m_Countdown, 200);
    EXPECT_EQ(mail_slots[k].m_Script, k);
  }
}

TEST_F(MailTest, MailOpensAfter200FramesAndTheLastStopsTheAlert) {
  GTEST_SKIP() << "the message screen needs a frame buffer and input devices this fixture lacks";
  std::vector<std::string> opened;
  set_placeholder_observer([&](const std::string& c) {
    if (c.rfind("mail_screen", 0) == 0) opened.push_back(c);
  });
  post_mail(world.get(), 1, 2, 3, 0);
  world->m_MailAlertVoice = 5;  // the alert as though it sounded
  for (int frame = 0; frame < 100; ++frame) tick_mail(world.get());
  post_mail(world.get(), 4, 5, 0, 0);
  for (int frame = 0; frame < 99; ++frame) tick_mail(world.get());
  EXPECT_TRUE(opened.empty());
  tick_mail(world.get());
  EXPECT_EQ(opened, std::vector<std::string>{"mail_screen 0"});
  EXPECT_EQ(world->m_MailAlertVoice, 5) << "one more is pending";
  EXPECT_EQ(world->m_Slides[SLIDE_MAIL_ALERT].m_Active, 1);
  for (int frame = 0; frame < 100; ++frame) tick_mail(world.get());
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(world->m_MailAlertVoice, -1);
  EXPECT_EQ(world->m_Slides[SLIDE_MAIL_ALERT].m_Active, 0);
  set_placeholder_observer({});
}

// The lowest latched code comes first, whatever the order of pressing: 17 is latched last here but
// returned before 30. The returned key's latch is cleared, which lets the second call move on to
// 30. The shift keys, 42 and 54, are passed over and stay latched.
TEST(KeyWait, ReturnsTheFirstLatchedKeyOtherThanShift) {
  clear_keys();
  key_state.m_Pressed[42] = 1;
  key_state.m_Pressed[54] = 1;
  key_state.m_Pressed[83] = 1;
  key_state.m_Pressed[30] = 1;
  key_state.m_Pressed[17] = 1;
  EXPECT_EQ(wait_key_press(), 17);
  EXPECT_EQ(key_state.m_Pressed[17], 0);
  EXPECT_EQ(wait_key_press(), 30);
  EXPECT_EQ(key_state.m_Pressed[42], 1);
  EXPECT_EQ(key_state.m_Pressed[54], 1);
  // The shift keys and 83 are still latched, so they are cleared before another test reads the
  // keys.
  clear_keys();
}

}  // namespace
}  // namespace ves::test

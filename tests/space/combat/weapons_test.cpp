// Gun bolts, missile launches, countermeasures, ship classes, light slots
// and the credit line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/flow/texts/game_texts.h"
#include "game/state/game_state.h"
#include "tests/space/combat/combat_fixture.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

using ves::test::CombatTest;

// Fires guns, launches missiles and releases countermeasures from ships placed by hand, then reads
// the slots they fill. Bolts live in a fixed array shared by the player and the other ships, while
// missiles and countermeasures become space objects that name their launcher as leader. Launches
// also touch shared state, such as slides, the warning lamp and recorded sounds, so checks that
// something is absent come before the step that causes it. The fixture's clock stands still unless
// a test moves it. Ship classes, light slots and credit messages are checked in the same way.
constexpr KIT_VECTOR3 NOSE{0.0f, 0.0f, 0.0f};

TEST_F(CombatTest, ThePlayersBoltsAndTheOthersKeepToTheirOwnSlots) {
  const int32_t p = player();
  const int32_t raider = ship(90, 0, 0, -50, 4);
  // One shot more than the player's 66 slots hold; the extra one must not spill into the slots
  // behind them.
  for (int k = 0; k < PLAYER_PROJECTILES + 1; ++k) fire_gun(world.get(), p, 58, NOSE);
  EXPECT_EQ(live_bolts(), PLAYER_PROJECTILES) << "the 67th shot is dropped";
  fire_gun(world.get(), raider, 58, NOSE);
  EXPECT_EQ(world->m_Projectiles[PLAYER_PROJECTILES].m_Owner, raider);
  // More shots than the others' part can take, so the surplus has to be dropped and the player's
  // bolts left alone.
  for (int k = 0; k < PROJECTILE_COUNT; ++k) fire_gun(world.get(), raider, 58, NOSE);
  EXPECT_EQ(live_bolts(), PROJECTILE_COUNT);
  for (int32_t b = 0; b < PROJECTILE_COUNT; ++b)
    EXPECT_EQ(world->m_Projectiles[b].m_Owner, b < PLAYER_PROJECTILES ? p : raider) << b;
  // A freed player slot is taken by the player's next shot only.
  world->m_Projectiles[10].m_Type = 0;
  // The raider shoots first, while slot 10 is the only free one. Were the player to shoot first,
  // the slot would be full and the raider's shot would prove nothing.
  fire_gun(world.get(), raider, 58, NOSE);
  EXPECT_EQ(world->m_Projectiles[10].m_Type, 0);
  fire_gun(world.get(), p, 58, NOSE);
  EXPECT_EQ(world->m_Projectiles[10].m_Type, 58);
}

TEST_F(CombatTest, ABoltOfType59Travels160UnitsPlusOneRadius) {
  const int32_t p = player(0, 0, 20);
  fire_gun(world.get(), p, 59, NOSE);
  const PROJECTILE& b = world->m_Projectiles[0];
  // The half diagonal of the fixture's bolt box, about 0.52. The bolt starts that far ahead of the
  // mount, at z 19.48.
  const float radius = std::sqrt(0.1f * 0.1f + 0.1f * 0.1f + 0.5f * 0.5f);
  EXPECT_NEAR(b.m_pPosition[2], 20.0f - radius, 1e-4);
  EXPECT_EQ(b.m_Frames, 20);
  EXPECT_EQ(b.m_pActor->m_Kind, KIT_ACTOR_MODEL);
  // 160 units in 20 frames is 8 a frame. The bolt is still live after 19 moves and frees its slot
  // in the 20th; the slot stays in the array, so its last position can still be read.
  for (int f = 0; f < 19; ++f) move_projectiles(world.get());
  EXPECT_EQ(b.m_Type, 59);
  move_projectiles(world.get());
  EXPECT_EQ(b.m_Type, 0) << "life 20";
  EXPECT_EQ(b.m_pActor->m_Kind, KIT_ACTOR_NONE);
  // Freed in its last frame, it still moved that frame.
  EXPECT_NEAR(b.m_pPosition[2], 20.0f - radius - 160.0f, 1e-3);
  EXPECT_TRUE(sounded(20, 30));
}

TEST_F(CombatTest, ABoltLeavesTheMountTurnedAsItsShip) {
  const int32_t p = player(5, 0, 0);
  KIT_MATRIX34& m = object(p).m_pActor->m_Matrix;
  kit_matrix34_pre_rotate_y(&m, 16384);  // a quarter turn: it looks along -X
  // This mount lies off the axis in x and z, so a missing or reversed turn would change the bolt's
  // place as well as its course.
  const KIT_VECTOR3 gun = ship_mount_points(0).m_Points[GUN_POINTS + 2];
  fire_gun(world.get(), p, 60, gun);
  const PROJECTILE& b = world->m_Projectiles[0];
  // Just the 3 x 3 turning part is compared; the positions differ by the mount and the radius.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(b.m_pActor->m_Matrix.m[r][c], m.m[r][c]);
  // Type 60 flies 9 units a frame; the ship's forward, -Z before the turn, is now -X.
  EXPECT_NEAR(b.m_Velocity[0], -9.0f, 1e-5);
  EXPECT_NEAR(b.m_Velocity[2], 0.0f, 1e-5);
  // The mount (2.37, 0, -0.99) turned: x -0.99, z -2.37, then a radius on.
  const float radius = std::sqrt(0.1f * 0.1f + 0.1f * 0.1f + 0.5f * 0.5f);
  EXPECT_NEAR(b.m_pPosition[0], 5.0f - 0.99f - radius, 1e-3);
  EXPECT_NEAR(b.m_pPosition[2], -2.37f, 1e-3);
}

TEST_F(CombatTest, ATypeOutsideTheBoltsFiresNothing) {
  // A saved game's gun kinds are not checked: kind 9 and up would read past
  // the nine rows of parameters.
  const int32_t p = player();
  // 56 and 66 lie directly outside the valid range of 57 to 65; 200 and -1 are far beyond either
  // end.
  for (int16_t type : {int16_t(56), int16_t(66), int16_t(200), int16_t(-1)}) fire_gun(world.get(), p, type, NOSE);
  EXPECT_EQ(live_bolts(), 0);
  // The heat lookup keeps to the same range and gives 0 outside it.
  EXPECT_EQ(bolt_heat(66), 0);
  EXPECT_EQ(bolt_heat(57), 72);
  EXPECT_EQ(bolt_heat(63), 200);
}

TEST_F(CombatTest, ShipClassesFollowTheListAndAnUnlistedTypeIsClassZero) {
  // The class is a place in a list and cannot be computed from the type: 94 is class 22 but 97 is
  // 23, and 130 comes before 121. Class 0 is both type 19's own class and the answer for types not
  // listed.
  const struct {
    int16_t type;
    int32_t ship_class;
  } cases[] = {{19, 0}, {20, 1}, {36, 17}, {90, 18}, {94, 22}, {95, 0}, {97, 23}, {115, 35}, {130, 36},
               {121, 37}, {116, 0}, {60, 0}, {0, 0}, {135, 0}};
  for (const auto& c : cases) EXPECT_EQ(ship_class_of(world.get(), c.type), c.ship_class) << c.type;
  // Class 0's points as the fighter has them.
  const MOUNT_POINTS& zero = ship_mount_points(0);
  const KIT_VECTOR3 want[] = {{0, -0.5f, 0.25f}, {0.75f, -0.25f, -1.74f}, {-0.75f, -0.25f, -1.74f},
                              {2.37f, 0, -0.99f}, {-2.37f, 0, -0.99f}};
  const int32_t points[] = {MISSILE_POINTS, GUN_POINTS, GUN_POINTS + 1, GUN_POINTS + 2, GUN_POINTS + 3};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(zero.m_Points[points[k]].x, want[k].x) << k;
    EXPECT_EQ(zero.m_Points[points[k]].y, want[k].y) << k;
    EXPECT_EQ(zero.m_Points[points[k]].z, want[k].z) << k;
  }
  // An unlisted type shoots from class 0's guns.
  const int32_t trader = ship(116, 0, 0, 0, 3);
  fire_gun(world.get(), trader, 57, ship_mount_points(ship_class_of(world.get(), 116)).m_Points[GUN_POINTS]);
  // The trader is not the player, so its bolt takes the first slot behind the player's. An
  // unturned ship shoots along z, which leaves x at the mount's 0.75.
  EXPECT_NEAR(world->m_Projectiles[PLAYER_PROJECTILES].m_pPosition[0], 0.75f, 1e-5);
}

TEST_F(CombatTest, ACountermeasureStartsStillAndDriftsAwayBelowTheShip) {
  const int32_t p = player(1, 2, 3);
  object(p).m_Speed = 0.8f;
  // The roll tells the ship's down from the world's: the mount's -0.5 in y becomes +0.5 in x, so
  // the object starts at 1 + 0.5 = 1.5 and its y stays 2.
  kit_matrix34_pre_rotate_z(&object(p).m_pActor->m_Matrix, 16384);  // rolled: its down is +X
  const int32_t c = release_countermeasure(world.get(), p, 52, {0.0f, -0.5f, 0.0f});
  ASSERT_GE(c, 0);
  const SPACE_OBJECT& o = object(c);
  EXPECT_EQ(o.m_Type, 52);
  EXPECT_EQ(o.m_Leader, p);
  EXPECT_EQ(o.m_Clan, 0);
  // The ship's 0.8 is not passed on. The motion comes from the drift of 0.7, whose target is 0.
  EXPECT_EQ(o.m_Speed, 0.0f);
  EXPECT_EQ(o.m_Bump, 0);
  EXPECT_NEAR(o.m_Drift[0], 0.7f, 1e-6);
  EXPECT_NEAR(o.m_Drift[1], 0.0f, 1e-6);
  EXPECT_EQ(o.m_DriftTarget[0], 0.0f);
  EXPECT_NEAR(at(c)[0], 1.5f, 1e-6);
  EXPECT_NEAR(at(c)[1], 2.0f, 1e-6);
  EXPECT_TRUE(sounded(15, 128));
}

TEST_F(CombatTest, AnAIMissileTakesItsLaunchersSpeedAndTarget) {
  const int32_t p = player();
  const int32_t raider = ship(90, 0, 10, -40, 4);
  object(raider).m_Target = int16_t(p);
  object(raider).m_Speed = 0.9f;
  const int32_t m = launch_guided_missile(world.get(), raider, 44, {0.0f, -0.5f, 0.25f});
  ASSERT_GE(m, 0);
  const SPACE_OBJECT& o = object(m);
  EXPECT_EQ(o.m_Type, 44);
  EXPECT_EQ(o.m_Target, p);
  EXPECT_EQ(o.m_Leader, raider);
  EXPECT_EQ(o.m_Clan, 4);
  EXPECT_EQ(o.m_Speed, 0.9f);
  EXPECT_EQ(o.m_WantedSpeed, 0.9f);
  EXPECT_NEAR(o.m_Drift[1], -0.1f, 1e-6);
  // Unlike a countermeasure's, the missile's drift has itself as target. It points down, and the
  // start is the raider's height less the mount, 10 - 0.5 = 9.5.
  EXPECT_EQ(o.m_DriftTarget[1], o.m_Drift[1]);
  EXPECT_NEAR(at(m)[1], 9.5f, 1e-6);
  EXPECT_EQ(world->m_Slides[2].m_Active, 0) << "only the player's launch slides the panel";
  // Checked before the player's launch below, which records this very sound.
  EXPECT_FALSE(sounded(15, 128));
  EXPECT_EQ(world->m_Slides[SLIDE_MISSILE_LAMP].m_Active, 0) << "gamevar 25 is 0: no warning";
  // The player's own launch: the missile panel and the launch sound.
  object(p).m_Target = int16_t(raider);
  ASSERT_GE(launch_guided_missile(world.get(), p, 43, {0, 0, 0}), 0);
  EXPECT_EQ(world->m_Slides[2].m_Active, 1);
  EXPECT_TRUE(sounded(15, 128));
}

TEST_F(CombatTest, TheWarningOfAMissileAtThePlayerFollowsGamevar25) {
  const int32_t p = player();
  const int32_t raider = ship(90, 0, 10, -40, 4);
  object(raider).m_Target = int16_t(p);
  gamevars[GAMEVAR_MISSILE_WARNING] = 1;
  int32_t evading = 0;
  // The evasion is drawn at random, so the test takes bounds: 6 to 34 of 40 pass. At even odds a
  // run falls outside them about once or twice in a million.
  constexpr int LAUNCHES = 40;
  for (int k = 0; k < LAUNCHES; ++k) {
    const int32_t m = launch_guided_missile(world.get(), raider, 43, {0, 0, 0});
    ASSERT_GE(m, 0);
    evading += object(m).m_Strat == STRAT_MISSILE_EVASION;
  }
  // A global, so it goes back to 0 before the checks.
  gamevars[GAMEVAR_MISSILE_WARNING] = 0;
  EXPECT_GT(evading, 5) << "one in two calls the evasion";
  EXPECT_LT(evading, LAUNCHES - 5);
  EXPECT_EQ(world->m_Slides[SLIDE_MISSILE_LAMP].m_Active, 1);
  // The clock stood at 1000 for every launch, so the end is 1000 + 500. The comparison is strict:
  // the lamp still burns at 1500 and goes out at 1501.
  EXPECT_EQ(world->m_MissileWarningEnd, 1500);
  EXPECT_TRUE(sounded(3, 127));
  // The lamp goes out once its 500 ticks have passed.
  timer_ticks = 1500;
  clear_missile_warning(world.get());
  EXPECT_EQ(world->m_Slides[SLIDE_MISSILE_LAMP].m_Active, 1);
  timer_ticks = 1501;
  clear_missile_warning(world.get());
  EXPECT_EQ(world->m_Slides[SLIDE_MISSILE_LAMP].m_Active, 0);
}

TEST_F(CombatTest, AFailedLaunchStillWarns) {
  const int32_t p = player();
  const int32_t raider = ship(90, 0, 10, -40, 4);
  object(raider).m_Target = int16_t(p);
  while (find_free_object_slot(world.get()) >= 0) ship(68, 0, 0, 100);
  gamevars[GAMEVAR_MISSILE_WARNING] = 1;
  // The slots were filled after both ships existed, so creating the missile is the step that
  // fails. The lamp and the sound do not depend on it.
  EXPECT_EQ(launch_guided_missile(world.get(), raider, 43, {0, 0, 0}), -1);
  gamevars[GAMEVAR_MISSILE_WARNING] = 0;
  EXPECT_EQ(world->m_Slides[SLIDE_MISSILE_LAMP].m_Active, 1);
  EXPECT_TRUE(sounded(3, 127));
}

TEST_F(CombatTest, EightLightSlotsAreTakenAndFreedWithTheirFlashes) {
  std::vector<int32_t> flashes;
  for (int k = 0; k < LIGHT_SLOT_COUNT; ++k) {
    flashes.push_back(ship(90, float(k) * 10, 0, 0));
    // The search gives the lowest free slot, and asking does not take it; the flash made next
    // does.
    EXPECT_EQ(find_free_light_slot(world.get()), k);
    become_hit_flash(world.get(), flashes.back());
    EXPECT_EQ(world->m_Lights[k].m_Object, flashes.back());
    EXPECT_EQ(world->m_Lights[k].m_pActor->m_pParent, object(flashes.back()).m_pActor) << "it follows the flash";
  }
  EXPECT_EQ(find_free_light_slot(world.get()), -1);
  // With no slot free the light is refused with -1.
  EXPECT_EQ(attach_light(world.get(), ship(90, 0, 50, 0)), -1);
  // The flash plays the hit row: 13 frames from shape 421.
  const SPACE_OBJECT& f = object(flashes[3]);
  EXPECT_EQ(f.m_Type, TYPE_FLASH);
  // 13 frames at 2 each give the life of 26, and 421 + 13 = 434 is the stored index.
  EXPECT_EQ(f.m_Life, 26);
  EXPECT_EQ(f.m_Overlay, 421);
  EXPECT_EQ(f.m_StoredIndex, 434);
  // Removing the flash must also detach its light, or the slot would stay taken and the light
  // would keep a parent that is gone.
  remove_space_object(world.get(), flashes[3]);
  EXPECT_EQ(find_free_light_slot(world.get()), 3);
  EXPECT_EQ(world->m_Lights[3].m_pActor->m_pParent, nullptr);
}

TEST_F(CombatTest, CreditsAreBookedWithAMessageLineOf75Frames) {
  // 627 entries, because the highest text used is number 626.
  std::vector<std::string> texts(627);
  texts[41] = "credits";
  texts[46] = "Received";
  texts[626] = "Paid";
  ves::tools::Bytes table = ves::tools::write_text_table(texts);
  game_texts = reinterpret_cast<OFFSET_TEXT_TABLE*>(table.data());
  player_state.m_Credits = 100;
  // The rows build on each other from 100 credits: 1600, then 1400, then 1235967, so their order
  // matters. The sign picks the word, and the amount is printed without it, with a comma before
  // each group of three digits.
  const struct {
    int32_t amount, credits;
    const char* line;
  } cases[] = {{1500, 1600, "Received 1,500 credits"}, {-200, 1400, "Paid 200 credits"},
               {1234567, 1235967, "Received 1,234,567 credits"}};
  for (const auto& c : cases) {
    // Cleared first, so that the 75 can only come from this call.
    world->m_MessageFrames = 0;
    change_credits(world.get(), c.amount);
    EXPECT_EQ(player_state.m_Credits, c.credits) << c.amount;
    EXPECT_STREQ(world->m_MessageText, c.line);
    EXPECT_EQ(world->m_MessageFrames, 75);
  }
  world->m_MessageFrames = 0;
  change_credits(world.get(), 0);
  EXPECT_EQ(world->m_MessageFrames, 0) << "nothing booked, nothing said";
  // The table is local to this test, so the global pointer must be cleared before it goes out of
  // scope.
  game_texts = nullptr;
}

}  // namespace

// detect_collisions: bolts against ships with their complaints and kills,
// missiles against their targets, and ship pairs with their bumps, mines
// and gates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/texts/game_texts.h"
#include "game/state/game_state.h"
#include "space/effects/effect_records.h"
#include "space/effects/effects.h"
#include "space/geo/geography.h"
#include "tests/space/combat/combat_fixture.h"

namespace {

using ves::test::CombatTest;

// The fixture's boxes have a radius of sqrt(2.4² + 0.6² + 3²).
const float RADIUS = std::sqrt(2.4f * 2.4f + 0.6f * 0.6f + 3.0f * 3.0f);

// Helpers for staging contacts. The tests place objects by hand and run detect_collisions once per
// step, mostly without moving anything, so the starting positions alone decide what meets.
class CollisionTest : public CombatTest {
 protected:
  // A bolt of the shooter's just ahead of the target's front, flying into
  // it.
  int32_t shoot(int32_t shooter, int32_t target, int16_t type = 58) {
    // The player's bolts use the slots below PLAYER_PROJECTILES and all other ships' bolts the
    // slots from there on. Each call reuses the same slot, so a test has at most one bolt of each
    // sort in flight.
    const int32_t b = shooter == world->m_PlayerObject ? 0 : PLAYER_PROJECTILES;
    PROJECTILE& p = world->m_Projectiles[b];
    p.m_Type = type;
    p.m_Owner = int16_t(shooter);
    p.m_Frames = 10;
    const float* t = at(target);
    // The box reaches 3 along Z, so the bolt starts half a unit outside it and flies 8 a frame
    // towards +Z. It meets the front, which is why the tests read shield 0 afterwards.
    p.m_pPosition[0] = t[0], p.m_pPosition[1] = t[1], p.m_pPosition[2] = t[2] - 3.5f;
    p.m_Velocity[0] = p.m_Velocity[1] = 0, p.m_Velocity[2] = 8;
    return b;
  }
  // Contacts between ships need the bump flag on both; bolts and missiles do without it.
  void bumpable(std::initializer_list<int32_t> slots) {
    for (int32_t s : slots) object(s).m_Bump = 1;
  }
};

// Runs the real sequence of firing, moving and detecting, where the other bolt tests place the
// bolt by hand.
TEST_F(CollisionTest, APlayersBoltFliesOutOfItsOwnShipAndHitsTheShipAhead) {
  // This test reads effect_slots, so it sets the effects up itself and frees them again before it
  // ends.
  init_effects(world.get());
  const int32_t p = player();
  const int32_t raider = ship(90, 0, 0, -20, 4);
  fire_gun(world.get(), p, 58, ship_mount_points(0).m_Points[GUN_POINTS]);
  int frames = 0;
  // A bolt that hits has its type set to 0, which ends the loop. The limit of 10 keeps a bolt that
  // misses from looping for ever.
  while (world->m_Projectiles[0].m_Type != 0 && frames < 10) {
    move_projectiles(world.get());
    detect_collisions(world.get());
    ++frames;
  }
  EXPECT_EQ(frames, 2) << "inside its own ship's box on its first frame, never a hit on it";
  EXPECT_EQ(object(p).m_Shields[0], 900);
  EXPECT_EQ(object(raider).m_Shields[2], 470) << "in by the rear";
  EXPECT_EQ(object(raider).m_Aggressor, p);
  EXPECT_EQ(object(raider).m_Anger, 30);
  int32_t hits = 0;
  // The slots are counted rather than just searched, so a hit that raised its effect twice would
  // fail too.
  for (const EFFECT_SLOT& e : effect_slots)
    hits += e.m_fActive && e.m_Object == raider && e.m_Kind == EFFECT_HIT && e.m_pGroup == nullptr;
  EXPECT_EQ(hits, 1) << "the hit's effect on the raider";
  free_effects(world.get());
  EXPECT_TRUE(sounded(19, 30));
}

// The ships stand 30 apart along X, so each bolt can reach only the ship it is meant for. The
// pilots' lines are read from the call log as slot, line and a last number.
TEST_F(CollisionTest, ABoltHitsFriendsAndTheirComplaintsWaitTheirCooldowns) {
  const int32_t p = player();
  const int32_t w = ship(20, 30, 0, 0, 0);
  const int32_t patrol = ship(112, 60, 0, 0, 3);
  const int32_t hold = ship(37, 90, 0, 0, 0);
  const int32_t raider = ship(90, 120, 0, 0, 4);
  world->m_WingmanObject = w;
  world->m_HoldObject = hold;
  const std::string W = std::to_string(w), P = std::to_string(patrol), H = std::to_string(hold);
  // Two bolts of 30 each: the damage lands twice, but the second complaint is held back by the
  // cooldown the first one started. Nothing here counts the cooldown down, so it still reads 50.
  for (int k = 0; k < 2; ++k) {
    shoot(p, w);
    detect_collisions(world.get());
  }
  EXPECT_EQ(object(w).m_Shields[0], 900 - 60) << "both bolts hit";
  EXPECT_EQ(calls_starting("say_pilot_line " + W + " 9 5"), 1) << "once within the cooldown";
  EXPECT_EQ(world->m_Cooldown[1], 50);
  world->m_ClanRelations[3][0] = 15;
  shoot(p, patrol);
  detect_collisions(world.get());
  EXPECT_TRUE(called("say_pilot_line " + P + " 11 5")) << "a patrol at war with the player warns";
  EXPECT_EQ(world->m_Cooldown[2], 250);
  world->m_Cooldown[1] = 0;
  shoot(p, hold);
  detect_collisions(world.get());
  EXPECT_TRUE(called("say_pilot_line " + H + " 9 5"));
  // Hits by others: the hold speaks up at the 26th.
  for (int k = 0; k < 26; ++k) {
    // The front shield is filled up before each hit, since 26 hits of 30 take 780 and would
    // otherwise wear the ship down before it speaks.
    object(hold).m_Shields[0] = 400;
    shoot(raider, hold);
    detect_collisions(world.get());
    EXPECT_EQ(calls_starting("say_pilot_line " + H + " 10 5"), k == 25 ? 1 : 0) << k;
  }
  // The counter starts again from zero once the line is spoken.
  EXPECT_EQ(world->m_HoldComplaints, 0);
}

// Whether a kill is spoken is drawn at random, so the test counts over 40 trials. Three in four
// gives about 30, and the bounds of more than 20 and fewer than 40 leave room for chance while
// ruling out both always and seldom.
TEST_F(CollisionTest, KillsAreCountedOrSpokenByWhoShot) {
  // Speech needs both settings switched on; without them no cheer could be counted.
  game_settings.m_GlobalSound = game_settings.m_CompSpeech = 1;
  const int32_t p = player();
  const int32_t w = ship(20, 30, 0, 0, 0);
  world->m_WingmanObject = w;
  const std::string W = std::to_string(w);
  int32_t cheers = 0, spoken = 0;
  constexpr int TRIALS = 40;
  for (int k = 0; k < TRIALS; ++k) {
    const int32_t victim = ship(90, 0, 40, 0, 4);
    // With no front shield and one point of armour left, a single bolt from the front is enough to
    // destroy the ship.
    object(victim).m_Shields[0] = 0;
    object(victim).m_Armour[0] = 1;
    shoot(p, victim);
    // The log is cleared for each shot, so the counts below belong to this kill alone.
    ves::clear_placeholder_calls();
    detect_collisions(world.get());
    cheers += calls_starting("play_speech VOXL") == 1;
    // The slot is emptied whatever the kill left in it, so that no remains pile up over the
    // trials.
    remove_space_object(world.get(), victim);

    const int32_t other = ship(90, 0, 80, 0, 4);
    object(other).m_Shields[0] = 0;
    object(other).m_Armour[0] = 1;
    const int32_t shooter = ship(91, 0, 120, 0, 4);
    shoot(shooter, other);
    ves::clear_placeholder_calls();
    detect_collisions(world.get());
    spoken += called("say_pilot_line " + std::to_string(shooter) + " 1 1");
    // Speech that is already running is cut off only when the kill line is spoken: both counts are
    // 1 or both are 0.
    EXPECT_EQ(calls_starting("stop_speech"), calls_starting("say_pilot_line " + std::to_string(shooter) + " 1 1"));
    remove_space_object(world.get(), other);
    remove_space_object(world.get(), shooter);
  }
  EXPECT_GT(cheers, TRIALS / 2) << "three in four";
  EXPECT_LT(cheers, TRIALS);
  EXPECT_GT(spoken, TRIALS / 2);
  EXPECT_LT(spoken, TRIALS);
  // The wingman's kill is always spoken.
  const int32_t victim = ship(90, 0, 40, 0, 4);
  // One trial is enough, as the wingman's line does not depend on chance.
  object(victim).m_Shields[0] = 0;
  object(victim).m_Armour[0] = 1;
  shoot(w, victim);
  detect_collisions(world.get());
  EXPECT_TRUE(called("say_pilot_line " + W + " 1 1"));
}

// Each missile starts half a unit in front of its target's box and strikes on the first detection.
// The cases tell apart a missile that disables, one that strips the shields and one that does
// plain damage.
TEST_F(CollisionTest, MissilesStrikeTheirTargetsByType) {
  const int32_t p = player();
  const int32_t raider = ship(90, 0, 0, -100, 4);
  const struct {
    int16_t type;
    int16_t shields;
    int16_t strat;
    int16_t aggressor;
  } cases[] = {
      {47, 500, STRAT_DISABLED, -1},  // disables: the target coasts
      {48, 0, 52, -1},                // takes the shields down
      {43, 500 - 450 + 0, 52, 0},     // 450 on the front
  };
  for (const auto& c : cases) {
    const int32_t target = ship(90, 0, 0, -30, 4);
    SPACE_OBJECT& t = object(target);
    // Strategy 52 and speed 0.5 are starting values that show a change: only the disabling missile
    // replaces the strategy and stops the engine.
    t.m_Strat = 52;
    t.m_Speed = 0.5f;
    t.m_Aggressor = -1;
    // The raider is set as the missile's leader, and that is how the damage finds its way back to
    // the launcher.
    const int32_t m = ship(c.type, 0, 0, -30 - 3.5f, 4, int16_t(raider));
    object(m).m_Target = int16_t(target);
    ves::clear_placeholder_calls();
    sounds.clear();
    // Reset for each case, so an open slide must come from this hit and not from the one before.
    world->m_Slides[8] = {};
    detect_collisions(world.get());
    EXPECT_EQ(t.m_Strat, c.strat) << c.type;
    EXPECT_EQ(t.m_RollRate, -50.0f) << c.type << ": the jolt";
    EXPECT_EQ(world->m_Slides[8].m_Active, 1) << c.type << ": the target ship's slide, kept open";
    EXPECT_EQ(world->m_Slides[8].m_Value, 1) << c.type;
    if (c.type == 47) {
      EXPECT_EQ(t.m_Speed, 0.0f);
      // The nose points along -Z, so a speed of 0.5 turns into a drift of -0.5 on that axis and
      // the ship keeps moving the same way.
      EXPECT_NEAR(t.m_Drift[2], -0.5f, 1e-6) << "its speed became drift";
    }
    if (c.type == 48) {
      // The loop covers all four sides, whereas the plain missile takes its 450 from the front
      // alone and leaves 50 there.
      for (int16_t s : t.m_Shields) EXPECT_EQ(s, 0);
    } else {
      EXPECT_EQ(t.m_Shields[0], c.shields) << c.type;
    }
    if (c.type == 43) {
      // The blame goes to the ship that launched the missile, not to the missile's own slot, and
      // the anger equals the damage done.
      EXPECT_EQ(t.m_Aggressor, raider) << "the launcher";
      EXPECT_EQ(t.m_Anger, 450);
    } else {
      EXPECT_EQ(t.m_Aggressor, -1) << c.type;
    }
    // The missile's slot is not freed but turned into the flash, and light 0 is tied to that same
    // slot.
    EXPECT_EQ(object(m).m_Type, TYPE_FLASH) << c.type;
    EXPECT_EQ(object(m).m_Overlay, 421) << c.type;
    EXPECT_EQ(world->m_Lights[0].m_Object, m) << c.type;
    // The burst may use any of three sounds, so the check accepts each of them.
    EXPECT_TRUE(sounded(6, 30) || sounded(7, 30) || sounded(8, 30)) << c.type;
    remove_space_object(world.get(), m);
    remove_space_object(world.get(), target);
  }
  (void)p;
}

TEST_F(CollisionTest, AMissileAtAFixedOrParkedTargetDoesNoDamage) {
  player();
  const int32_t base = ship(12, 0, 0, -60, 1);  // a station: a fixed object
  const int32_t m = ship(45, 0, 0, -60 - 3.5f, 4);
  object(m).m_Target = int16_t(base);
  const int16_t shields = object(base).m_Shields[0];
  detect_collisions(world.get());
  EXPECT_EQ(object(base).m_Shields[0], shields);
  EXPECT_EQ(object(base).m_RollRate, 0.0f);
  EXPECT_EQ(object(m).m_Type, TYPE_FLASH) << "it still bursts";
  // A parked target's actor is no model of its own: no hit.
  const int32_t parked = create_parked_object(world.get(), 90, -1, 4, -1, 0, 0, 0);
  object(parked).m_pActor->m_pModel = object(base).m_pActor->m_pModel;
  const int32_t m2 = ship(45, 0, 0, 0.5f, 4);
  object(m2).m_Target = int16_t(parked);
  detect_collisions(world.get());
  // The type is unchanged, so this missile did not even burst, unlike the one at the station
  // above.
  EXPECT_EQ(object(m2).m_Type, 45);
}

// A missile counts as incoming when its target is the player. The one chasing the raider and the
// one without a target are there to be left out.
TEST_F(CollisionTest, MissilesChasingThePlayerAreCountedEachFrame) {
  const int32_t p = player();
  const int32_t raider = ship(90, 0, 0, -500, 4);
  // The missiles are 100 or more away from the player, so none strikes and drops out while they
  // are being counted.
  for (int k = 0; k < 3; ++k) object(ship(43, float(k) * 20, 100, 0, 4, int16_t(raider))).m_Target = int16_t(p);
  object(ship(43, 0, 200, 0, 4)).m_Target = int16_t(raider);
  object(ship(44, 0, 300, 0, 4)).m_Target = -1;
  // An old count of 5 must be moved to m_IncomingSeen before the new count starts from zero;
  // adding to it would give 8.
  world->m_IncomingMissiles = 5;
  detect_collisions(world.get());
  EXPECT_EQ(world->m_IncomingMissiles, 3);
  EXPECT_EQ(world->m_IncomingSeen, 5) << "the last frame's count";
}

// R is the sum of both radii, about 7.78. Ships are near below 4 R, about 31.1, and touch below
// 1.2 R, about 9.3. The cases lie 0.01 to either side of each limit.
TEST_F(CollisionTest, ShipPairsMeetNearAtFourRadiiAndTouchAtOnePointTwo) {
  const float R = 2 * RADIUS;
  const struct {
    float z;
    bool near, touch;
  } cases[] = {
      {R * 4.0f + 0.01f, false, false},
      {R * 4.0f - 0.01f, true, false},
      {R * 1.2f + 0.01f, true, false},
      {R * 1.2f - 0.01f, true, true},
  };
  for (const auto& c : cases) {
    const int32_t p = player();
    const int32_t j = ship(90, 0, 0, -c.z, 4);
    // The event calls carry this mission slot as their first number, hence the 1 in the strings
    // below.
    object(j).m_Misn.m_Slot = 1;
    // A quarter more than 0.8 is exactly 1.0, the speed expected after the touch.
    object(p).m_Speed = 0.8f;
    bumpable({p, j});
    ves::clear_placeholder_calls();
    detect_collisions(world.get());
    const std::string J = std::to_string(j);
    EXPECT_EQ(object(j).m_Formation, c.near ? 1 : 0) << c.z;
    EXPECT_EQ(called("mission_object_event 1 0 " + J), c.near) << c.z;
    EXPECT_EQ(called("mission_object_event 1 12 " + J), c.touch) << c.z;
    // The bump's 15 points are shared among four shields in whole numbers, so each loses 3 and the
    // remainder is dropped.
    EXPECT_EQ(object(p).m_Shields[1], c.touch ? 897 : 900) << c.z << ": 15 on all four";
    EXPECT_EQ(object(j).m_Shields[3], c.touch ? 497 : 500) << c.z;
    if (c.touch) {
      // Pushed apart four times 0.01 x the other's radius; the player also
      // speeds up by a quarter (their noses agree), the raider does not.
      // The direction is normalised with the fast square root (1%).
      EXPECT_NEAR(object(p).m_Drift[2], 4 * 0.01f * RADIUS, 2e-3);
      EXPECT_NEAR(object(j).m_Drift[2], -4 * 0.01f * RADIUS, 2e-3);
      EXPECT_NEAR(object(p).m_Speed, 1.0f, 1e-6);
      // The voice line is only demanded when the sound is on, as this test does not set the sound
      // itself.
      EXPECT_TRUE(called("play_speech VOXL 15 0") || !game_settings.m_GlobalSound);
      EXPECT_EQ(world->m_Cooldown[0], 40);
    }
    remove_space_object(world.get(), j);
    remove_space_object(world.get(), p);
    world->m_Cooldown[0] = 0;
  }
}

// A crowd strung out along one axis, its slots falling as the axis rises:
// every pair within 1.2 radii by the quick distance bumps, whichever axis
// the crowd lies along, and a bolt inside two boxes at once hits the lower
// slot, whichever lies first along the axis.
TEST_F(CollisionTest, EveryTouchingPairAndABoltsFirstHitAreFoundWhicheverWayTheShipsLie) {
  // The along values hold tight groups as well as wide gaps, so some ships touch several others
  // and some only a few. Running the same crowd along X, Y and Z catches a search that works on
  // one axis only.
  constexpr int N = 10;
  const float along[N] = {0, 4, 9, 11, 20, 23, 24, 40, 47, 52};
  const float aside[N][2] = {{0, 0}, {1, -1}, {2, 0}, {-1, 1}, {0, 2}, {3, 0}, {0, -3}, {1, 1}, {-2, 0}, {0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    int32_t slots[N];
    // The ships are created from the last to the first, so ship 6 gets a lower slot than ship 5
    // although it lies further along the axis.
    for (int k = N - 1; k >= 0; --k) {
      float p[3];
      p[axis] = along[k], p[(axis + 1) % 3] = aside[k][0], p[(axis + 2) % 3] = aside[k][1];
      slots[k] = ship(90, p[0], p[1], p[2], 4);
      object(slots[k]).m_Bump = 1;
    }
    // A bolt of the first ship's inside the boxes of ships 5 and 6, flying
    // along the axis.
    PROJECTILE& b = world->m_Projectiles[PLAYER_PROJECTILES];
    // The bolt starts midway between ships 5 and 6. A search along the axis comes to ship 5 first,
    // but the lower slot has to win.
    b.m_Type = 58;
    b.m_Owner = int16_t(slots[0]);
    b.m_Frames = 10;
    for (int a = 0; a < 3; ++a) b.m_pPosition[a] = (at(slots[5])[a] + at(slots[6])[a]) / 2, b.m_Velocity[a] = 0;
    b.m_Velocity[axis] = 8;
    // The expected touches are counted by comparing every pair directly with the same quick
    // distance and the same limit, so they do not depend on how detect_collisions picks its pairs.
    int touches[N] = {};
    for (int i = 0; i < N; ++i)
      for (int j = i + 1; j < N; ++j)
        if (quick_distance(at(slots[i]), at(slots[j])) < 1.2f * 2 * RADIUS) ++touches[i], ++touches[j];
    detect_collisions(world.get());
    // Every touch costs 3 points a shield: a ship with two touches ends at 494. The bolt's 30 is
    // left out of the sum, as it lands on another side.
    for (int k = 0; k < N; ++k) EXPECT_EQ(object(slots[k]).m_Shields[1], 500 - 3 * touches[k]) << k;
    EXPECT_EQ(object(slots[6]).m_Anger, 30) << "the lower slot of the two";
    EXPECT_EQ(object(slots[5]).m_Anger, 0);
    // One hit uses the bolt up, which is why ship 5 shows no anger.
    EXPECT_EQ(b.m_Type, 0);
    for (int32_t s : slots) remove_space_object(world.get(), s);
  }
}

// The ships are 5 apart, well within the touching distance of about 9.3, so the bump itself is
// certain and only its push is in question.
TEST_F(CollisionTest, APushNeverMovesAFixedClanAndStopsAtTheMaximumDrift) {
  const int32_t a = ship(90, 0, 0, 0, 4);
  const int32_t b = ship(90, 0, 0, -5, 1);
  // The drift starts just 0.02 below the limit and in the direction of the push, so the push has
  // to run into the limit.
  object(a).m_Drift[2] = 0.98f;
  object(a).m_Speed = 1.0f;
  bumpable({a, b});
  detect_collisions(world.get());
  EXPECT_EQ(object(a).m_Drift[2], 1.0f) << "clamped to the type's drift";
  EXPECT_EQ(object(b).m_Drift[2], 0.0f) << "clan 1 is never pushed";
  EXPECT_EQ(object(b).m_Shields[0], 497) << "yet it takes the bump";
  // A ship without its bump flag takes part in no contact.
  object(b).m_Bump = 0;
  // The ships are still close enough to touch, so the unchanged shield is due to the missing flag
  // alone.
  detect_collisions(world.get());
  EXPECT_EQ(object(b).m_Shields[0], 497);
}

// A mine compares flights through the leader: ships that share its leader do not set it off. The
// leaders themselves stand 500 and 1000 away, beyond the blast's reach of 300.
TEST_F(CollisionTest, AMineGoesOffNearAShipThatIsNotOfItsFlight) {
  const int32_t layer = ship(90, 0, 500, 0, 4);
  const int32_t victim = ship(90, 0, 0, 0, 3, int16_t(layer));
  const int32_t friendly_mine = ship(52, 0, 0, -20, 4, int16_t(layer));
  bumpable({victim, friendly_mine});
  detect_collisions(world.get());
  EXPECT_EQ(object(friendly_mine).m_Type, 52) << "the victim flies with the mine's leader";
  const int32_t stranger = ship(90, 0, 1000, 0, 4);
  // This mine lies at the same spot as the first and differs only in its leader, to whom the
  // victim does not belong.
  const int32_t mine = ship(52, 0, 0, -20, 4, int16_t(stranger));
  // Only the new mine needs the flag, as the victim and the first mine still have theirs.
  bumpable({mine});
  sounds.clear();
  detect_collisions(world.get());
  EXPECT_EQ(object(mine).m_Type, TYPE_FLASH);
  EXPECT_EQ(object(mine).m_Overlay, 421);
  // 20 from the victim: 900 x (300 - 20) / 300 = 840, 210 a shield; the
  // friendly mine 20 away goes off in turn, and its blast, its leader's,
  // comes last.
  EXPECT_EQ(object(friendly_mine).m_Type, TYPE_FLASH);
  // Two blasts of 210 a shield leave 80. The anger adds up the whole damage of both, 1680, while
  // the aggressor is simply the leader of the last blast.
  EXPECT_EQ(object(victim).m_Shields[0], 500 - 2 * 210);
  EXPECT_EQ(object(victim).m_Aggressor, layer);
  EXPECT_EQ(object(victim).m_Anger, 2 * 840);
  EXPECT_EQ(object(stranger).m_Shields[0], 500) << "far out of reach";
}

// The damage falls in a straight line from its full value at the mine to zero at its reach: 900
// over 300 for type 52 and 700 over 400 for type 53. It is then split over four shields.
TEST_F(CollisionTest, AMineBlastFallsOffWithDistance) {
  const struct {
    int16_t type;
    // Both divisions round down, so 450 gives 112 a shield, and 3 points at a distance of 299 give
    // none at all.
    float distance;
    int16_t shield;
  } cases[] = {
      {52, 150, 500 - 112},  // 450, a quarter on each
      {52, 299, 500 - 0},    // 3 -> 0 a shield
      {52, 301, 500},
      {53, 200, 500 - 87},  // 700 x 200 / 400 = 350
  };
  for (const auto& c : cases) {
    const int32_t leader = ship(90, 0, 5000, 0, 4);
    const int32_t mine = ship(c.type, 0, 0, 0, 4, int16_t(leader));
    const int32_t v = ship(90, c.distance, 0, 0, 3);
    // Stands as far away on the other side, to show that the blast reaches more than the ship
    // named in the call. A different shield is read here, as all four lose the same.
    const int32_t bystander = ship(90, -c.distance, 0, 0, 3);
    mine_blast(world.get(), mine, v);
    EXPECT_EQ(object(v).m_Shields[0], c.shield) << c.type << " at " << c.distance;
    EXPECT_EQ(object(bystander).m_Shields[2], c.shield) << "every ship in reach";
    EXPECT_EQ(object(leader).m_Shields[0], 500) << "never its leader";
    for (int32_t s : {leader, mine, v, bystander}) remove_space_object(world.get(), s);
  }
}

// Type 54 does no damage: the shields stay at 500, but the ship loses its strategy and its speed,
// as with the disabling missile.
TEST_F(CollisionTest, AHeavyMineDisablesItsVictim) {
  const int32_t v = ship(90, 0, 0, 0, 3);
  object(v).m_Strat = 52;
  object(v).m_Speed = 0.7f;
  const int32_t mine = ship(54, 0, 0, -10, 4);
  mine_blast(world.get(), mine, v);
  EXPECT_EQ(object(v).m_Strat, STRAT_DISABLED);
  EXPECT_EQ(object(v).m_Speed, 0.0f);
  EXPECT_EQ(object(v).m_Shields[0], 500);
  // Its own leader sets off nothing.
  const int32_t own = ship(54, 0, 0, -10, 4, int16_t(v));
  mine_blast(world.get(), own, v);
  EXPECT_EQ(object(own).m_Type, 54);
}

TEST_F(CollisionTest, AGateTakesThePlayerOnForTwoHundredCredits) {
  // The gate is fixed object 17, as the base table has it.
  remove_space_object(world.get(), 17);
  const int32_t gate = ship(TYPE_RING, 0, 0, -5, 1);
  ASSERT_EQ(gate, 17);
  const int32_t p = player();
  // A target and a strategy are set beforehand, so that the jump can be seen to drop the one and
  // save the other.
  object(p).m_Target = 40;
  object(p).m_Strat = 2;
  bumpable({gate, p});
  // One credit short of the price. The player stays in contact, so the second detection differs
  // from the first only in the money.
  player_state.m_Credits = 199;
  detect_collisions(world.get());
  EXPECT_EQ(object(p).m_Strat, 2) << "199 credits: no jump";
  EXPECT_EQ(player_state.m_Credits, 199);
  player_state.m_Credits = 200;
  detect_collisions(world.get());
  // The jump replaces the strategy but keeps the old one in m_SavedStrat, and the destination is
  // taken from the nav of the paired gate. The price of 200 leaves nothing.
  EXPECT_EQ(object(p).m_Strat, STRAT_GATE_JUMP);
  EXPECT_EQ(object(p).m_SavedStrat, 2);
  EXPECT_EQ(object(p).m_DestNav, nav_column(base_table[18].m_Nav)) << "its pair, gate 18";
  EXPECT_EQ(object(p).m_fJump, 1);
  EXPECT_EQ(object(p).m_Target, -1);
  EXPECT_EQ(object(p).m_Wait, 1);
  EXPECT_EQ(player_state.m_Credits, 0);
}

// Being a ring is not enough, as the slot number is used to find the pair in the base table. A
// ring in a slot above 28 has to be refused before that lookup.
TEST_F(CollisionTest, ATypeEighteenOutsideTheGateSlotsIsNoGate) {
  // Its pair would be read past the base table's end.
  const int32_t p = player();
  const int32_t ring = ship(TYPE_RING, 0, 0, -5, 1);
  ASSERT_GT(ring, 28);
  // Far more than the price, so the refusal cannot be put down to a lack of money.
  player_state.m_Credits = 5000;
  object(p).m_Strat = 2;
  gate_contact(world.get(), ring, p);
  EXPECT_EQ(object(p).m_Strat, 2);
  EXPECT_EQ(player_state.m_Credits, 5000);
}

// Wrecks and pieces come by chance, so 20 ships are destroyed and only loose bounds are checked:
// about 10 wrecks are expected, and 4 to 16 are accepted.
TEST_F(CollisionTest, ADestroyedShipBreaksIntoDebrisAndAFlash) {
  game_settings.m_GraphicDetail = 1;
  int32_t wrecks = 0, pieces = 0;
  for (int k = 0; k < 20; ++k) {
    const int32_t s = ship(90, 0, 0, -30, 4);
    destroy_ship(world.get(), s, -1);
    // The scan covers the whole table because pieces may take any free slot. It also removes every
    // object it passes, so the next round starts without old debris.
    for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot) {
      SPACE_OBJECT& o = object(slot);
      if (o.m_Type >= 68 && o.m_Type <= 72) {
        // Debris in the ship's own slot is the wreck the ship turned into; debris in any other
        // slot is a newly made piece.
        if (slot == s) {
          ++wrecks;
        } else {
          ++pieces;
        }
        // The sideways drift is 0.05 to 0.35 in either direction, so no piece hangs still on that
        // axis.
        EXPECT_GE(std::fabs(o.m_Drift[0]), 0.05f);
        EXPECT_LE(std::fabs(o.m_Drift[0]), 0.35f);
        // The drift equals its target from the start, so there is nothing left for it to settle
        // towards.
        EXPECT_EQ(o.m_Drift[1], o.m_DriftTarget[1]);
      }
      if (o.m_Type == TYPE_FLASH) {
        EXPECT_NEAR(o.m_pPosition[2], -30.0f, 1e-6);
      }
      if (o.m_Type > 0) remove_space_object(world.get(), slot);
    }
  }
  EXPECT_GT(wrecks, 3) << "half the ships leave a wreck";
  EXPECT_LT(wrecks, 17);
  EXPECT_GT(pieces, 10);
  // A flash given is turned into one; flashes themselves are not destroyed.
  const int32_t s = ship(90, 0, 0, -30, 4);
  const int32_t f = ship(90, 0, 5, -30, 4);
  // The third argument names an object to become the flash, where -1 in the loop above named none.
  // The light follows the object given, not the destroyed ship.
  destroy_ship(world.get(), s, f);
  EXPECT_EQ(object(f).m_Type, TYPE_FLASH);
  EXPECT_EQ(world->m_Lights[0].m_Object, f);
  destroy_ship(world.get(), f, -1);
  EXPECT_EQ(object(f).m_Type, TYPE_FLASH);
}

}  // namespace

// apply_damage: shields and armour by facing, the player's ship systems and
// warnings, the switches that keep damage away, and the ends of a ship.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/texts/game_texts.h"
#include "game/state/game_state.h"
#include "tests/space/combat/combat_fixture.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

using ves::test::CombatTest;

// Hits ships with apply_damage and reads the result from their shields and armour and, for the
// player, from the system conditions, the slides and the death state. What the hit sets off
// elsewhere shows in the recorded sounds and in the log of placeholder calls. A hit uses up the
// state it meets, so the tables restore it through set, or create a new ship, before the next row.
// The fixture adds a small text table, because a kill that pays a bounty can book credits with a
// message line.
class DamageTest : public CombatTest {
 protected:
  // The base goes first, since it makes the world. game_texts points into the bytes of m_Texts, so
  // that member must stay alive and unchanged for as long as the pointer is set.
  void SetUp() override {
    CombatTest::SetUp();
    std::vector<std::string> texts(627);
    texts[41] = "credits";
    texts[46] = "Received";
    m_Texts = ves::tools::write_text_table(texts);
    game_texts = reinterpret_cast<OFFSET_TEXT_TABLE*>(m_Texts.data());
  }
  void TearDown() override {
    // The pointer is cleared before the member it points into is destroyed with the test object.
    game_texts = nullptr;
    CombatTest::TearDown();
  }
  // Entries count the sides as hit_facing does: 0 front, 1 left, 2 rear, 3 right. A shorter list
  // would leave the later sides as they were.
  void set(int32_t slot, std::initializer_list<int16_t> shields, std::initializer_list<int16_t> armour) {
    int k = 0;
    for (int16_t s : shields) object(slot).m_Shields[k++] = s;
    k = 0;
    for (int16_t a : armour) object(slot).m_Armour[k++] = a;
  }
  ves::tools::Bytes m_Texts;
};

// Type 19 (the player's): shields 900, armour 300; type 90: 500 and 200.
TEST_F(DamageTest, ShieldsTakeTheHitAndTheOverflowGoesIntoTheArmourOfThatSide) {
  // Facing -1 splits the damage in four by integer division: 15 / 4 takes 3 from each shield, 19 /
  // 4 takes 4. A hit of 30 on a shield of 2 leaves 28 for the armour, 200 - 28 = 172. Armour that
  // reaches exactly 0 already returns 1. In the last row each side gets 10, its shield stops 1 and
  // its armour drops to 191.
  const struct {
    const char* what;
    int16_t shields[4], armour[4];
    int16_t damage;
    int32_t facing;
    int16_t want_shields[4], want_armour[4];
    int32_t result;
    bool overflow;
  } cases[] = {
      {"all four", {500, 500, 500, 500}, {200, 200, 200, 200}, 15, -1, {497, 497, 497, 497}, {200, 200, 200, 200}, 0, false},
      {"all four, rounded down", {500, 500, 500, 500}, {200, 200, 200, 200}, 19, -1, {496, 496, 496, 496}, {200, 200, 200, 200}, 0, false},
      {"front", {500, 500, 500, 500}, {200, 200, 200, 200}, 100, 0, {400, 500, 500, 500}, {200, 200, 200, 200}, 0, false},
      {"over a shield of 2", {500, 2, 500, 500}, {200, 200, 200, 200}, 30, 1, {500, 0, 500, 500}, {200, 172, 200, 200}, 0, true},
      {"through to the armour's end", {500, 500, 0, 500}, {200, 200, 10, 200}, 10, 2, {500, 500, 0, 500}, {200, 200, 0, 200}, 1, true},
      {"every side overflows", {1, 1, 1, 1}, {200, 200, 200, 200}, 40, -1, {0, 0, 0, 0}, {191, 191, 191, 191}, 0, true},
  };
  for (const auto& c : cases) {
    // A new ship per row, because one of the hits destroys its target.
    const int32_t s = ship(90, 0, 0, -30, 4);
    set(s, {c.shields[0], c.shields[1], c.shields[2], c.shields[3]}, {c.armour[0], c.armour[1], c.armour[2], c.armour[3]});
    // The record grows over the whole test, so without this an earlier row's overflow would count
    // for the next one.
    sounds.clear();
    EXPECT_EQ(apply_damage(world.get(), s, c.damage, c.facing), c.result) << c.what;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(object(s).m_Shields[k], c.want_shields[k]) << c.what << " shield " << k;
      EXPECT_EQ(object(s).m_Armour[k], c.want_armour[k]) << c.what << " armour " << k;
    }
    // Sound 9 marks damage that got past a shield; a hit the shields absorb whole must leave it
    // out.
    EXPECT_EQ(sounded(9, 30), c.overflow) << c.what;
    remove_space_object(world.get(), s);
  }
}

TEST_F(DamageTest, TheSwitchesKeepDamageAway) {
  const int32_t p = player();
  const int32_t other = ship(90, 0, 0, -30, 4);
  // Each row after the first turns one switch. The first two protect the player's ship alone, the
  // last one both ships.
  const struct {
    const char* what;
    uint8_t invulnerability;
    int32_t vulnerable, damage;
    bool player_hit, other_hit;
  } cases[] = {
      {"all on", 0, 1, 1, true, true},
      {"the invulnerability option", 1, 1, 1, false, true},
      {"the player's switch", 0, 0, 1, false, true},
      {"the damage switch", 0, 1, 0, false, false},
  };
  for (const auto& c : cases) {
    game_settings.m_Invulnerability = c.invulnerability;
    world->m_fVulnerable = c.vulnerable;
    world->m_fDamage = c.damage;
    set(p, {0, 0, 0, 0}, {300, 300, 300, 300});
    set(other, {0, 0, 0, 0}, {200, 200, 200, 200});
    // The last row's hit lowered these and started the slide, so both go back before the next hit.
    for (int16_t& s : world->m_SystemCondition) s = 255;
    world->m_Slides[6] = {};
    apply_damage(world.get(), p, 100, 0);
    // This hit comes after the player's, so the rows where only the other ship is hurt also show
    // that its damage does not start slide 6.
    apply_damage(world.get(), other, 100, 0);
    EXPECT_EQ(object(p).m_Armour[0] < 300, c.player_hit) << c.what;
    EXPECT_EQ(world->m_SystemCondition[1] < 255, c.player_hit) << c.what << ": the ship's systems too";
    EXPECT_EQ(world->m_Slides[6].m_Active, c.player_hit ? 1 : 0) << c.what << ": the own ship's slide";
    EXPECT_EQ(object(other).m_Armour[0] < 200, c.other_hit) << c.what;
  }
}

TEST_F(DamageTest, ThePlayersSystemsTakeDamageByTheFacingGiven) {
  const int32_t p = player();
  // D = 63 x 100 / 300 = 21; for all four a quarter of 100, D = 5 per side.
  const struct {
    // Facing 0 lowers systems 1 and 4 by 21, from 255 to 234; facings 1 and 3 lower system 2, and
    // facing 2 system 3. With -1 those stay whole and system 5 loses 4 x 5, from 200 to 180.
    // System 6 rises from 100 to 190 for facings 0, 1 and 3 and keeps its 100 otherwise.
    int32_t facing;
    int16_t want[7];
  } cases[] = {
      {-1, {255, 255, 255, 255, 255, 180, 100}},
      {0, {255, 234, 255, 255, 234, 200, 190}},
      {1, {255, 255, 234, 255, 255, 200, 190}},  // the sensors follow the computer: raised
      {2, {255, 255, 255, 234, 255, 200, 100}},
      {3, {255, 255, 234, 255, 255, 200, 190}},
  };
  for (const auto& c : cases) {
    set(p, {0, 0, 0, 0}, {300, 300, 300, 300});
    for (int16_t& s : world->m_SystemCondition) s = 255;
    // Systems 5 and 6 start below full and apart from each other, so that a loss in one and a rise
    // in the other can both be seen.
    world->m_SystemCondition[5] = 200;
    world->m_SystemCondition[6] = 100;
    world->m_Slides[5] = {};
    EXPECT_EQ(apply_damage(world.get(), p, 100, c.facing), 0);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(world->m_SystemCondition[k], c.want[k]) << "facing " << c.facing << " system " << k;
    EXPECT_EQ(world->m_Slides[5].m_Active, 1) << "the damage list";
  }
  // Conditions stop at 0.
  set(p, {0, 0, 0, 0}, {300, 300, 300, 300});
  // The rear hit costs system 3 the same 21 points; from 10 that would give -11.
  world->m_SystemCondition[3] = 10;
  apply_damage(world.get(), p, 100, 2);
  EXPECT_EQ(world->m_SystemCondition[3], 0);
}

TEST_F(DamageTest, WarningsAreSpokenAtMostEvery250Ticks) {
  // The fixture's SetUp resets the settings, so speech has to be turned on after it.
  game_settings.m_GlobalSound = game_settings.m_CompSpeech = 1;
  const int32_t p = player();
  // Shields below a quarter (225) with armour above half (150): a shield
  // warning by facing, which keeps the armour warnings quiet.
  set(p, {300, 900, 900, 900}, {300, 300, 300, 300});
  timer_ticks = 1000;
  apply_damage(world.get(), p, 100, 0);
  EXPECT_TRUE(called("play_speech VOXL 19 0"));
  ves::clear_placeholder_calls();
  timer_ticks = 1250;
  apply_damage(world.get(), p, 10, 0);
  EXPECT_EQ(calls_starting("play_speech"), 0) << "within 250 ticks";
  timer_ticks = 1251;
  set(p, {900, 900, 900, 100}, {300, 300, 300, 300});
  apply_damage(world.get(), p, 10, 3);
  EXPECT_TRUE(called("play_speech VOXL 17 0"));
  // The armour below half, no shield low: the armour warnings.
  ves::clear_placeholder_calls();
  // Past 1251 + 250, so the throttle is open again. The hit lands on the front shield, yet the
  // warning comes from the left armour's standing 100: the sides not hit are looked at too.
  timer_ticks = 1600;
  set(p, {900, 900, 900, 900}, {300, 100, 300, 300});
  apply_damage(world.get(), p, 10, 0);
  EXPECT_TRUE(called("play_speech VOXL 23 0"));
  EXPECT_EQ(calls_starting("play_speech"), 1);
  // Other ships never warn, yet their hits use the throttle's time too.
  ves::clear_placeholder_calls();
  timer_ticks = 1900;
  const int32_t other = ship(90, 0, 0, -30, 4);
  set(other, {10, 10, 10, 10}, {200, 200, 200, 200});
  apply_damage(world.get(), other, 10, 0);
  EXPECT_EQ(calls_starting("play_speech"), 0);
  // The silent hit at tick 1900 still moved the throttle to 1900 + 250.
  EXPECT_EQ(world->m_VoiceThrottle, 2150);
}

TEST_F(DamageTest, ThePlayersDeathGoesToTheDeathSequence) {
  const int32_t p = player();
  set(p, {0, 0, 0, 0}, {10, 300, 300, 300});
  // With the front shield at 0, the 50 points exceed the 10 of armour, and the ship is lost though
  // its other sides are whole.
  EXPECT_EQ(apply_damage(world.get(), p, 50, 0), 1);
  EXPECT_EQ(restart_flag, 1);
  EXPECT_EQ(world->m_DeathCount, 350);
  EXPECT_EQ(object(p).m_Type, 69) << "the wreck";
  // Any of the three explosion sounds will do; the test does not fix which one is played.
  EXPECT_TRUE(sounded(6, 128) || sounded(7, 128) || sounded(8, 128));
}

TEST_F(DamageTest, AShipWithTheRetreatFlagFleesAndASecondLethalHitCounts) {
  const int32_t s = ship(90, 0, 0, -30, 4);
  SPACE_OBJECT& o = object(s);
  o.m_fRetreat = 1;
  // 225 is the last nav point before the wrap, so the retreat's destination becomes 0.
  o.m_Nav = 225;
  o.m_Strat = 52;
  // A mission slot is set so that a report of the ship's loss would appear in the log if one were
  // made.
  o.m_Misn.m_Slot = 2;
  set(s, {0, 0, 0, 0}, {5, 200, 200, 200});
  EXPECT_EQ(apply_damage(world.get(), s, 20, 0), 0) << "it is not destroyed";
  EXPECT_EQ(o.m_Strat, STRAT_RETREAT);
  EXPECT_EQ(o.m_SavedStrat, 52);
  EXPECT_EQ(o.m_DestNav, 0) << "the next nav point, wrapped";
  EXPECT_EQ(o.m_Duration, DUR_LOCAL);
  EXPECT_EQ(o.m_Wait, 1);
  EXPECT_TRUE(called("say_pilot_line " + std::to_string(s) + " 8 1"));
  ves::clear_placeholder_calls();
  // The retreat has already been used, so this hit returns 1. The strategy stays the retreat, the
  // dead bit stays clear, and neither the mission nor the pilot is called.
  EXPECT_EQ(apply_damage(world.get(), s, 20, 0), 1);
  EXPECT_EQ(o.m_Strat, STRAT_RETREAT);
  EXPECT_EQ(o.m_Damage & DAMAGE_DEAD, 0);
  EXPECT_EQ(calls_starting("mission_object_event"), 0);
  EXPECT_EQ(calls_starting("say_pilot_line"), 0);
}

TEST_F(DamageTest, AKilledShipReportsPaysItsBountyAndStartsItsDeath) {
  const int32_t p = player();
  // The aggressor decides who is credited: the player's slot brings one kill and 50 credits, slot
  // 99 brings neither. At 10000 kills the count stands still but the 50 credits are still paid.
  const struct {
    const char* what;
    bool by_player;
    int32_t kills, want_kills, credits, want_credits;
  } cases[] = {
      {"the player's kill", true, 7, 8, 1000, 1050},
      {"the count stops at 10000", true, 10000, 10000, 1000, 1050},
      {"another's kill pays nothing", false, 7, 7, 1000, 1000},
  };
  for (const auto& c : cases) {
    const int32_t s = ship(90, 0, 0, -30, 4);
    SPACE_OBJECT& o = object(s);
    o.m_Misn.m_Slot = 3;
    o.m_Aggressor = int16_t(c.by_player ? p : 99);
    o.m_Pilot = 62;
    player_state.m_Kills = c.kills;
    player_state.m_Credits = c.credits;
    set(s, {0, 0, 0, 0}, {1, 200, 200, 200});
    // A removed ship's slot can be taken again, so calls logged for the previous row could
    // otherwise match this row's strings.
    ves::clear_placeholder_calls();
    EXPECT_EQ(apply_damage(world.get(), s, 8, 0), 1) << c.what;
    EXPECT_TRUE(called("mission_object_event 3 1 " + std::to_string(s))) << c.what;
    EXPECT_TRUE(called("say_pilot_line " + std::to_string(s) + " 0 0")) << c.what;
    EXPECT_EQ(o.m_Damage, DAMAGE_DEAD) << c.what;
    EXPECT_EQ(o.m_Strat, STRAT_DEATH) << c.what;
    EXPECT_EQ(player_state.m_Kills, c.want_kills) << c.what;
    EXPECT_EQ(player_state.m_Credits, c.want_credits) << c.what;
    // Dead, it takes nothing more.
    EXPECT_EQ(apply_damage(world.get(), s, 500, 1), 0) << c.what;
    // The side hit here has its full 200 of armour and no shield, so an unchanged value shows that
    // the dead ship ignored the 500.
    EXPECT_EQ(o.m_Armour[1], 200) << c.what;
    remove_space_object(world.get(), s);
  }
}

TEST_F(DamageTest, TheHiredWingmansDeathEndsItsHire) {
  player();
  const int32_t w = ship(20, 3, -4, 20, 0);
  world->m_WingmanObject = w;
  player_state.m_Wingman = 3;
  // The flag is set by hand first, so that finding it at 0 afterwards proves the death cleared it.
  set_gameflow_flag(147, 1);
  set(w, {0, 0, 0, 0}, {1, 300, 300, 300});
  EXPECT_EQ(apply_damage(world.get(), w, 8, 0), 1);
  EXPECT_EQ(test_gameflow_flag(147), 0);
}

TEST_F(DamageTest, AngerStopsAt32767) {
  // Three heavy missiles in one frame would wrap a 16-bit anger negative.
  const int32_t s = ship(90, 0, 0, -30, 4);
  // Two calls bring the anger to 32000. The third would make 48000, which wraps to -17536 in 16
  // bits, so the sum has to be limited before it is stored.
  for (int k = 0; k < 3; ++k) anger_object(world.get(), s, 40, 16000);
  EXPECT_EQ(object(s).m_Anger, 32767);
  EXPECT_EQ(object(s).m_Aggressor, 40);
}

}  // namespace

// The effects: slots and their reuse, animations, the ring of a type-18
// object, the player's afterburner flames, the turrets' aim and fire.
#include "space/effects/effects.h"

#include <cstdlib>

#include "engine/core/settings.h"
#include "engine/sound/sound.h"
#include "space/effects/effect_records.h"
#include "space/resources/space_resources.h"
#include "tests/space/combat/combat_fixture.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace ves::test {
namespace {

// The fixture puts the effects on top of a combat world: the base makes the world first, since
// init_effects needs it, and the effects are freed before the base takes the world down. The slots
// live in the table effect_slots outside the world, so the tests inspect them there directly.
class EffectsTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    init_effects(world.get());
    // Five ticks is the period of the one-shot animation used below, so by default one update
    // moves it on by exactly one frame.
    world->m_FrameTime = 5;
  }
  void TearDown() override {
    free_effects(world.get());
    CombatTest::TearDown();
  }
  int32_t effects_of(int32_t slot, int32_t kind) const {
    int32_t n = 0;
    for (const EFFECT_SLOT& e : effect_slots) n += e.m_fActive && e.m_Object == slot && e.m_Kind == kind;
    return n;
  }
  // Spawns at the object's origin with no rotation and hands back the slot number, which is -1
  // when no slot can be had.
  int32_t spawn(int32_t slot, int32_t group, int32_t kind) {
    KIT_MATRIX34 m;
    kit_matrix34_identity(&m);
    return spawn_effect(world.get(), nullptr, slot, {0, 0, 0}, m, group, kind, 0);
  }
  // The effect slot of the object's turret part at the mount point.
  EFFECT_SLOT* part(int32_t slot, int32_t kind, KIT_VECTOR3 at) {
    // The exact comparison of floats works because turning a part leaves its translation at the
    // mount point. The first match is returned, so two parts of one kind at the same mount could
    // not be told apart.
    for (EFFECT_SLOT& e : effect_slots)
      if (e.m_fActive && e.m_Object == slot && e.m_Kind == kind && e.m_pPosition[0] == at.x &&
          e.m_pPosition[1] == at.y && e.m_pPosition[2] == at.z)
        return &e;
    return nullptr;
  }
  // The part's -Z axis in the world.
  KIT_VECTOR3 aim_of(const EFFECT_SLOT& e, int32_t slot) {
    KIT_MATRIX34 w;
    // The part's matrix is relative to its object, so it is multiplied by the object's matrix to
    // reach the world. Row 2 of the product is the Z axis, which is negated because the parts look
    // along -Z.
    kit_matrix34_mul(&w, &e.m_pActor->m_Matrix, &object(slot).m_pActor->m_Matrix);
    return {-w.m[2][0], -w.m[2][1], -w.m[2][2]};
  }
};

TEST_F(EffectsTest, AOneShotOfSevenFramesAtPeriodFiveLasts35Ticks) {
  const int32_t s = ship(30, 0, 0, -40);
  // In each case frame time times updates is 35, the seven frames of five ticks: 5 x 7, 1 x 35, 7
  // x 5 and 35 x 1. The last case ends the animation in a single update.
  const struct {
    int32_t frame_time, updates;
  } cases[] = {{5, 7}, {1, 35}, {7, 5}, {35, 1}};
  for (const auto& c : cases) {
    world->m_FrameTime = c.frame_time;
    const int32_t e = spawn(s, 1, EFFECT_ONE_SHOT);
    ASSERT_GE(e, 0);
    EXPECT_EQ(effect_slots[e].m_Period, 5);
    // Runs all but the last of the updates, so the slot must still be active here and be freed by
    // the one that follows.
    for (int k = 1; k < c.updates; ++k) update_effects(world.get());
    EXPECT_TRUE(effect_slots[e].m_fActive) << c.frame_time << ": one tick short";
    // Ticks left over within a period must carry to the next update. With a frame time of 7, four
    // updates give 28 ticks and 28 / 5 = frame 5; dropping the remainder each time would give
    // frame 4.
    EXPECT_EQ(effect_slots[e].m_Frame, (c.updates - 1) * c.frame_time / 5);
    update_effects(world.get());
    EXPECT_FALSE(effect_slots[e].m_fActive) << c.frame_time;
  }
  // A looping one starts again at frame 0.
  world->m_FrameTime = 5;
  const int32_t loop = spawn(s, 2, EFFECT_LOOPING);
  // Eight updates of 5 ticks bring the animation back to frame 0 with its slot still taken, where
  // a one-shot would have freed it at its end.
  for (int k = 0; k < 8; ++k) update_effects(world.get());
  EXPECT_TRUE(effect_slots[loop].m_fActive);
  EXPECT_EQ(effect_slots[loop].m_Frame, 0);
}

TEST_F(EffectsTest, WhenAllAreTakenTheLowestOneShotSlotIsReused) {
  const int32_t s = ship(30, 0, 0, -40);
  // Fills the table with effects of one object, one-shots in slots 10 and 20 and plain ones
  // elsewhere. The assertion also shows that free slots are handed out from the lowest up. No
  // update runs meanwhile, so neither one-shot can finish early.
  for (int32_t k = 0; k < EFFECT_SLOT_COUNT; ++k)
    ASSERT_EQ(spawn(s, k == 10 || k == 20 ? 1 : 0, k == 10 || k == 20 ? EFFECT_ONE_SHOT : EFFECT_PLAIN), k);
  // Slot 10 goes first as the lower of the two one-shots. Its new kind is not a one-shot, so the
  // next request passes over it and takes 20, and the one after that finds nothing to replace.
  EXPECT_EQ(spawn(s, 0, EFFECT_HIT), 10) << "the 81st";
  EXPECT_EQ(effect_slots[10].m_Kind, EFFECT_HIT);
  // The slot held an animation group until now, and the new effect must not inherit it.
  EXPECT_EQ(effect_slots[10].m_pGroup, nullptr);
  EXPECT_EQ(spawn(s, 0, EFFECT_PLAIN), 20);
  EXPECT_EQ(spawn(s, 0, EFFECT_PLAIN), -1) << "no one-shot left";
  // Kinds outside 0-5 stay until their object goes.
  for (int k = 0; k < 50; ++k) update_effects(world.get());
  // Fifty updates are 250 ticks, far past the 35 after which a one-shot ends, so age alone does
  // not free this kind.
  EXPECT_TRUE(effect_slots[10].m_fActive);
  remove_space_object(world.get(), s);
  EXPECT_EQ(effects_of(s, EFFECT_HIT), 0);
  EXPECT_EQ(spawn(s, 0, 0), 0) << "every slot free again";
}

TEST_F(EffectsTest, EffectsOfAnObjectThatWentAreRemovedByTheUpdate) {
  const int32_t s = ship(30, 0, 0, -40);
  spawn(s, 0, EFFECT_PLAIN);
  // A type of 0 marks an empty object slot. Setting it by hand skips the removal of the effects,
  // which leaves them with an owner that is gone for the update to find.
  object(s).m_Type = 0;  // freed without remove_space_object
  update_effects(world.get());
  EXPECT_EQ(effects_of(s, EFFECT_PLAIN), 0);
}

TEST_F(EffectsTest, AGateRingHasTwelveLightsThirtyUnitsOut) {
  // Creating the object is enough to light the ring; the test adds no effect itself.
  const int32_t gate = ship(TYPE_RING, 0, 0, -200);
  EXPECT_EQ(effects_of(gate, EFFECT_RING), 12);
  for (const EFFECT_SLOT& e : effect_slots) {
    // The checks below run on each active slot whoever owns it, so the ship for the
    // counter-example is created only after this loop.
    if (!e.m_fActive) continue;
    EXPECT_EQ(e.m_pActor->m_pParent, object(gate).m_pActor);
    // Positions are relative to the gate, the lights' parent. The distance is therefore measured
    // from 0, 0 and the depth is 0 although the gate stands at -200.
    EXPECT_NEAR(std::hypot(e.m_pPosition[0], e.m_pPosition[1]), 30.0f, 1e-3f);
    EXPECT_EQ(e.m_pPosition[2], 0.0f);
  }
  EXPECT_EQ(effects_of(ship(30, 0, 0, -50), EFFECT_RING), 0);
}

TEST_F(EffectsTest, TypesWithTurretsGetABaseAndABarrelEach) {
  // The table ends at the entry whose type is 0. Each ship is removed before the next is made, so
  // the counts of one type cannot run into those of another.
  for (const TYPE_EFFECTS* r = type_effects_table; r->m_Type; ++r) {
    const int32_t s = ship(int16_t(r->m_Type), 0, 0, -100);
    EXPECT_EQ(effects_of(s, EFFECT_TURRET_BASE), r->m_Count) << r->m_Type;
    EXPECT_EQ(effects_of(s, EFFECT_TURRET_BARREL), r->m_Count) << r->m_Type;
    remove_space_object(world.get(), s);
  }
  const int32_t s = ship(101, 0, 0, -100);
  // A spot check of one table entry by its values: the mount point, the direction and the model of
  // the base.
  EFFECT_SLOT* base = part(s, EFFECT_TURRET_BASE, {0.0f, 4.75f, -10.5f});
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->m_Direction, 2);
  EXPECT_EQ(base->m_pActor->m_pModel, level_model(world.get(), 59, 0));
}

TEST_F(EffectsTest, ATurretArmsOnlyForATargetOnItsSide) {
  // The ship stands unturned at the origin, so world positions can be compared with the mount
  // point directly.
  const int32_t s = ship(30, 0, 0, 0);
  const int32_t t = ship(30, 0, 0, -300);
  object(s).m_Target = int16_t(t);
  const KIT_VECTOR3 mount{1.0f, 2.0f, 3.0f};
  // Directions pair up by axis: 0 and 1 look to +X and -X, 2 and 3 to +Y and -Y, 4 and 5 to +Z and
  // -Z, measured from the mount and not from the ship's centre. For direction 2 the mount's y is
  // 2, so a target at 2.5 arms the turret, while 1.5 and exactly 2 do not.
  const struct {
    int32_t direction;
    KIT_VECTOR3 on_plane, inside, outside;
  } cases[] = {
      {0, {1, 40, -50}, {1.5f, 0, 0}, {0.5f, 0, 0}},  {1, {1, -40, 50}, {0.5f, 0, 0}, {1.5f, 0, 0}},
      {2, {30, 2, 9}, {0, 2.5f, 0}, {0, 1.5f, 0}},    {3, {30, 2, 9}, {0, 1.5f, 0}, {0, 2.5f, 0}},
      {4, {-9, 50, 3}, {0, 0, 3.5f}, {0, 0, 2.5f}},   {5, {9, 50, 3}, {0, 0, 2.5f}, {0, 0, 3.5f}},
  };
  for (const auto& c : cases) {
    // The turret of the previous case sits at the same mount, and part() would find it in place of
    // the new one.
    remove_object_effects(world.get(), s);
    add_turret(world.get(), s, c.direction, 0, mount);
    EFFECT_SLOT* barrel = part(s, EFFECT_TURRET_BARREL, mount);
    ASSERT_NE(barrel, nullptr);
    const struct {
      KIT_VECTOR3 at;
      // The outside place comes after the inside one, so it also shows that a turret already armed
      // is disarmed again.
      bool armed;
    } places[] = {{c.on_plane, false}, {c.inside, true}, {c.outside, false}};
    for (const auto& p : places) {
      for (int a = 0; a < 3; ++a) object(t).m_pPosition[a] = (&p.at.x)[a];
      update_effects(world.get());
      EXPECT_EQ(barrel->m_fArmed, p.armed) << "direction " << c.direction << " at " << p.at.x << " " << p.at.y
                                           << " " << p.at.z;
      EXPECT_EQ(part(s, EFFECT_TURRET_BASE, mount)->m_fArmed, p.armed);
      EXPECT_EQ(barrel->m_pPosition[1], mount.y) << "the translation stays the mount point";
    }
  }
}

TEST_F(EffectsTest, AnArmedTurretTurnsToItsTargetAndRestsWithout) {
  const int32_t s = ship(30, 0, 0, 0);
  const int32_t t = ship(30, 30, 80, -60);
  // With the hull turned, its axes differ from the world's. An aim worked out in the world but
  // stored in the part's matrix without conversion would fail the check below.
  kit_matrix34_rotate_y(&object(s).m_pActor->m_Matrix, 0x2000);  // the hull turned
  add_turret(world.get(), s, 2, 0, {0.0f, 1.0f, 0.0f});
  EFFECT_SLOT* base = part(s, EFFECT_TURRET_BASE, {0.0f, 1.0f, 0.0f});
  EFFECT_SLOT* barrel = part(s, EFFECT_TURRET_BARREL, {0.0f, 1.0f, 0.0f});
  // Copied before the first update, while the barrel still rests; both the base's up axis and the
  // final pose are compared with it.
  const KIT_MATRIX34 rest = barrel->m_pActor->m_Matrix;
  object(s).m_Target = int16_t(t);
  update_effects(world.get());
  ASSERT_TRUE(barrel->m_fArmed);
  // The barrel looks from its world position at the target (which stands
  // still: no lead).
  KIT_VECTOR3 from{0.0f, 1.0f, 0.0f}, to;
  // Takes the mount point from the hull's space to the world in place, so the aim is measured from
  // where the barrel really is.
  kit_matrix34_apply_point(&from, &from, &object(s).m_pActor->m_Matrix);
  const KIT_VECTOR3 target{object(t).m_pPosition[0], object(t).m_pPosition[1], object(t).m_pPosition[2]};
  kit_vector3_sub(&to, &target, &from);
  kit_vector3_normalise(&to, &to);
  const KIT_VECTOR3 aim = aim_of(*barrel, s);
  // Both are unit vectors, so the dot product is the cosine of the angle between them; 0.9999
  // allows a little under one degree.
  EXPECT_GT(kit_vector3_dot(&aim, &to), 0.9999f);
  // The base turns only about its own up axis: its Y axis stays the
  // resting one, and the barrel lies in its Y-Z plane.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(base->m_pActor->m_Matrix.m[1][c], rest.m[1][c], 1e-5f) << c;
  EXPECT_NEAR(kit_vector3_dot(reinterpret_cast<const KIT_VECTOR3*>(base->m_pActor->m_Matrix.m[0]),
                              reinterpret_cast<const KIT_VECTOR3*>(barrel->m_pActor->m_Matrix.m[2])),
              0.0f, 1e-5f);
  // No target is -1. The loop after the update compares all four rows, the translation among them,
  // so the barrel must return to its exact resting pose.
  object(s).m_Target = -1;
  update_effects(world.get());
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(barrel->m_pActor->m_Matrix.m[r][c], rest.m[r][c]) << "at rest";
}

TEST_F(EffectsTest, EachArmedBarrelFiresOneBoltOfItsPairsType) {
  const int32_t s = ship(30, 0, 0, 0);
  // At a height of 50 the target is above all three mounts, so the two turrets of direction 2 can
  // arm and the one of direction 3 cannot.
  const int32_t t = ship(30, 0, 50, -40);
  object(s).m_Target = int16_t(t);
  add_turret(world.get(), s, 2, 0, {-1.0f, 1.0f, 0.0f});
  add_turret(world.get(), s, 2, 1, {1.0f, 1.0f, 0.0f});
  add_turret(world.get(), s, 3, 0, {0.0f, -1.0f, 0.0f});  // below: never armed
  // Occupying the first slot of the range pushes the two bolts into the next two. It also counts
  // as a live bolt, hence 1 before the firing and 3 after.
  world->m_Projectiles[PLAYER_PROJECTILES].m_Type = 60;   // taken
  // Firing goes by the armed flag that update_effects sets, so turrets just added stay silent.
  fire_turrets(world.get(), s);
  EXPECT_EQ(live_bolts(), 1) << "nothing is armed before the first update";
  update_effects(world.get());
  sounds.clear();
  fire_turrets(world.get(), s);
  ASSERT_EQ(live_bolts(), 3);
  const PROJECTILE& a = world->m_Projectiles[PLAYER_PROJECTILES + 1];
  const PROJECTILE& b = world->m_Projectiles[PLAYER_PROJECTILES + 2];
  // The fourth argument of add_turret picks the bolt: 0 gives type 64 and 1 gives type 65.
  EXPECT_EQ(a.m_Type, 64);
  EXPECT_EQ(b.m_Type, 65) << "the second pair";
  for (const PROJECTILE* p : {&a, &b}) {
    EXPECT_EQ(p->m_Owner, s);
    EXPECT_EQ(p->m_Frames, PROJECTILE_PARAMS[p->m_Type - FIRST_BOLT_TYPE].m_Life);
    // Flying at the bolt's speed toward the target, one step out.
    const KIT_VECTOR3 v{p->m_Velocity[0], p->m_Velocity[1], p->m_Velocity[2]};
    EXPECT_NEAR(kit_vector3_length(&v), 9.0f, 1e-3f);
    EXPECT_GT(v.y, 0.0f);
    EXPECT_LT(v.z, 0.0f);
    // The bolt starts at the mount, 1 above the hull's origin, and has already moved by one step
    // of its velocity.
    EXPECT_NEAR(p->m_pPosition[1], 1.0f + v.y, 1e-3f);
  }
  EXPECT_EQ(sounds.size(), 2u);
  EXPECT_TRUE(sounded(PROJECTILE_PARAMS[64 - FIRST_BOLT_TYPE].m_Sound, 30));
}

class AfterburnerTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    setenv("VESSARION_HEADLESS", "1", 1);
    audio_startup();
    ASSERT_EQ(audio_open("", 0, 8, 0), 0);
    std::vector<tools::BANK_SOUND> sounds;
    // This local list hides the fixture's record of sounds played, which the other tests read.
    for (int k = 0; k < 19; ++k) sounds.push_back(tools::pcm16_sound(std::vector<int16_t>(22050, 800), false, 1, 5));
    m_Bank = tools::write_sound_bank(sounds);
    // The bank refers to the bytes in m_Bank without owning them, so they must outlive its use.
    space_sounds = SOUND_BANK{m_Bank.data(), uint32_t(m_Bank.size())};
    game_settings.m_GlobalSound = game_settings.m_EngineNoise = 1;
    player(0, 0, 0);
  }
  void TearDown() override {
    // Playing voices may still read the bank, so they are stopped and the audio closed before the
    // reference to it is cleared.
    stop_all_voices();
    audio_close();
    audio_shutdown();
    space_sounds = SOUND_BANK{};
    EffectsTest::TearDown();
  }
  int32_t voices_playing() const {
    int32_t n = 0;
    for (int v = 0; v < MAX_VOICES; ++v) n += voice_is_playing(v);
    return n;
  }
  std::vector<uint8_t> m_Bank;
};

TEST_F(AfterburnerTest, TheAfterburnerDoublesTheSpeedWithFlamesAndTheEngine) {
  SPACE_OBJECT& p = object(world->m_PlayerObject);
  const float top = object_type_table[p.m_Type].m_MaxSpeed;
  // The boost is the top speed times 1 plus a tenth for each booster grade, scaled by condition /
  // 255. Grade 3 in full order gives 1 + 1.3 = 2.3 times the top speed; no booster at condition 51
  // gives 1 + 51 / 255 = 1.2 times, and at condition 0 grade 2 adds nothing.
  const struct {
    int32_t booster;
    int16_t condition;
    float speed;
  } cases[] = {{-1, 255, 2.0f * top},        {1, 255, 2.1f * top},
               {3, 255, 2.3f * top},         {-1, 51, top + 0.2f * top},
               {2, 0, top}};
  for (const auto& c : cases) {
    world->m_AfterburnerLevel = c.booster;
    world->m_SystemCondition[3] = c.condition;
    p.m_Afterburner = 1;
    update_effects(world.get());
    EXPECT_NEAR(p.m_WantedSpeed, c.speed, 1e-4f) << c.booster << " " << c.condition;
    EXPECT_EQ(effects_of(world->m_PlayerObject, EFFECT_LOOPING), 4);
    EXPECT_EQ(voices_playing(), 1) << "the engine";
    // The switch is still on, and a second update must neither add flames nor start another engine
    // voice.
    update_effects(world.get());
    EXPECT_EQ(effects_of(world->m_PlayerObject, EFFECT_LOOPING), 4) << "lit once";
    EXPECT_EQ(voices_playing(), 1);
    p.m_Afterburner = 0;
    update_effects(world.get());
    EXPECT_EQ(effects_of(world->m_PlayerObject, EFFECT_LOOPING), 0) << "both pairs in the same frame";
    EXPECT_FLOAT_EQ(p.m_WantedSpeed, top);
    // Clears the voices so that the single voice expected in the next case is one started there.
    stop_all_voices();
  }
  // Without flames the switch leaves the speed alone.
  p.m_WantedSpeed = 0.3f;
  update_effects(world.get());
  EXPECT_FLOAT_EQ(p.m_WantedSpeed, 0.3f);
}

}  // namespace
}  // namespace ves::test

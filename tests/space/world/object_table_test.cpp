// The object table: creation, the flag bits, flashes, parking, replacement,
// removal and the fixed objects.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/flow/texts/game_texts.h"
#include "space/effects/effects.h"
#include "tests/space/world/world_fixture.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

using ves::test::WorldTest;

// The active effects of the object of the kind.
int32_t effects_of(int32_t slot, int32_t kind) {
  int32_t n = 0;
  // Each slot adds 1 or 0. The active flag has to be tested too, since an ended effect may still
  // carry its old object and kind.
  for (const EFFECT_SLOT& e : effect_slots) n += e.m_fActive && e.m_Object == slot && e.m_Kind == kind;
  return n;
}

TEST_F(WorldTest, FlagsFollowTypeLocAndTheShipByte) {
  // With the camera in slot 40, the cases in slot 30 test an ordinary object and the one in slot
  // 40 tests the camera exception.
  world->m_CameraObject = 40;
  struct CASE {
    int32_t slot;
    int16_t type;
    uint8_t loc, ship;
    int16_t flags;
  };
  // Bits add up from separate rules. Type 12, local and with its ship byte set, is targetable and
  // a ship, and its type adds FIXED. Type 5 without the ship byte keeps FIXED alone, while type 70
  // without it loses DEBRIS as well. Type 44 swaps SHIP for MISSILE; type 53 keeps SHIP beside
  // MINE.
  const CASE cases[] = {
      {30, 19, 1, 1, OBJECT_TARGETABLE | OBJECT_SHIP},
      {30, 19, 0, 1, 0},  // parked: nothing
      {30, 19, 1, 0, 0},  // no craft
      {30, 18, 1, 0, OBJECT_TARGETABLE | OBJECT_SHIP},  // type 18 counts as a craft
      {30, 5, 1, 0, OBJECT_FIXED},
      {30, 12, 1, 1, OBJECT_TARGETABLE | OBJECT_SHIP | OBJECT_FIXED},
      {30, 16, 0, 1, 0},
      {30, 17, 1, 0, 0},
      {30, 44, 1, 1, OBJECT_TARGETABLE | OBJECT_MISSILE},  // a missile is no ship
      {30, 51, 0, 1, 0},
      {30, 53, 1, 1, OBJECT_TARGETABLE | OBJECT_SHIP | OBJECT_MINE},
      {30, 55, 1, 1, OBJECT_TARGETABLE | OBJECT_SHIP},
      {30, 66, 1, 1, 0},  // flashes never
      {30, 67, 1, 1, 0},
      {30, 70, 1, 1, OBJECT_TARGETABLE | OBJECT_SHIP | OBJECT_DEBRIS},
      {30, 70, 1, 0, 0},
      {30, 135, 1, 1, OBJECT_SHIP},  // the camera type is never targetable
      {40, 120, 1, 1, OBJECT_TARGETABLE},  // the camera object is no ship
      {30, 0, 1, 1, 0},
  };
  for (const CASE& c : cases) {
    SPACE_OBJECT& o = object(c.slot);
    o.m_Type = c.type;
    o.m_Loc = c.loc;
    o.m_Ship = c.ship;
    // One slot serves many cases, so the flags must be worked out anew from type, loc and ship; a
    // bit left from the case before would fail the comparison of the whole mask.
    update_object_flags(world.get(), c.slot);
    EXPECT_EQ(o.m_Flags, c.flags) << "slot " << c.slot << " type " << c.type << " loc " << int(c.loc) << " ship "
                                  << int(c.ship);
  }
}

TEST_F(WorldTest, CreationTakesTheTypeAndTheLowestFreeSlot) {
  // The fixture leaves the effect slots without actors, and the ring and the turrets created below
  // spawn effects, so this comes first.
  init_effects(world.get());
  // After the type come the pilot, the clan, the leader and the position. A pilot of -1 asks for
  // the type's default, here 58; the 70 passed for the second object is taken as it is.
  const int32_t slot = create_space_object(world.get(), 19, -1, 3, 7, 1.0f, -2.0f, 3.5f);
  ASSERT_EQ(slot, 0);
  const SPACE_OBJECT& o = object(slot);
  EXPECT_EQ(o.m_Type, 19);
  EXPECT_EQ(o.m_Strat, 46);
  EXPECT_EQ(o.m_Leader, 7);
  EXPECT_EQ(o.m_Clan, 3);
  EXPECT_EQ(o.m_Pilot, 58);  // the type's default
  EXPECT_EQ(o.m_Loc, 1);
  EXPECT_EQ(o.m_Duration, DUR_UNIVERSE);
  EXPECT_EQ(o.m_Ship, 1);
  EXPECT_EQ(o.m_Shields[3], 900);
  EXPECT_EQ(o.m_Armour[0], 300);
  EXPECT_EQ(o.m_pActor->m_Kind, KIT_ACTOR_MODEL);
  EXPECT_EQ(o.m_pActor->m_pUser, &o);
  EXPECT_EQ(o.m_pPosition, o.m_pActor->m_Matrix.m[3]);
  EXPECT_EQ(o.m_pPosition[0], 1.0f);
  EXPECT_EQ(o.m_pPosition[1], -2.0f);
  EXPECT_EQ(o.m_pPosition[2], 3.5f);
  EXPECT_EQ(o.m_Flags, OBJECT_TARGETABLE | OBJECT_SHIP);
  // The fixture puts the player in system 5. A new object starts there and has it as its
  // destination too.
  EXPECT_EQ(o.m_Nav, 5);
  EXPECT_EQ(o.m_DestNav, 5);
  EXPECT_EQ(world->m_ModelCache[1].m_Counts[0], 1) << "the type's model counts a user";
  EXPECT_TRUE(called("acquire_pilot_picture 58"));

  EXPECT_EQ(create_space_object(world.get(), 90, 70, 4, -1, 0, 0, 0), 1);
  EXPECT_EQ(object(1).m_Pilot, 70);
  // A refused type uses up no slot: after the two refusals the ring still gets slot 2, next after
  // the ships in 0 and 1.
  EXPECT_EQ(create_space_object(world.get(), 0, -1, 4, -1, 0, 0, 0), -1) << "type 0 is no object";
  EXPECT_EQ(create_space_object(world.get(), 136, -1, 4, -1, 0, 0, 0), -1) << "no such type";
  EXPECT_EQ(create_space_object(world.get(), TYPE_RING, -1, 1, -1, 0, 0, 0), 2);
  EXPECT_EQ(effects_of(2, EFFECT_RING), 12) << "the ring's lights";
  EXPECT_EQ(create_space_object(world.get(), 101, -1, 1, -1, 0, 0, 0), 3);
  // Every turret is a pair of effects, a base and a barrel, so four turrets give four of each
  // kind.
  EXPECT_EQ(effects_of(3, EFFECT_TURRET_BASE), 4) << "the type's turrets";
  EXPECT_EQ(effects_of(3, EFFECT_TURRET_BARREL), 4);
  EXPECT_EQ(effects_of(0, EFFECT_TURRET_BASE), 0) << "type 19 has none";
}

TEST_F(WorldTest, ANegativeTypeSlotIsReusedAndAFullTableGivesMinusOne) {
  // The type alone marks a slot as taken, so setting it is enough to fill the table without
  // creating anything.
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot) object(slot).m_Type = 1;
  EXPECT_EQ(find_free_object_slot(world.get()), -1);
  EXPECT_EQ(create_space_object(world.get(), 19, -1, 0, -1, 0, 0, 0), -1);
  EXPECT_EQ(create_parked_object(world.get(), 19, -1, 0, -1, 0, 0, 0), -1);
  object(77).m_Type = -1;
  object(120).m_Type = 0;
  // Both -1 and 0 count as free and the lowest slot wins, so 77 comes before 120. The search
  // reserves nothing: 77 is taken once the creation below gives it a type above 0, and then 120 is
  // next.
  EXPECT_EQ(find_free_object_slot(world.get()), 77);
  EXPECT_EQ(create_parked_object(world.get(), 19, -1, 0, -1, 0, 0, 0), 77);
  EXPECT_EQ(find_free_object_slot(world.get()), 120);
}

TEST_F(WorldTest, AModelWithoutRoomRefusesCreationAndReplacementFallsBackToAFlash) {
  // Leave less than MODEL_ROOM free in the arena's heap.
  void* hog = mem_heap_alloc(render_heap, size_t(mem_heap_free_bytes(render_heap) - MODEL_ROOM));
  ASSERT_NE(hog, nullptr);
  EXPECT_EQ(create_space_object(world.get(), 19, -1, 0, -1, 0, 0, 0), -1);
  // Types without a model need no room; a cached model needs none either.
  const int32_t camera = create_space_object(world.get(), TYPE_CAMERA, -1, 2, -1, 0, 0, 0);
  // Slot 0 shows that the creation refused above left nothing behind.
  EXPECT_EQ(camera, 0);
  // Type 19 uses cache row 1. Marking one level as loaded makes the model count as cached, so the
  // check for room is passed though the heap is still full.
  world->m_ModelCache[1].m_nLoaded = 1;
  const int32_t ship = create_space_object(world.get(), 19, -1, 0, -1, 0, 0, 0);
  EXPECT_EQ(ship, 1);
  // The model of type 90 is not cached and has no room. The object is already in the world, so it
  // turns into a flash in its own slot and burns out, where a creation would just return -1.
  replace_space_object(world.get(), ship, 90);
  EXPECT_EQ(object(ship).m_Type, TYPE_FLASH);
  EXPECT_GT(object(ship).m_Life, 0);
  mem_heap_free(render_heap, hog);
}

TEST_F(WorldTest, ASmallFlashTakesRowZeroAndAFlashARandomRowOneToSeven) {
  const int32_t small = create_space_object(world.get(), TYPE_SMALL_FLASH, -1, 2, -1, 0, 0, 0);
  ASSERT_GE(small, 0);
  // The numbers fit the rule checked for the other flashes below: shapes 349 up to but not
  // including 354 are 5 frames, and 2 * 5 gives a life of 10.
  EXPECT_EQ(object(small).m_Life, 10);
  EXPECT_EQ(object(small).m_Overlay, 349);
  EXPECT_EQ(object(small).m_StoredIndex, 354);
  EXPECT_EQ(object(small).m_Flags, 0);

  // Each flash matches the row its first shape names; over many flashes every
  // row 1-7 comes up and row 0 never does.
  std::set<int> rows;
  // At equal odds, one given row would be missed by all 200 draws with a chance of (6/7)^200,
  // about 4 in 10^14, so a missing row points to the choice and not to luck.
  for (int i = 0; i < 200; ++i) {
    const int32_t slot = create_space_object(world.get(), TYPE_FLASH, -1, 2, -1, 0, 0, 0);
    ASSERT_GE(slot, 0);
    const SPACE_OBJECT& o = object(slot);
    int row = -1;
    // The row is found back from the first shape, which works as long as no two rows start with
    // the same one. With no match row stays -1 and the assertion below stops the test before the
    // table is read at that index.
    for (int r = 0; r < FLASH_ROWS; ++r)
      if (flash_table[r].m_Start == o.m_Overlay) row = r;
    ASSERT_GE(row, 1) << o.m_Overlay;
    ASSERT_LE(row, 7) << o.m_Overlay;
    EXPECT_EQ(o.m_Life, 2 * flash_table[row].m_Frames);
    EXPECT_EQ(o.m_StoredIndex, flash_table[row].m_Start + flash_table[row].m_Frames);
    rows.insert(row);
    // Giving the slot back lets the next flash reuse it; otherwise the flashes would pile up in
    // the table.
    remove_space_object(world.get(), slot);
  }
  EXPECT_EQ(rows.size(), 7u);
}

TEST_F(WorldTest, AParkedObjectHasTheOddStrategyAndAHiddenActor) {
  init_effects(world.get());
  const int32_t slot = create_parked_object(world.get(), 19, -1, 2, -1, 1000, -2000, 3000);
  ASSERT_EQ(slot, 0);
  const SPACE_OBJECT& o = object(slot);
  // Bit 0 of the strategy marks the parked variant: 46 | 1 = 47.
  EXPECT_EQ(o.m_Strat, 47);
  EXPECT_EQ(o.m_Loc, 0);
  EXPECT_EQ(o.m_pActor->m_Kind, KIT_ACTOR_NONE);
  // A parked object keeps its place in these whole-number coordinates, while a local one has it in
  // the actor's matrix.
  EXPECT_EQ(o.m_X, 1000);
  EXPECT_EQ(o.m_Y, -2000);
  EXPECT_EQ(o.m_Z, 3000);
  EXPECT_EQ(o.m_Flags, 0);
  EXPECT_EQ(world->m_ModelCache[1].m_Counts[0], 0) << "a parked object loads no model";
  const int32_t turrets = create_parked_object(world.get(), 101, -1, 2, -1, 1000, -2000, 3000);
  EXPECT_EQ(effects_of(turrets, EFFECT_TURRET_BASE), 0) << "effects wait for activation";
}

TEST_F(WorldTest, ReplacementKeepsParkedOrLocalAndTakesTheNewTypesStrategyVariant) {
  init_effects(world.get());
  const int32_t parked = create_parked_object(world.get(), 19, -1, 2, -1, 10, 20, 30);
  replace_space_object(world.get(), parked, 90);
  const SPACE_OBJECT& p = object(parked);
  EXPECT_EQ(p.m_Type, 90);
  EXPECT_EQ(p.m_Strat, object_type_table[90].m_Strategy | 1);
  EXPECT_EQ(p.m_Loc, 0);
  EXPECT_EQ(p.m_pActor->m_Kind, KIT_ACTOR_NONE);
  EXPECT_EQ(p.m_X, 10);
  EXPECT_EQ(p.m_Pilot, object_type_table[90].m_Pilot);
  // The count must stay at 0. Releasing a model for an object that never acquired one would bring
  // it to -1 and upset the count for later users.
  EXPECT_EQ(world->m_ModelCache[1].m_Counts[0], 0) << "a parked object held no model";

  const int32_t local = create_space_object(world.get(), 19, -1, 2, -1, 4.0f, 5.0f, 6.0f);
  KIT_MATRIX34 m;
  kit_matrix34_identity(&m);
  // An effect tied to the object, so that its going can be seen after the replacement.
  ASSERT_GE(spawn_effect(world.get(), nullptr, local, {0, 0, 0}, m, 1, EFFECT_ONE_SHOT, 0), 0);
  // With the log emptied here, the release found below must come from the replacement.
  ves::clear_placeholder_calls();
  replace_space_object(world.get(), local, 92);
  const SPACE_OBJECT& l = object(local);
  EXPECT_EQ(l.m_Strat, object_type_table[92].m_Strategy);
  EXPECT_EQ(l.m_pActor->m_Kind, KIT_ACTOR_MODEL);
  EXPECT_EQ(l.m_pPosition[1], 5.0f) << "the position stays";
  EXPECT_EQ(l.m_Shields[0], object_type_table[92].m_Shield);
  EXPECT_EQ(effects_of(local, EFFECT_ONE_SHOT), 0) << "the old type's effects go";
  EXPECT_EQ(world->m_ModelCache[1].m_Counts[0], 0) << "the old type's model lost its user";
  EXPECT_TRUE(called("release_pilot_picture 58"));
  EXPECT_EQ(world->m_ModelCache[object_type_table[92].m_Model].m_Counts[0], 1);
}

TEST_F(WorldTest, RemovingTheTowedHoldClearsTheHoldTypeAndTheCrewLists) {
  player_state.m_HoldType = 2;
  const int32_t hold = create_space_object(world.get(), 39, -1, 0, -1, 0, 0, 0);
  const int32_t wingman = create_space_object(world.get(), 20, -1, 0, -1, 0, 0, 0);
  const int32_t escort = create_space_object(world.get(), 112, -1, 0, -1, 0, 0, 0);
  // Creation does not enter an object in these roles, so the test sets them by hand. Removal has
  // to compare the slot with each of them, as a slot number left behind would later name whatever
  // object takes that slot.
  world->m_HoldObject = hold;
  world->m_WingmanObject = wingman;
  world->m_Escorts[4] = escort;
  remove_space_object(world.get(), wingman);
  EXPECT_EQ(world->m_WingmanObject, -1);
  // Removing another object of the crew must not touch the hold's type.
  EXPECT_EQ(player_state.m_HoldType, 2);
  remove_space_object(world.get(), escort);
  EXPECT_EQ(world->m_Escorts[4], -1);
  remove_space_object(world.get(), hold);
  EXPECT_EQ(world->m_HoldObject, -1);
  EXPECT_EQ(player_state.m_HoldType, -1);
  EXPECT_EQ(object(hold).m_Type, 0);
  EXPECT_EQ(object(hold).m_Flags, 0);
  EXPECT_EQ(object(hold).m_pActor->m_Kind, KIT_ACTOR_NONE);

  // Replacing the hold loses it too.
  player_state.m_HoldType = 1;
  world->m_HoldObject = create_space_object(world.get(), 38, -1, 0, -1, 0, 0, 0);
  // The object lives on in its slot as type 70, but it is no longer a hold, so both the slot
  // number and the hold type go back to -1.
  replace_space_object(world.get(), world->m_HoldObject, 70);
  EXPECT_EQ(world->m_HoldObject, -1);
  EXPECT_EQ(player_state.m_HoldType, -1);
}

TEST_F(WorldTest, RemovingOrReplacingThePlayersTargetTellsTheCockpitAndFreesItsLight) {
  world->m_PlayerObject = create_space_object(world.get(), 19, -1, 0, -1, 0, 0, 0);
  const int32_t target = create_space_object(world.get(), 90, -1, 4, -1, 0, 0, -50.0f);
  object(world->m_PlayerObject).m_Target = int16_t(target);
  world->m_Lights[3].m_Object = int16_t(target);
  // A light in use is tied to its object twice, by the slot number and as a child of the object's
  // actor. Both ties have to be cut, or the light could not be handed to another object.
  kit_actor_add(object(target).m_pActor, world->m_Lights[3].m_pActor);
  kit_light_enable(world->m_Lights[3].m_pActor);
  // A ship of the player's system for the target to step on to.
  const int32_t next = create_space_object(world.get(), 19, -1, 4, -1, 0, 0, -80.0f);
  object(next).m_Nav = int16_t(player_state.m_CurrentSystem);
  replace_space_object(world.get(), target, 91);
  EXPECT_EQ(object(world->m_PlayerObject).m_Target, next);
  EXPECT_EQ(world->m_Lights[3].m_Object, -1);
  EXPECT_EQ(world->m_Lights[3].m_pActor->m_pParent, nullptr);

  // Removed, it is scanned out of the situation (no base is left) and the
  // target steps on.
  object(world->m_PlayerObject).m_Target = int16_t(target);
  // Slot 7 is empty and stands for an outdated result. A scan finds no base and writes -1, so the
  // value tells whether a scan took place.
  world->m_NearestBase = 7;
  remove_space_object(world.get(), target);
  EXPECT_EQ(world->m_NearestBase, -1);
  EXPECT_EQ(object(world->m_PlayerObject).m_Target, next);

  world->m_NearestBase = 7;
  // This object takes the slot the target left free, but the player's target is next by now, so
  // removing it must start no scan.
  const int32_t other = create_space_object(world.get(), 90, -1, 4, -1, 0, 0, 0);
  remove_space_object(world.get(), other);
  EXPECT_EQ(world->m_NearestBase, 7) << "not the player's target: no scan";
}

TEST_F(WorldTest, ClearingRemovesEveryObjectAndThePreloadedMarks) {
  create_space_object(world.get(), 19, -1, 0, -1, 0, 0, 0);
  create_parked_object(world.get(), 90, -1, 4, -1, 0, 0, 0);
  object(60).m_Type = -1;
  // Rows 3 and 9 mix the preloaded mark with real user counts and an unused level, to show that
  // clearing tells them apart.
  world->m_ModelCache[3] = {2, 0, {MODEL_PRELOADED, MODEL_PRELOADED, -1}, {4, 5, -1}};
  world->m_ModelCache[9] = {3, 0, {2, MODEL_PRELOADED, 0}, {6, 7, 8}};
  clear_space_objects(world.get());
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT; ++slot) EXPECT_LE(object(slot).m_Type, 0) << slot;
  EXPECT_EQ(object(60).m_Type, -1) << "only TYPE above 0 is removed";
  // Each preloaded mark becomes 0, a level with no users. The -1 in row 3 and the count of 2 in
  // row 9 stay, so {2, PRELOADED, 0} turns into {2, 0, 0}.
  const int16_t counts3[3] = {0, 0, -1}, counts9[3] = {2, 0, 0};
  for (int level = 0; level < 3; ++level) {
    EXPECT_EQ(world->m_ModelCache[3].m_Counts[level], counts3[level]);
    EXPECT_EQ(world->m_ModelCache[9].m_Counts[level], counts9[level]);
  }
}

TEST_F(WorldTest, LoadoutsCopyKindsAndTheChargesOfMounts) {
  const int32_t slot = create_space_object(world.get(), 19, -1, 0, -1, 0, 0, 0);
  const SPACE_OBJECT& o = object(slot);
  // An unused entry has kind -1 and count 0. It cannot be marked by kind 0, because 0 is a real
  // missile kind: the first two missile entries carry it.
  const int32_t kinds[8] = {21, 17, 10, 14, -1, -1, -1, -1}, counts[8] = {15, 10, 1, 1, 0, 0, 0, 0};
  const int32_t missiles[8] = {0, 0, 2, 3, 4, -1, -1, -1}, guns[8] = {1, 1, 1, 1, -1, -1, -1, -1};
  for (int k = 0; k < LOADOUT_ENTRIES; ++k) {
    EXPECT_EQ(o.m_Mounts[k].m_Kind, kinds[k]) << k;
    EXPECT_EQ(o.m_Mounts[k].m_Count, counts[k]) << k;
    EXPECT_EQ(o.m_Missiles[k].m_Kind, missiles[k]) << k;
    EXPECT_EQ(o.m_Guns[k].m_Kind, guns[k]) << k;
  }
  // The camera type has no loadout row: it carries nothing.
  const int32_t camera = create_space_object(world.get(), TYPE_CAMERA, -1, 2, -1, 0, 0, 0);
  for (int k = 0; k < LOADOUT_ENTRIES; ++k) {
    EXPECT_EQ(object(camera).m_Mounts[k].m_Kind, -1);
    EXPECT_EQ(object(camera).m_Mounts[k].m_Count, 0);
    EXPECT_EQ(object(camera).m_Guns[k].m_Kind, -1);
  }
}

TEST_F(WorldTest, ResetGivesTheStartingValuesAndAFreshRegistration) {
  SPACE_OBJECT& o = object(31);
  // The fields are dirtied first with values other than the expected ones, so that a field the
  // reset skips shows up.
  o.m_Type = 90;
  o.m_Clan = 5;
  o.m_Anger = 60;
  o.m_Foe = 3;
  o.m_Signal = 2;
  o.m_Speed = 1.5f;
  o.m_Drift[2] = 0.5f;
  o.m_YawRate = 2.0f;
  o.m_Bays[2].m_Content = 19;
  // This name has 29 characters and the new ID has 9, so a plain string copy would leave old
  // letters behind the new terminator.
  std::strcpy(o.m_Id, "Old name that was long enough");
  o.m_pActor->m_Kind = KIT_ACTOR_MODEL;
  reset_space_object(world.get(), 31);
  EXPECT_EQ(o.m_Type, 0);
  EXPECT_EQ(o.m_Clan, CLAN_NEUTRAL);
  EXPECT_EQ(o.m_Anger, 0);
  EXPECT_EQ(o.m_Foe, -1);
  EXPECT_EQ(o.m_Signal, -1);
  EXPECT_EQ(o.m_Overlay, -1);
  EXPECT_EQ(o.m_Leader, -1);
  EXPECT_EQ(o.m_Target, -1);
  EXPECT_EQ(o.m_Duration, DUR_LOCAL);
  EXPECT_EQ(o.m_Loc, 1);
  EXPECT_EQ(o.m_Pilot, 0);
  EXPECT_EQ(o.m_Speed, 0.0f);
  EXPECT_EQ(o.m_Drift[2], 0.0f);
  EXPECT_EQ(o.m_YawRate, 0.0f);
  EXPECT_EQ(o.m_Bays[2].m_Content, -1);
  EXPECT_EQ(o.m_Nav, 5);
  EXPECT_EQ(o.m_pActor->m_Kind, KIT_ACTOR_NONE);
  // One letter, three digits, '-', two digits, two letters.
  const std::string id = o.m_Id;
  ASSERT_EQ(id.size(), 9u) << id;
  for (size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    // An ID such as K123-45QZ fits: letters at 0, 7 and 8, the dash at 4 and digits at 1 to 3, 5
    // and 6.
    if (i == 0 || i >= 7)
      EXPECT_TRUE(c >= 'A' && c <= 'Z') << id;
    else if (i == 4)
      EXPECT_EQ(c, '-') << id;
    else
      EXPECT_TRUE(c >= '0' && c <= '9') << id;
  }
  // The length of 9 already proves the terminator at index 9, so the check for leftovers starts at
  // 10.
  for (size_t i = 10; i < OBJECT_ID_SIZE; ++i) EXPECT_EQ(o.m_Id[i], 0) << "no trace of the old name";
}

TEST_F(WorldTest, FixedObjectsFillTheFirstSlotsWithTheirClansRolesAndFormations) {
  // Names from the game texts: rows 9 and 10 share text 454; a name longer
  // than an ID keeps 31 characters.
  std::vector<std::string> texts(474);
  texts[454] = "Hollow Station";
  texts[460] = "The Rookery of the Far Spire, its Outer Ring";
  ves::tools::Bytes table = ves::tools::write_text_table(texts);
  // game_texts points into the storage of table, which must therefore outlive the call below. The
  // pointer is cleared right after it, so that no later test reads freed memory.
  game_texts = reinterpret_cast<OFFSET_TEXT_TABLE*>(table.data());
  create_fixed_objects(world.get());
  game_texts = nullptr;
  EXPECT_STREQ(object(9).m_Id, "Hollow Station");
  EXPECT_STREQ(object(10).m_Id, "Hollow Station");
  EXPECT_STREQ(object(15).m_Id, "The Rookery of the Far Spire, i");
  EXPECT_STREQ(object(0).m_Id, "");
  for (int32_t b = 0; b < BASE_COUNT; ++b) {
    const SPACE_OBJECT& o = object(b);
    const BASE_ROW& row = base_table[b];
    const GEO_CELL cell = base_cell(b);
    EXPECT_EQ(o.m_Type, row.m_Type) << b;
    EXPECT_EQ(o.m_Loc, 0) << b;
    EXPECT_EQ(o.m_X, cell.x) << b;
    EXPECT_EQ(o.m_Y, cell.y) << b;
    EXPECT_EQ(o.m_Z, cell.z) << b;
    // Fixed objects start parked, so they have the odd variant of their type's strategy, and their
    // cell is their position.
    EXPECT_EQ(o.m_Strat, object_type_table[row.m_Type].m_Strategy | 1) << b;
    // A base of type 12 has CLAN_FIXED, formation 1 and the landing role; one of type 15 has clan
    // 6, formation 0 and no role.
    const int16_t clan = row.m_Type == 15 ? 6 : row.m_Type == 16 ? 7 : CLAN_FIXED;
    EXPECT_EQ(o.m_Clan, clan) << b;
    EXPECT_EQ(o.m_Formation, row.m_Type == 15 || row.m_Type == 16 ? 0 : 1) << b;
    EXPECT_EQ(o.m_Role, row.m_Type >= 11 && row.m_Type <= 14 ? ROLE_LANDING_STATION : ROLE_NONE) << b;
    EXPECT_EQ(o.m_Leader, -1) << b;
  }
  EXPECT_EQ(object(BASE_COUNT).m_Type, 0);
  // The bases fill slots 0 to BASE_COUNT - 1 and the slot after them is empty, so the ships begin
  // directly behind the bases.
  EXPECT_EQ(find_free_object_slot(world.get()), FIRST_SHIP_SLOT);
}

}  // namespace

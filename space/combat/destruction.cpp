// The ends of objects: a ship broken into debris and a flash, a mine going
// off, and the gates that take the player on for a fare.
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "game/state/game_state.h"
#include "space/ai/strategies.h"
#include "space/combat/collisions.h"
#include "space/combat/combat_sound.h"
#include "space/combat/weapons.h"
#include "space/geo/geography.h"
#include "space/motion/motion.h"
#include "space/world/object_geometry.h"
#include "space/world/object_table.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t EXPLOSION_SOUNDS = 6;
constexpr int32_t DEATH_VOLUME = 128, BLAST_VOLUME = 30;
constexpr int16_t FIRST_WRECK_DEBRIS = 68;
constexpr int32_t WRECK_KINDS = 3, DEBRIS_KINDS = 5;
// The drift of a piece of debris on each axis.
constexpr float SPIN_TABLE[8] = {-0.35f, -0.25f, -0.15f, -0.05f, 0.05f, 0.15f, 0.25f, 0.35f};
constexpr int32_t HIT_FLASH_ROW = 8;
constexpr int16_t MINE_LARGE = 52, MINE_WIDE = 53;
constexpr int32_t FIRST_GATE_SLOT = 17, LAST_GATE_SLOT = 28;

// The table has no zero, so a piece drifts by at least 0.05 on each axis; drift and target start
// equal.
void random_spin(SPACE_OBJECT& o) {
  for (float& d : o.m_DriftTarget) d = SPIN_TABLE[rand15() & 7];
  for (int a = 0; a < 3; ++a) o.m_Drift[a] = o.m_DriftTarget[a];
}

bool leaves_wreck(int16_t type) { return object_type_table[type].m_fWreck != 0; }

// Disabled: the object calls the coasting strategy, unless it is dying or
// disabled already.
void disable(SPACE_WORLD* world, int32_t slot) {
  // A ship already in its death strategy must not be pulled out of it, and a second hit must not
  // restart the coasting.
  const int16_t strat = world->m_Objects[slot].m_Strat;
  if (strat == STRAT_DEATH || strat == STRAT_DISABLED) return;
  call_strategy(world, slot, STRAT_DISABLED, 0);
  coast(world, slot);
}

}  // namespace

void become_hit_flash(SPACE_WORLD* world, int32_t slot) {
  replace_space_object(world, slot, TYPE_FLASH);
  SPACE_OBJECT& f = world->m_Objects[slot];
  const FLASH_ROW& r = flash_table[HIT_FLASH_ROW];
  // The life is twice the row's frame count, while the stored index is the end of the frames:
  // start 10 with 4 frames gives life 8 and end 14.
  f.m_Life = int16_t(2 * r.m_Frames);
  f.m_Overlay = r.m_Start;
  f.m_StoredIndex = int16_t(r.m_Start + r.m_Frames);
  attach_light(world, slot);
}

void destroy_ship(SPACE_WORLD* world, int32_t slot, int32_t flash) {
  SPACE_OBJECT& o = world->m_Objects[slot];
  const int16_t type = o.m_Type;
  // A flash cannot itself be destroyed, which would otherwise breed further flashes.
  if (type == TYPE_FLASH || type == TYPE_SMALL_FLASH) return;
  play_combat_sound(EXPLOSION_SOUNDS + rand15() % 3, DEATH_VOLUME);
  // Copied now because the slot is replaced or removed before the flash and debris are placed
  // here.
  const float at[3] = {o.m_pPosition[0], o.m_pPosition[1], o.m_pPosition[2]};
  const bool wreck = leaves_wreck(type);
  // About half the wrecks keep their slot as a piece of types 68 to 70; otherwise the slot is
  // freed.
  if (wreck && rand15() % 2 == 0) {
    replace_space_object(world, slot, int16_t(FIRST_WRECK_DEBRIS + rand15() % WRECK_KINDS));
    world->m_Objects[slot].m_Speed = 0.0f;
    random_spin(world->m_Objects[slot]);
  } else {
    remove_space_object(world, slot);
  }
  int32_t f = flash;
  if (f == -1)
    f = create_space_object(world, TYPE_FLASH, -1, CLAN_FIXED, -1, at[0], at[1], at[2]);
  else
    replace_space_object(world, f, TYPE_FLASH);
  if (f >= 0) {
    world->m_Objects[f].m_Speed = 0.0f;
    attach_light(world, f);
  }
  if (!wreck) return;
  // One draw decides all pieces, a bit each: r = 5 makes pieces 0 and 2 at high detail, but only
  // piece 0 at low detail.
  const int32_t r = rand15();
  const int32_t pieces = game_settings.m_GraphicDetail ? 3 : 2;
  for (int32_t k = 0; k < pieces; ++k) {
    if (!(r & (1 << k))) continue;
    const int32_t d =
        create_space_object(world, int16_t(FIRST_WRECK_DEBRIS + rand15() % DEBRIS_KINDS), -1, CLAN_FIXED, -1, at[0],
                            at[1], at[2]);
    if (d < 0) continue;
    random_spin(world->m_Objects[d]);
    // Up to 7 extra frames keep the pieces from all vanishing together.
    world->m_Objects[d].m_Life = int16_t(world->m_Objects[d].m_Life + (rand15() & 7));
  }
}

void mine_blast(SPACE_WORLD* world, int32_t mine, int32_t victim) {
  SPACE_OBJECT& m = world->m_Objects[mine];
  // Leader and type are read before the mine becomes a flash, which overwrites the object.
  const int16_t leader = m.m_Leader;
  if (leader == victim) return;
  play_combat_sound(EXPLOSION_SOUNDS + rand15() % 3, BLAST_VOLUME);
  const int16_t type = m.m_Type;
  const bool blast = type == MINE_LARGE || type == MINE_WIDE;
  const float radius = type == MINE_LARGE ? 300.0f : 400.0f;
  const float damage = type == MINE_LARGE ? 900.0f : 700.0f;
  // Done before the scan, so a neighbouring mine set off below finds a flash here and not a live
  // mine.
  become_hit_flash(world, mine);
  if (!blast) {
    disable(world, victim);
    return;
  }
  for (int32_t k = FIRST_SHIP_SLOT; k < SPACE_OBJECT_COUNT; ++k) {
    const SPACE_OBJECT& o = world->m_Objects[k];
    if (!(o.m_Flags & OBJECT_SHIP) || (o.m_Damage & DAMAGE_DEAD) || k == leader) continue;
    const float e = object_distance(world, mine, k);
    // At or beyond the radius nothing happens, which also keeps the damage below from going
    // negative.
    if (!(e < radius)) continue;
    // Mines in range go off in turn through recursion instead of taking damage.
    if (o.m_Flags & OBJECT_MINE) {
      mine_blast(world, k, mine);
      continue;
    }
    // Falls off linearly: type 52 at distance 100 gives 900 * 200 / 300 = 600, of which
    // apply_damage takes 150 off each shield.
    const int16_t hit = int16_t(damage * (radius - e) / radius);
    // Must precede the damage, since a kill pays its bounty according to the aggressor set here.
    anger_object(world, k, leader, hit);
    apply_damage(world, k, hit, FACING_ALL);
  }
}

void gate_contact(SPACE_WORLD* world, int32_t gate, int32_t other) {
  // Only the fixed objects of the base table's gate rows have a pair: a
  // type-18 object made elsewhere would read past the table's end.
  if (gate < FIRST_GATE_SLOT || gate > LAST_GATE_SLOT || world->m_Objects[gate].m_Type != TYPE_RING) return;
  if (other != world->m_PlayerObject || player_state.m_Credits < GATE_FARE) return;
  // Flipping the lowest bit of the offset pairs neighbours: 17 with 18, and 28 (offset 11) with 27
  // (offset 10).
  const int32_t pair = ((gate - FIRST_GATE_SLOT) ^ 1) + FIRST_GATE_SLOT;
  SPACE_OBJECT& p = world->m_Objects[other];
  p.m_DestNav = int16_t(nav_column(base_table[pair].m_Nav));
  p.m_fJump = 1;
  change_credits(world, -GATE_FARE);
  p.m_Target = -1;
  // Saved before set_strategy replaces it with the jump.
  p.m_SavedStrat = p.m_Strat;
  set_strategy(world, other, STRAT_GATE_JUMP);
  p.m_Wait = 1;
}

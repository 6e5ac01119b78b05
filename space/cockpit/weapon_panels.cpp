// The slides' switches and the weapon panels the keys work: panel
// selection, the missile and gun switches, missile fire and the
// countermeasure drop.
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/sound/sound.h"
#include "game/state/game_state.h"
#include "space/cockpit/cockpit.h"
#include "space/cockpit/targeting.h"
#include "space/combat/weapons.h"
#include "space/resources/space_resources.h"
#include "space/speech/pilots.h"
#include "space/world/space_world.h"

namespace {

// Keeps each slide's active flag and step, the selected slot of each weapon list and the loaded
// counts in agreement. The first call to open a weapon panel only starts its slide; a call on an
// active slide renews its timer and may move the selection. Toggles act on the selected slot,
// missile fire on every armed one. A launch lowers both the slot's count in the shared ship_mounts
// and the total in the world, so the two must change together.
constexpr int32_t SOUND_VOLUME = 128, SOUND_ONCE = 1, PAN_CENTRE = 64;
constexpr int32_t MISSILE_HOLD = 18, GUN_HOLD = 60, COUNTERMEASURE_HOLD = 30;
constexpr int32_t FIRST_COUNTERMEASURE_TYPE_OFFSET = 35;  // kind + 35: types 52-56
constexpr int32_t DECOY_KIND = 20, STRONG_DECOY_KIND = 21;
constexpr int32_t DECOY_CHANCE = 16383, STRONG_DECOY_CHANCE = 24575;
constexpr KIT_VECTOR3 COUNTERMEASURE_POINT = {0.0f, -0.5f, 0.0f};

// The slides of the three weapon panels by mode 1-3.
constexpr int32_t PANEL_SLIDES[4] = {-1, SLIDE_GUNS, SLIDE_MISSILES, SLIDE_COUNTERMEASURES};

// The pointer leads into the shared ship_mounts, so lowering a count through it changes the ship's
// real load.
MOUNT_ENTRY* mount_list(int32_t list) { return ship_mounts.m_Lists[list]; }

// The equipment list can hold other kinds too, so a count alone does not make an entry droppable.
bool is_countermeasure(const MOUNT_ENTRY& e) {
  return e.m_Kind >= FIRST_COUNTERMEASURE && e.m_Kind <= LAST_COUNTERMEASURE;
}

// The next slot after from (wrapping after 7) whose entry the test takes;
// from itself when no other does.
template <typename TEST>
int32_t next_slot(int32_t list, int32_t from, TEST takes) {
  const MOUNT_ENTRY* entries = mount_list(list);
  for (int32_t k = 1; k <= MOUNT_ENTRY_COUNT; ++k) {
    // From slot 6 the search tries 7, 0, 1 and so on, and 6 itself last. A negative start could
    // give a negative index, hence slot_of at the callers that read the world's selection.
    const int32_t slot = (from + k) % MOUNT_ENTRY_COUNT;
    if (takes(entries[slot])) return slot;
  }
  return from;
}

bool has_count(const MOUNT_ENTRY& e) { return e.m_Count != 0; }

// A selection read from the world, kept inside the eight slots.
int32_t slot_of(int32_t selection) { return selection >= 0 && selection < MOUNT_ENTRY_COUNT ? selection : 0; }

// The slide's close timer starts over within its hold.
void hold_open(COCKPIT_SLIDE& s, int32_t hold) { s.m_Step = s.m_Step % hold + hold; }

}  // namespace

void play_cockpit_sound(int32_t n) {
  if (game_settings.m_GlobalSound && game_settings.m_SpaceSfx)
    play_sound(&space_sounds, n, SOUND_VOLUME, SOUND_ONCE, PAN_CENTRE, no_pitch_shift());
}

void say_computer_line(SPACE_WORLD* world, int32_t line) {
  if (game_settings.m_GlobalSound && game_settings.m_CompSpeech) play_speech(world, &world->m_VoxlBig, line, 0);
}

void start_slide(SPACE_WORLD* world, int32_t n, int32_t value) {
  COCKPIT_SLIDE& s = world->m_Slides[n];
  s.m_Value = value;
  if (s.m_Active) {
    // A slide already out, or on its way back, jumps to the open step without replaying its sound.
    s.m_Step = SLIDE_OPEN;
    return;
  }
  s.m_Active = 1;
  s.m_Step = 0;
  play_cockpit_sound(SOUND_SWITCH);
}

void close_slide(SPACE_WORLD* world, int32_t n) {
  COCKPIT_SLIDE& s = world->m_Slides[n];
  if (!s.m_Active) return;
  s.m_Value = 0;
  // The slide stays active while it closes, so an open call arriving meanwhile takes the repeat
  // branch, not the fresh start.
  s.m_Step = SLIDE_CLOSING;
}

void show_weapon_panel(SPACE_WORLD* world, uint8_t mode) {
  // The slide of the chosen mode is left alone: opening it is the caller's part.
  for (uint8_t other = PANEL_GUNS; other <= PANEL_COUNTERMEASURES; ++other)
    if (other != mode) close_slide(world, PANEL_SLIDES[other]);
  world->m_PanelMode = mode;
}

void open_missile_panel(SPACE_WORLD* world) {
  COCKPIT_SLIDE& s = world->m_Slides[SLIDE_MISSILES];
  if (!s.m_Active) {
    s.m_Active = 1;
    s.m_Step = 0;
    play_cockpit_sound(SOUND_SWITCH);
    return;
  }
  // The new step lies between one hold and just under two: with a hold of 18, step 40 becomes 40 %
  // 18 + 18 = 22.
  hold_open(s, MISSILE_HOLD);
  if (world->m_MissilesLoaded >= 2)
    world->m_SelMissile = next_slot(MOUNT_LAUNCHERS, slot_of(world->m_SelMissile), has_count);
}

void open_gun_panel(SPACE_WORLD* world) {
  COCKPIT_SLIDE& s = world->m_Slides[SLIDE_GUNS];
  if (!s.m_Active) {
    s.m_Active = 1;
    s.m_Step = 0;
    play_cockpit_sound(SOUND_SWITCH);
    return;
  }
  hold_open(s, GUN_HOLD);
  if (world->m_GunsFitted > 0) world->m_SelGun = next_slot(MOUNT_GUNS, slot_of(world->m_SelGun), has_count);
}

void open_countermeasure_panel(SPACE_WORLD* world) {
  COCKPIT_SLIDE& s = world->m_Slides[SLIDE_COUNTERMEASURES];
  // The sound at the end plays on either path here, and a single loaded countermeasure is enough
  // to renew the timer.
  if (!s.m_Active) {
    s.m_Active = 1;
    s.m_Step = 0;
  } else if (world->m_CountermeasuresLoaded > 0) {
    hold_open(s, COUNTERMEASURE_HOLD);
    world->m_SelCountermeasure =
        next_slot(MOUNT_EQUIPMENT, slot_of(world->m_SelCountermeasure),
                  [](const MOUNT_ENTRY& e) { return has_count(e) && is_countermeasure(e); });
  }
  play_cockpit_sound(SOUND_SWITCH);
}

void toggle_missile_arm(SPACE_WORLD* world) {
  // With fewer than two missiles loaded there is no choice to make, so the arming stays as it is.
  if (!world->m_Slides[SLIDE_MISSILES].m_Active || world->m_MissilesLoaded < 2) return;
  int16_t& armed = world->m_MissileArmed[slot_of(world->m_SelMissile)];
  armed = int16_t(!armed);
  play_cockpit_sound(SOUND_SWITCH);
}

void toggle_gun(SPACE_WORLD* world) {
  if (!world->m_Slides[SLIDE_GUNS].m_Active) return;
  uint8_t& enabled = world->m_GunEnabled[slot_of(world->m_SelGun)];
  enabled = uint8_t(!enabled);
  play_cockpit_sound(SOUND_SWITCH);
}

void toggle_damage_panels(SPACE_WORLD* world) {
  COCKPIT_SLIDE& damage = world->m_Slides[SLIDE_DAMAGE];
  if (damage.m_Active) {
    damage.m_Step = SLIDE_CLOSING;
  } else {
    damage.m_Active = 1;
    damage.m_Step = 0;
  }
  play_cockpit_sound(SOUND_SWITCH);
  COCKPIT_SLIDE& own = world->m_Slides[SLIDE_OWN_SHIP];
  if (!own.m_Active) {
    own.m_Active = 1;
    own.m_Step = 0;
  }
}

void fire_missiles(SPACE_WORLD* world) {
  const int32_t player = world->m_PlayerObject;
  const SPACE_OBJECT& p = world->m_Objects[player];
  // The lock must be exactly complete; any progress short of 1.0 fires nothing.
  if (p.m_Target == -1 || world->m_MissilesLoaded <= 0 || world->m_LockProgress != 1.0f) return;
  if (world->m_PanelMode != PANEL_MISSILES) {
    open_missile_panel(world);
    show_weapon_panel(world, PANEL_MISSILES);
  }
  // Asked after the panel is brought up, so a refused shot still shows the missiles.
  if (!targeting_gate(world)) return;
  const MOUNT_POINTS& points = ship_mount_points(ship_class_of(world, p.m_Type));
  MOUNT_ENTRY* launchers = mount_list(MOUNT_LAUNCHERS);
  int32_t launched = 0;
  // One call fires every armed slot, one missile from each, slot k leaving from its own mount
  // point.
  for (int32_t k = 0; k < MOUNT_ENTRY_COUNT; ++k) {
    if (!world->m_MissileArmed[k]) continue;
    const int32_t kind = launchers[k].m_Kind;
    if (kind < 0 || kind >= MISSILE_KIND_COUNT || launchers[k].m_Count <= 0) continue;
    // The missile leaves its slot only once it is out: a full object table
    // keeps it loaded and armed.
    if (launch_guided_missile(world, player, int16_t(FIRST_MISSILE_TYPE + kind), points.m_Points[MISSILE_POINTS + k]) < 0)
      break;
    world->m_MissileArmed[k] = 0;
    --launchers[k].m_Count;
    ++launched;
  }
  // Reached after an early break as well, so missiles already out are still taken off the total.
  world->m_MissilesLoaded -= launched;
  if (world->m_MissilesLoaded > 0) {
    // The next loaded slot is armed for the following shot: from slot 2 the search begins at 3.
    world->m_SelMissile = next_slot(MOUNT_LAUNCHERS, slot_of(world->m_SelMissile), has_count);
    world->m_MissileArmed[world->m_SelMissile] = 1;
  }
}

void launch_countermeasure(SPACE_WORLD* world) {
  if (world->m_CountermeasuresLoaded <= 0) return;
  const int32_t player = world->m_PlayerObject;
  // Slot and entry are fixed before the panel opens, because opening an active slide can move the
  // selection; the count must come off the slot that was released.
  const int32_t sel = slot_of(world->m_SelCountermeasure);
  MOUNT_ENTRY& entry = mount_list(MOUNT_EQUIPMENT)[sel];
  if (!is_countermeasure(entry) || entry.m_Count <= 0) return;
  const int32_t kind = entry.m_Kind;
  const int32_t launched =
      release_countermeasure(world, player, int16_t(kind + FIRST_COUNTERMEASURE_TYPE_OFFSET), COUNTERMEASURE_POINT);
  // A failed release leaves counts, selection and panel untouched.
  if (launched < 0) return;
  if (world->m_PanelMode != PANEL_COUNTERMEASURES) {
    open_countermeasure_panel(world);
    show_weapon_panel(world, PANEL_COUNTERMEASURES);
  }
  --entry.m_Count;
  if ((kind == DECOY_KIND || kind == STRONG_DECOY_KIND) && world->m_IncomingMissiles > 0) {
    const int32_t chance = kind == DECOY_KIND ? DECOY_CHANCE : STRONG_DECOY_CHANCE;
    // The collision pass counts the missiles aimed at the player; the scan ends once that many
    // were met, whether or not they were fooled.
    int32_t left = world->m_IncomingMissiles;
    for (int32_t k = 0; k < SPACE_OBJECT_COUNT && left > 0; ++k) {
      SPACE_OBJECT& o = world->m_Objects[k];
      if (!(o.m_Flags & OBJECT_MISSILE) || o.m_Target != player) continue;
      --left;
      // Each missile gets its own draw, and a fooled one now chases the released object. The
      // strong decoy's limit, 24575 against 16383, is half as high again.
      if (rand15() < chance) o.m_Target = int16_t(launched);
    }
  }
  --world->m_CountermeasuresLoaded;
  // The selection leaves the slot only when it is empty, and the search starts from the slot used.
  // After the last countermeasure no search is made.
  if (world->m_CountermeasuresLoaded > 0 && entry.m_Count == 0)
    world->m_SelCountermeasure = next_slot(MOUNT_EQUIPMENT, sel, [](const MOUNT_ENTRY& e) {
      return has_count(e) && is_countermeasure(e);
    });
}

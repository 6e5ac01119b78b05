// The situation scan: hostile ships and other craft in the bubble, the base
// and the backdrop planet in reach, the jump countdown and the six music
// variables (0-127) the flight's music cue reads, refreshed after each planet.
#include "space/flight/situation_scan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/settings.h"
#include "engine/sound/music.h"
#include "game/state/game_state.h"
#include "space/geo/geography.h"
#include "space/lines/vectors.h"
#include "space/world/object_geometry.h"
#include "space/world/space_world.h"

namespace {

// Rebuilds the picture of local space around the player on each scan. It clears the counts, walks
// the object table for bases, craft and hostiles, then derives the mystery, attacker and planet
// values. The order matters: the mystery step reads the threat the object walk has just summed,
// and the planet step comes last because it may call update_music, by which time the other values
// are new.
constexpr int32_t FIRST_HOSTILE_CLAN = 4, WARY_CLAN = 3;
constexpr int16_t FIRST_CRAFT_TYPE = 19, NOT_A_BASE_TYPE = 17, NEVER_HOSTILE_TYPE = 134;
// Slot 29 is the first ship slot but never counts as hostile.
constexpr int32_t FIRST_HOSTILE_SLOT = 30;
constexpr float NO_BASE_DISTANCE = 10666.0f;
constexpr double THREAT_REACH = 1024.0;
constexpr int32_t MUSIC_MAX = 127;
constexpr int32_t MYSTERY_GOAL = 80;
constexpr int32_t NEAR_MIN = 55, LOUD_MIN = 25, HEIGHT_NONE = 64;
constexpr float PLANET_START = 1000000.0f, PLANET_MUSIC_REACH = 30.0f, PLANET_MUSIC_NEAR = 15.0f;
// Without backdrop planets in the scene the departure planet is taken as the
// nearest, at this distance.
constexpr float DEPARTURE_PLANET_DISTANCE = 15.0f;

int32_t clamp_music(double v, int32_t low) { return int32_t(std::clamp(v, double(low), double(MUSIC_MAX))); }

bool in_bubble(const SPACE_WORLD* world, int32_t k) {
  const SPACE_OBJECT& o = world->m_Objects[k];
  return o.m_Type > 0 && o.m_Loc && k != world->m_CameraObject && k != world->m_PlayerObject;
}

// The largest offset plus a quarter of the other two.
float quick_distance(const float d[3]) {
  // Offsets of 8, 4 and 0 give 8 + 0.25 x 4 = 9, against a true length of about 8.94, without a
  // square root.
  const float a = std::fabs(d[0]), b = std::fabs(d[1]), c = std::fabs(d[2]);
  const float most = std::max({a, b, c});
  return most + 0.25f * (a + b + c - most);
}

void count_objects(SPACE_WORLD* world) {
  int32_t threat = 0;
  for (int32_t k = 0; k < SPACE_OBJECT_COUNT; ++k) {
    if (!in_bubble(world, k)) continue;
    const SPACE_OBJECT& o = world->m_Objects[k];
    const float d = object_distance(world, world->m_PlayerObject, k);
    if (o.m_Type < FIRST_CRAFT_TYPE && o.m_Type != NOT_A_BASE_TYPE) {
      world->m_BaseDistance = d;
      world->m_NearestBase = k;
    }
    // An object may count both here and as a hostile below, since the two tests are independent.
    if (o.m_Type >= FIRST_CRAFT_TYPE && o.m_Type < OBJECT_TYPE_COUNT && object_type_table[o.m_Type].m_Ship &&
        k != world->m_WingmanObject && k != world->m_HoldObject)
      ++world->m_EncounterCount;
    if (k >= FIRST_HOSTILE_SLOT && o.m_Type != NEVER_HOSTILE_TYPE && !(o.m_Flags & OBJECT_MISSILE) &&
        is_hostile(world, o)) {
      ++world->m_HostileCount;
      // A hostile at distance 512 adds 63 (63.5 cut), one at 0 adds 127, and one beyond 1024
      // subtracts. The inner clamp keeps the conversion to an integer in range; the sum is limited
      // to 0-127 only after the loop.
      threat += int32_t(std::clamp((THREAT_REACH - double(d)) * 127.0 * (1.0 / THREAT_REACH), -1e6, 1e6));
    }
  }
  world->m_MusicThreat = std::clamp(threat, 0, MUSIC_MAX);
}

void follow_mystery(SPACE_WORLD* world) {
  bool unknown = false;
  for (int32_t k = FIRST_SHIP_SLOT; k < SPACE_OBJECT_COUNT && !unknown; ++k)
    unknown = in_bubble(world, k) && !world->m_Objects[k].m_fIdentified;
  // An unidentified object sets the goal only while the summed threat is 0. The value then moves
  // one step per scan, so a rise from 0 to 80 takes 80 scans.
  world->m_MusicMysteryGoal = world->m_MusicThreat == 0 && unknown ? MYSTERY_GOAL : 0;
  if (world->m_MusicMystery < world->m_MusicMysteryGoal) ++world->m_MusicMystery;
  else if (world->m_MusicMystery > world->m_MusicMysteryGoal) --world->m_MusicMystery;
}

void follow_attacker(SPACE_WORLD* world) {
  const int32_t player = world->m_PlayerObject;
  for (int32_t k = FIRST_SHIP_SLOT; k < SPACE_OBJECT_COUNT; ++k) {
    if (!in_bubble(world, k) || world->m_Objects[k].m_Target != player) continue;
    const double d = object_distance(world, player, k);
    // At distance 128 this gives 63, and the loudness below gives 89. The floors of 55 and 25 keep
    // a distant attacker apart from none at all, which gives 0.
    world->m_MusicAttackerNear = clamp_music(std::trunc((THREAT_REACH - d) * 72.0 / THREAT_REACH), NEAR_MIN);
    world->m_MusicAttackerLoud = clamp_music(std::trunc((THREAT_REACH - d) * 102.0 / THREAT_REACH), LOUD_MIN);
    const float* a = world->m_Objects[k].m_pPosition;
    const float* p = world->m_Objects[player].m_pPosition;
    float n[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    vec3_normalise(n, n);
    // The y part of the unit vector from attacker to player runs from -1 to 1: -1 gives 0, level
    // gives 64, and 1 gives 128, cut to 127.
    world->m_MusicAttackerHeight = clamp_music(std::trunc((n[1] + 1.0f) * 64.0f), 0);
    return;
  }
  world->m_MusicAttackerNear = world->m_MusicAttackerLoud = 0;
  world->m_MusicAttackerHeight = HEIGHT_NONE;
}

void follow_planets(SPACE_WORLD* world) {
  world->m_MusicPlanet = 0;
  const bool refresh = game_settings.m_GlobalSound && game_settings.m_SpaceMusic && music_has_volume();
  const KIT_ACTOR* camera = world->m_pBackdropCamera;
  float best = PLANET_START;
  bool placed = false;
  for (int32_t p = 0; p < PLANET_COUNT; ++p) {
    const float* at = world->m_Backdrop[p].m_pPosition;
    if (at && camera) {
      placed = true;
      const float d[3] = {at[0] - camera->m_Matrix.m[3][0], at[1] - camera->m_Matrix.m[3][1],
                          at[2] - camera->m_Matrix.m[3][2]};
      const float D = quick_distance(d);
      if (D < best) {
        best = D;
        world->m_NearestPlanet = p;
        world->m_PlanetDistance = D;
      }
      // A planet at 20 gives 5 x 127 / 15, cut to 42; at 15 or nearer the value is 0.
      if (D < PLANET_MUSIC_REACH)
        world->m_MusicPlanet = clamp_music(std::trunc((D - PLANET_MUSIC_NEAR) * 127.0f * (1.0f / 15.0f)), 0);
    }
    if (refresh) update_music();
  }
  // Also reached when there is no backdrop camera. A departure that is not a planet leaves the
  // previous values in place.
  if (!placed && departure_location >= 0 && departure_location < PLANET_COUNT) {
    world->m_NearestPlanet = departure_location;
    world->m_PlanetDistance = DEPARTURE_PLANET_DISTANCE;
  }
}

}  // namespace

bool is_hostile(const SPACE_WORLD* world, const SPACE_OBJECT& o) {
  if (o.m_Clan >= FIRST_HOSTILE_CLAN) return true;
  if (o.m_Clan != WARY_CLAN || world->m_PlayerObject < 0) return false;
  const int16_t own = world->m_Objects[world->m_PlayerObject].m_Clan;
  return own >= 0 && own < CLAN_COUNT && world->m_ClanRelations[WARY_CLAN][own] >= 1;
}

void scan_flight_situation(SPACE_WORLD* world) {
  world->m_HostileCount = world->m_EncounterCount = world->m_MusicThreat = 0;
  world->m_NearestBase = -1;
  world->m_BaseDistance = NO_BASE_DISTANCE;
  // Runs down even without a player object and stops at 0: 10 left with a frame time of 20 gives
  // 0, not -10.
  world->m_JumpCountdown = std::max(0, world->m_JumpCountdown - world->m_FrameTime);
  if (world->m_PlayerObject < 0) return;
  count_objects(world);
  follow_mystery(world);
  follow_attacker(world);
  follow_planets(world);
}

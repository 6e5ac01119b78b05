// The star map's items, projection, picking, route and find box.
#include "space/screens/star_map_items.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "game/flow/texts/game_texts.h"
#include "space/geo/geography.h"
#include "space/geo/object_types.h"
#include "space/world/space_world.h"

namespace {

constexpr float FOCAL = 461.0357f;
constexpr float MAP_CENTRE_X = 288.0f, MAP_CENTRE_Y = 208.0f;
// One screen's width or height beyond a 640 x 480 area on each side. The limits also keep
// projected coordinates well inside the int16_t range they are stored in.
constexpr int32_t SEEN_X0 = -640, SEEN_X1 = 1280, SEEN_Y0 = -480, SEEN_Y1 = 960;
constexpr int32_t FIRST_PLANET_NAME = 425, FIRST_BASE_NAME = 445;
constexpr int32_t FIND_LETTERS = 2;
constexpr int32_t AFTERBURNER_FILL = 2560, BOMB_FILL = 10;
constexpr int16_t SYSTEM_MENDED = 255;

// Puts every system at 255 and the player's four shields and armour faces at the full values of
// the ship's type.
void mend_ship(SPACE_WORLD* world) {
  for (int16_t& c : world->m_SystemCondition) c = SYSTEM_MENDED;
  SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  const OBJECT_TYPE& type = object_type_table[p.m_Type];
  for (int f = 0; f < 4; ++f) {
    p.m_Shields[f] = type.m_Shield;
    p.m_Armour[f] = type.m_Armour;
  }
}

// The hidden codes, compared in full without regard to case; each acts in
// every frame in which the box holds it.
struct FIND_CODE {
  const char* m_pText;
  void (*m_Act)(SPACE_WORLD* world);
};
const FIND_CODE FIND_CODES[] = {
    {"FIX UM ON", mend_ship},
    {"BOLK BOLK", [](SPACE_WORLD* w) { w->m_AfterburnerFuel = AFTERBURNER_FILL; }},
    {"KORVEX", [](SPACE_WORLD* w) { w->m_Bombs = BOMB_FILL; }},
    {"GRAVY RUN", [](SPACE_WORLD* w) { w->m_GunHeat = 0; }},
    {"MY BUCKET", [](SPACE_WORLD* w) { w->m_fVulnerable = 0; }},
};

MAP_ITEM item_at(float x, float y, float z, uint8_t kind, int32_t number) {
  MAP_ITEM item{};
  item.m_Position[0] = x, item.m_Position[1] = y, item.m_Position[2] = z;
  item.m_Kind = kind;
  item.m_Number = number;
  return item;
}

// A local object's cell: its position in sixteenths, rounded down, from the
// bubble's centre.
int32_t local_cell(float position, int32_t centre) {
  // A NaN, an infinity or a huge value becomes 0, because converting it to int32_t would be
  // undefined.
  const float p = std::fabs(position) < 1.0e9f ? position : 0.0f;
  // The shift rounds negative values downwards where a division would round towards zero: -20 with
  // centre 100 gives -2 + 100 = 98, not 99.
  return (int32_t(p) >> 4) + centre;
}

// Only the typed length is compared, so a name matches when it starts with the text; an empty text
// would match every name, which the length test in find_selection prevents.
bool begins(const char* name, const char* text, size_t length) { return strncasecmp(name, text, length) == 0; }

}  // namespace

int32_t planet_at_nav(int32_t nav) {
  for (int32_t p = 0; p < PLANET_COUNT; ++p)
    if (nav_column(planet_table[p].m_Nav) == nav) return p;
  return -1;
}

int32_t base_at_nav(int32_t nav) {
  for (int32_t b = 0; b < BASE_COUNT; ++b)
    if (nav_column(base_table[b].m_Nav) == nav) return b;
  return -1;
}

// The nav points are written first so that an item's index is its nav number, which
// nearest_nav_item and find_selection rely on. Planets and ring bases relabel those entries in
// place instead of adding new ones, and objects are appended after them.
int32_t build_map_items(const SPACE_WORLD* world, MAP_ITEM* items) {
  int32_t n = 0;
  for (int32_t i = 0; i < NAV_POINT_COUNT; ++i) {
    const GEO_CELL c = nav_cell(i);
    items[n++] = item_at(float(c.x), float(c.y), float(c.z), MAP_NAV_POINT, i);
  }
  for (int32_t p = 0; p < PLANET_COUNT; ++p) {
    const int32_t nav = nav_column(planet_table[p].m_Nav);
    if (nav >= NAV_POINT_COUNT) continue;
    items[nav].m_Kind = MAP_PLANET;
    items[nav].m_Number = p;
  }
  // This pass runs after the planets, so a ring base takes over the marker of a planet at the same
  // nav point.
  for (int32_t b = 0; b < BASE_COUNT; ++b) {
    const int32_t nav = nav_column(base_table[b].m_Nav);
    if (base_table[b].m_Type != TYPE_RING || nav >= NAV_POINT_COUNT) continue;
    items[nav].m_Kind = MAP_SPECIAL_BASE;
    items[nav].m_Number = b;
  }
  // With 226 nav points and a capacity of 375, at most 149 objects fit; those in later slots are
  // left off the map.
  for (int32_t slot = 0; slot < SPACE_OBJECT_COUNT && n < MAP_ITEM_CAPACITY; ++slot) {
    const SPACE_OBJECT& o = world->m_Objects[slot];
    if (o.m_Type == 0 || slot == world->m_CameraObject || o.m_Type == TYPE_STELLAR || o.m_Type == TYPE_RING) continue;
    // A local object holds a position inside the bubble that must be turned into cells, while the
    // others already carry cell coordinates in m_X, m_Y and m_Z.
    if (o.m_Loc)
      items[n++] = item_at(float(local_cell(o.m_pPosition[0], world->m_CentreX)),
                           float(local_cell(o.m_pPosition[1], world->m_CentreY)),
                           float(local_cell(o.m_pPosition[2], world->m_CentreZ)), MAP_OBJECT, slot);
    else
      items[n++] = item_at(float(o.m_X), float(o.m_Y), float(o.m_Z), MAP_OBJECT, slot);
  }
  return n;
}

void project_map_items(MAP_ITEM* items, int32_t count, const KIT_MATRIX34& view) {
  for (int32_t i = 0; i < count; ++i) {
    MAP_ITEM& item = items[i];
    const KIT_VECTOR3 p = {item.m_Position[0], item.m_Position[1], item.m_Position[2]};
    KIT_VECTOR3 v;
    kit_matrix34_apply_point(&v, &p, &view);
    item.m_View[0] = v.x, item.m_View[1] = v.y, item.m_View[2] = v.z;
    // Cleared before the tests below, so an item that fails one is hidden but keeps its old screen
    // position; check m_fVisible before using m_ScreenX or m_ScreenY.
    item.m_fVisible = 0;
    // Points in front of the camera have negative z. Here and in the range test the condition is
    // negated as a whole, so that a NaN is rejected too.
    if (!(v.z < 0.0f)) continue;
    // Dividing by a negative z mirrors both axes: a view position of (1, 0, -10) lands at about x
    // = 242, left of the centre at 288.
    const float x = FOCAL * v.x / v.z + MAP_CENTRE_X, y = FOCAL * v.y / v.z + MAP_CENTRE_Y;
    if (!(x >= float(SEEN_X0) && x <= float(SEEN_X1) && y >= float(SEEN_Y0) && y <= float(SEEN_Y1))) continue;
    item.m_ScreenX = int16_t(x);
    item.m_ScreenY = int16_t(y);
    item.m_fVisible = 1;
  }
}

int32_t nearest_nav_item(const MAP_ITEM* items, int32_t x, int32_t y) {
  int32_t best = -1;
  int64_t best_distance = 0;
  for (int32_t i = 0; i < NAV_POINT_COUNT; ++i) {
    if (!items[i].m_fVisible) continue;
    // The squares and their sum are taken in 64 bits, so a distant point cannot overflow them.
    const int64_t dx = items[i].m_ScreenX - x, dy = items[i].m_ScreenY - y;
    const int64_t d = dx * dx + dy * dy;
    if (best < 0 || d < best_distance) best = i, best_distance = d;
  }
  return best;
}

// Tries a number first and returns at once if there is one; otherwise it looks through planet
// names, base names and then the hidden codes. The remembered selection stands whenever nothing
// matches.
int32_t find_selection(SPACE_WORLD* world, const char* text, int32_t remembered) {
  int32_t selection = remembered;
  int32_t number = 0;
  // Leading digits are enough, so "12abc" selects 12, while "300" is read as a number but leaves
  // the remembered selection in place.
  if (std::sscanf(text, "%d", &number) == 1) {
    // Only a nav point's number selects: a negative one would index before
    // the items and the route table.
    if (number >= 0 && number < NAV_POINT_COUNT) selection = number;
    return selection;
  }
  const size_t length = std::strlen(text);
  if (length < FIND_LETTERS) return selection;
  for (int32_t p = 0; p < PLANET_COUNT; ++p)
    if (begins(game_text(FIRST_PLANET_NAME + p), text, length)) {
      selection = nav_column(planet_table[p].m_Nav);
      break;
    }
  // This search runs even after a planet has matched, so a base whose name begins with the same
  // text wins.
  for (int32_t b = 0; b < BASE_COUNT; ++b)
    if (begins(game_text(FIRST_BASE_NAME + b), text, length)) {
      selection = nav_column(base_table[b].m_Nav);
      break;
    }
  // A code changes the flight but not the selection, which may still have been set by a name
  // above.
  for (const FIND_CODE& c : FIND_CODES)
    if (strcasecmp(text, c.m_pText) == 0) c.m_Act(world);
  return selection;
}

// The slides' contents: the missile, gun and countermeasure panels, the
// damage list, the own ship's and the target's shields and armour, and the
// target's data. Positions are screen pixels of the 640 x 480 cockpit.
#include <algorithm>
#include <cstdio>

#include "engine/core/display.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/gfx/text/text.h"
#include "game/flow/texts/game_texts.h"
#include "game/state/game_state.h"
#include "space/cockpit/cockpit.h"
#include "space/cockpit/cockpit_draw.h"
#include "space/cockpit/weapon_names.h"
#include "space/resources/space_resources.h"
#include "space/world/object_geometry.h"
#include "space/world/space_world.h"

namespace {

// Draws what stands on each slide once it is open. Every panel first calls draw_slide through
// draw_place, which also advances the animation, and leaves if the slide is not fully open. The
// weapon panels then walk the mount lists in the global ship_mounts and mark the entry the world
// has selected, while the two ship slides share draw_ship_quadrants, mirrored for the target.
// Drawing mostly reads state, but it moves the slides on and clears the hit marks it shows.
constexpr int32_t FONT_LARGE = 0, FONT_SMALL = 1;

// A slide: its first frame and anchor.
struct SLIDE_PLACE {
  int32_t m_Base, m_X, m_Y;
};
constexpr SLIDE_PLACE MISSILE_SLIDE = {274, 586, 65};
constexpr SLIDE_PLACE GUN_SLIDE = {266, 586, 192};
constexpr SLIDE_PLACE COUNTERMEASURE_SLIDE = {266, 586, 331};
constexpr SLIDE_PLACE DAMAGE_SLIDE = {250, 562, 429};
constexpr SLIDE_PLACE OWN_SHIP_SLIDE = {403, 387, 384};
constexpr SLIDE_PLACE TARGET_SHIP_SLIDE = {403, 141, 384};
constexpr SLIDE_PLACE TARGET_SLIDE = {266, 60, 412};

// Texts of the panels.
constexpr int32_t DAMAGE_TITLE = 34, FIRST_SYSTEM_NAME = 67, TARGET_TITLE = 74, NO_TARGET = 75, NO_MISSILES = 76,
                  NO_COUNTERMEASURES = 77, MISSILE_TITLE = 81, GUN_TITLE = 82, COUNTERMEASURE_TITLE = 83,
                  IDENTITY = 165, SPEED = 166, DISTANCE = 167, OUT_OF_RANGE = 168, NO_GUNS = 591, TYPE_NAME = 621;

// Shapes of the panels.
constexpr int32_t MISSILE_ICON = 284, ARMED_MISSILE_ICON = 293, GUN_ICON = 302, ENABLED_GUN_ICON = 309;
constexpr int32_t SELECT_TOP = 316, SELECT_BOTTOM = 317;
// The kind is added without taking off 17, so the plain icons are shapes 318-322 and the selected
// ones 323-327.
constexpr int32_t COUNTERMEASURE_ICON = 301, SELECTED_COUNTERMEASURE_ICON = 306;  // + kind (17-21)
constexpr int32_t MISSILE_PICTURE = 328, GUN_PICTURE = 337, COUNTERMEASURE_PICTURE = 344;
constexpr int32_t DAMAGE_BAR = 245;  // less condition / 10
constexpr int32_t OWN_SHIP = 411, OWN_FLASH = 412, TARGET_SHIP = 416, TARGET_FLASH = 417;
constexpr int32_t FIRST_TYPE_ICON = 59;

// The countermeasure panel's places; an eighth entry takes the lower
// row's next place.
constexpr int32_t COUNTERMEASURE_PLACES[8][2] = {{535, 291}, {560, 291}, {585, 291}, {610, 291},
                                                 {543, 320}, {568, 320}, {593, 320}, {618, 320}};

// A quadrant's frames: base + 0 (full) to base + 5 (gone), drawn at the
// picture's point plus the offset.
struct QUADRANT_ROW {
  int32_t m_Base, m_Dx, m_Dy;
};
constexpr QUADRANT_ROW OWN_SHIELDS[4] = {{373, 17, 0}, {367, 74, 5}, {355, 17, 49}, {361, 0, 12}};
constexpr QUADRANT_ROW OWN_ARMOUR[4] = {{397, 23, 10}, {391, 69, 14}, {379, 26, 50}, {385, 10, 21}};
// Offsets for mirrored drawing, using the same frames as the own ship. They are not its offsets
// negated: the frames from 367 lie at +74 there and at -39 here.
constexpr QUADRANT_ROW TARGET_SHIELDS[4] = {{373, 17, 0}, {367, -39, 5}, {355, 17, 49}, {361, 34, 12}};
constexpr QUADRANT_ROW TARGET_ARMOUR[4] = {{397, 11, 10}, {391, -36, 14}, {379, 8, 50}, {385, 24, 21}};
constexpr int32_t OWN_QUADRANT_X = 395, TARGET_QUADRANT_X = 211, QUADRANT_Y = 392;
constexpr int32_t OWN_PICTURE_X = 425, TARGET_PICTURE_X = 170, PICTURE_Y = 409;
// 65536 is a scale of one, so the negative value flips the shape at its full size.
constexpr int32_t MIRROR = -65536, UNIT_SCALE = 65536;

void text_at(SPACE_WORLD* world, int32_t font, int32_t x, int32_t y, int32_t text, int32_t align) {
  draw_cockpit_text(world, font, x, y, game_text(text), align);
}

void shape_at(int32_t n, int32_t x, int32_t y) { draw_shape(&screen_canvas, space_shapes, n, x, y); }

// Call it once per frame for each slide, even when there is nothing to show, because the call is
// also what moves the slide on.
bool draw_place(SPACE_WORLD* world, int32_t n, const SLIDE_PLACE& p) { return draw_slide(world, n, p.m_Base, p.m_X, p.m_Y); }

const MOUNT_ENTRY* list_of(int32_t list) { return ship_mounts.m_Lists[list]; }

void draw_missile_panel(SPACE_WORLD* world) {
  if (!draw_place(world, SLIDE_MISSILES, MISSILE_SLIDE)) return;
  text_at(world, FONT_LARGE, 580, 7, MISSILE_TITLE, ALIGN_CENTRE);
  // The slide still opens with nothing loaded and then carries only this text.
  if (world->m_MissilesLoaded <= 0) return text_at(world, FONT_SMALL, 583, 99, NO_MISSILES, ALIGN_CENTRE);
  const MOUNT_ENTRY* launchers = list_of(MOUNT_LAUNCHERS);
  int32_t shown = 0;
  for (int32_t k = 0; k < MOUNT_ENTRY_COUNT; ++k) {
    const int32_t kind = launchers[k].m_Kind;
    // Empty entries and kinds outside the missile range are passed over; the kind is added to a
    // shape number, so a stray one would pick an unrelated picture.
    if (launchers[k].m_Count == 0 || kind < 0 || kind >= MISSILE_KIND_COUNT) continue;
    // Counts the icons drawn, not the mount entries, so gaps in the list close up: the third icon
    // is at 535 + 28 = 563 whichever entry it comes from.
    const int32_t x = 535 + 14 * shown++;
    shape_at((world->m_MissileArmed[k] ? ARMED_MISSILE_ICON : MISSILE_ICON) + kind, x, 35);
    // The selection is an index into the mount list, so it is compared with k and not with the
    // icon's place.
    if (k == world->m_SelMissile) {
      shape_at(SELECT_TOP, x + 1, 24);
      shape_at(SELECT_BOTTOM, x + 1, 73);
    }
  }
  // Clamped before it is used as an index, so a selection outside the list shows the nearest
  // entry.
  const int32_t sel = std::clamp(world->m_SelMissile, 0, MOUNT_ENTRY_COUNT - 1);
  const int32_t kind = launchers[sel].m_Kind;
  // Only the kind is tested here, not the count, so a selected launcher with a count of zero keeps
  // its picture and name while other missiles remain.
  if (kind < 0 || kind >= MISSILE_KIND_COUNT) return;
  shape_at(MISSILE_PICTURE + kind, 537, 76);
  text_at(world, FONT_SMALL, 583, 114, missile_name_text(kind), ALIGN_CENTRE);
}

// Built like the missile panel, with icons 22 pixels apart and the enabled guns in their own set
// of shapes. The selection is again a mount index.
void draw_gun_panel(SPACE_WORLD* world) {
  if (!draw_place(world, SLIDE_GUNS, GUN_SLIDE)) return;
  text_at(world, FONT_LARGE, 580, 127, GUN_TITLE, ALIGN_CENTRE);
  if (world->m_GunsFitted <= 0) return text_at(world, FONT_SMALL, 583, 258, NO_GUNS, ALIGN_CENTRE);
  const MOUNT_ENTRY* guns = list_of(MOUNT_GUNS);
  int32_t shown = 0;
  for (int32_t k = 0; k < MOUNT_ENTRY_COUNT; ++k) {
    const int32_t kind = guns[k].m_Kind;
    if (guns[k].m_Count == 0 || kind < 0 || kind >= GUN_KIND_COUNT) continue;
    const int32_t x = 535 + 22 * shown++;
    shape_at((world->m_GunEnabled[k] ? ENABLED_GUN_ICON : GUN_ICON) + kind, x, 154);
    if (k == world->m_SelGun) {
      shape_at(SELECT_TOP, x + 1, 144);
      shape_at(SELECT_BOTTOM, x + 1, 203);
    }
  }
  // The clamp protects the array index and the next test the shape and text numbers; a selected
  // entry without a valid gun kind leaves the lower part empty.
  const int32_t kind = guns[std::clamp(world->m_SelGun, 0, MOUNT_ENTRY_COUNT - 1)].m_Kind;
  if (kind < 0 || kind >= GUN_KIND_COUNT) return;
  text_at(world, FONT_SMALL, 583, 254, gun_name_text(kind), ALIGN_CENTRE);
  shape_at(GUN_PICTURE + kind, 537, 213);
}

void draw_countermeasure_panel(SPACE_WORLD* world) {
  if (!draw_place(world, SLIDE_COUNTERMEASURES, COUNTERMEASURE_SLIDE)) return;
  text_at(world, FONT_LARGE, 580, 266, COUNTERMEASURE_TITLE, ALIGN_CENTRE);
  if (world->m_CountermeasuresLoaded <= 0) return text_at(world, FONT_SMALL, 583, 311, NO_COUNTERMEASURES, ALIGN_CENTRE);
  const MOUNT_ENTRY* items = list_of(MOUNT_EQUIPMENT);
  int32_t shown = 0;
  for (int32_t k = 0; k < MOUNT_ENTRY_COUNT; ++k) {
    const int32_t kind = items[k].m_Kind;
    // The equipment list also holds other kinds, such as the bomb, kind 16, so the panel picks out
    // 17-21 by range.
    if (items[k].m_Count == 0 || kind < FIRST_COUNTERMEASURE || kind > LAST_COUNTERMEASURE) continue;
    // Places are taken in the order drawn: the first four entries fill the upper row and the fifth
    // starts the lower one at 543.
    const int32_t x = COUNTERMEASURE_PLACES[shown][0], y = COUNTERMEASURE_PLACES[shown][1];
    ++shown;
    // The selected item has its own icon and a marker above it, with no lower marker as on the
    // other two panels.
    if (k != world->m_SelCountermeasure) {
      shape_at(COUNTERMEASURE_ICON + kind, x, y);
      continue;
    }
    shape_at(SELECTED_COUNTERMEASURE_ICON + kind, x, y);
    shape_at(SELECT_TOP, x + 4, y - 8);
  }
  const MOUNT_ENTRY& sel = items[std::clamp(world->m_SelCountermeasure, 0, MOUNT_ENTRY_COUNT - 1)];
  if (sel.m_Kind < FIRST_COUNTERMEASURE || sel.m_Kind > LAST_COUNTERMEASURE) return;
  text_at(world, FONT_SMALL, 583, 375, countermeasure_name_text(sel.m_Kind), ALIGN_CENTRE);
  char count[16];
  std::snprintf(count, sizeof count, "%d", sel.m_Count);
  draw_cockpit_text(world, FONT_LARGE, 605, 352, count, ALIGN_LEFT);
  // Here 17 is taken off the kind, so kind 17 shows shape 344 and kind 21 shape 348.
  shape_at(sel.m_Kind - FIRST_COUNTERMEASURE + COUNTERMEASURE_PICTURE, 535, 338);
}

// Frame 0 (full) to 5 (gone) of a value by its fifth.
int32_t quadrant_frame(int32_t value, int16_t fifth) { return std::clamp(5 - value / std::max<int32_t>(fifth, 1), 0, 5); }

// A ship's picture with its hit flashes (taken here) and the frames of its
// shield and armour quadrants.
void draw_ship_quadrants(SPACE_WORLD* world, const SPACE_OBJECT& o, int16_t* hit_marks, int32_t picture, int32_t flash,
                         int32_t picture_x, int32_t quadrant_x, const QUADRANT_ROW* shields, const QUADRANT_ROW* armour,
                         bool mirrored) {
  // The type is used as an index without a test here, so callers must pass an object of a valid
  // type.
  const OBJECT_TYPE& t = object_type_table[o.m_Type];
  // Only the quadrant frames go through this helper; the picture and its flashes are drawn
  // unmirrored. The size passed is 0 when there is no work buffer, so that it agrees with the null
  // pointer.
  auto draw = [&](int32_t n, int32_t x, int32_t y) {
    if (!mirrored) return shape_at(n, x, y);
    draw_shape_rotated(&screen_canvas, space_shapes, n, x, y, world->m_pWorkBuffer,
                       world->m_pWorkBuffer ? WORK_BUFFER_SIZE : 0, 0, MIRROR, UNIT_SCALE, 0);
  };
  shape_at(picture, picture_x, PICTURE_Y);
  for (int32_t q = 0; q < 4; ++q) {
    // A mark is cleared as soon as its flash is drawn, so each hit flashes for one frame. Marks
    // set while the slide is not open wait until it is.
    if (!hit_marks[q]) continue;
    shape_at(flash + q, picture_x, PICTURE_Y);
    hit_marks[q] = 0;
  }
  for (int32_t q = 0; q < 4; ++q) {
    // A quadrant at zero or below is left out altogether, so frame 5 appears only for a value
    // above zero but under one fifth.
    if (o.m_Shields[q] > 0)
      draw(shields[q].m_Base + quadrant_frame(o.m_Shields[q], t.m_ShieldStep), quadrant_x + shields[q].m_Dx,
           QUADRANT_Y + shields[q].m_Dy);
    if (o.m_Armour[q] > 0)
      draw(armour[q].m_Base + quadrant_frame(o.m_Armour[q], t.m_ArmourStep), quadrant_x + armour[q].m_Dx,
           QUADRANT_Y + armour[q].m_Dy);
  }
}

}  // namespace

// All three are called whatever the panel mode, because a panel that was just replaced still has
// to slide out.
void draw_weapon_panels(SPACE_WORLD* world) {
  draw_missile_panel(world);
  draw_gun_panel(world);
  draw_countermeasure_panel(world);
}

void draw_damage_panels(SPACE_WORLD* world) {
  if (draw_place(world, SLIDE_DAMAGE, DAMAGE_SLIDE)) {
    text_at(world, FONT_LARGE, 580, 387, DAMAGE_TITLE, ALIGN_CENTRE);
    for (int32_t k = 0; k < SHIP_SYSTEMS; ++k) {
      text_at(world, FONT_SMALL, 575, 408 + 10 * k, FIRST_SYSTEM_NAME + k, ALIGN_RIGHT);
      // A condition of 255 gives shape 220, 137 gives 232 and 0 gives 245. The clamp keeps the
      // shape number within those 26 bars.
      shape_at(DAMAGE_BAR - std::clamp<int32_t>(world->m_SystemCondition[k], 0, 255) / 10, 579, 408 + 10 * k);
    }
  }
  const bool open = draw_place(world, SLIDE_OWN_SHIP, OWN_SHIP_SLIDE);
  if (!open || !world->m_Slides[SLIDE_OWN_SHIP].m_Active) return;
  draw_ship_quadrants(world, world->m_Objects[world->m_PlayerObject], world->m_OwnHitMarks, OWN_SHIP, OWN_FLASH,
                      OWN_PICTURE_X, OWN_QUADRANT_X, OWN_SHIELDS, OWN_ARMOUR, false);
}

void draw_target_panels(SPACE_WORLD* world) {
  const int32_t target = world->m_Objects[world->m_PlayerObject].m_Target;
  // The slot is checked before the object is read, and the type before it is used in the type
  // table by the drawing below.
  const bool has_target = target >= 0 && target < SPACE_OBJECT_COUNT && world->m_Objects[target].m_Type > 0 &&
                          world->m_Objects[target].m_Type < OBJECT_TYPE_COUNT;
  // draw_place stands first so that the slide keeps moving without a target; with the tests the
  // other way round it would freeze.
  if (draw_place(world, SLIDE_TARGET_SHIP, TARGET_SHIP_SLIDE) && has_target)
    draw_ship_quadrants(world, world->m_Objects[target], world->m_TargetHitMarks, TARGET_SHIP, TARGET_FLASH,
                        TARGET_PICTURE_X, TARGET_QUADRANT_X, TARGET_SHIELDS, TARGET_ARMOUR, true);
  if (!draw_place(world, SLIDE_TARGET, TARGET_SLIDE)) return;
  text_at(world, FONT_LARGE, 54, 347, TARGET_TITLE, ALIGN_CENTRE);
  if (!has_target) return text_at(world, FONT_SMALL, 45, 463, NO_TARGET, ALIGN_CENTRE);
  const SPACE_OBJECT& t = world->m_Objects[target];
  char line[128];
  std::snprintf(line, sizeof line, "%s %s", game_text(TYPE_NAME), game_text(object_type_table[t.m_Type].m_NameText));
  draw_cockpit_text(world, FONT_SMALL, 10, 446, line, ALIGN_LEFT);
  std::snprintf(line, sizeof line, "%s %s", game_text(IDENTITY), t.m_fIdentified ? t.m_Id : "    ????");
  draw_cockpit_text(world, FONT_SMALL, 10, 452, line, ALIGN_LEFT);
  // The same scale as the player's read-out: a speed of 0.5 shows as 200. The clamp comes before
  // the cast because a float outside the integer range has no defined result.
  std::snprintf(line, sizeof line, "%s %d", game_text(SPEED), int32_t(std::clamp(t.m_Speed * 400.0f, -1e9f, 1e9f)));
  draw_cockpit_text(world, FONT_SMALL, 10, 458, line, ALIGN_LEFT);
  // The distance is worked out only for a target whose m_Loc is 1; otherwise the out-of-range text
  // takes its place.
  if (t.m_Loc == 1)
    std::snprintf(line, sizeof line, "%s %.1f", game_text(DISTANCE),
                  double(object_distance(world, world->m_PlayerObject, target)));
  else
    std::snprintf(line, sizeof line, "%s %s", game_text(DISTANCE), game_text(OUT_OF_RANGE));
  draw_cockpit_text(world, FONT_SMALL, 10, 464, line, ALIGN_LEFT);
  shape_at(t.m_Type + FIRST_TYPE_ICON, 10, 376);
}

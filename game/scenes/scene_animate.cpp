// The objects' animation: the erase and draw passes, the steps of each mode
// with the sounds they play, and the first frames they return to.
#include "engine/core/display.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/sound/sound.h"
#include "game/flow/planet_screen.h"
#include "game/scenes/scenes.h"

namespace {

// Entries are 16-bit little-endian words, so position 3 is read at byte 6.
int16_t table_entry(const SCENE_OBJECT* o, int32_t position) { return ves::read_le16s(o->m_pTable + 2 * position); }

// The types that turn round at both ends. OBJECT_HOVER_RUN shares their mode but stops at each
// end.
bool pings_and_pongs(const SCENE_OBJECT* o) {
  return o->type() == OBJECT_HOVER_PING_PONG || o->type() == OBJECT_PING_PONG;
}

bool condition_fits(int16_t when, int16_t direction) {
  return when == SOUND_BOTH || (direction == DIRECTION_FORWARD ? when == SOUND_FORWARD : when == SOUND_BACKWARD);
}

// The object's sounds triggered by the frame it steps from. A sound of loop
// count 1 plays every time, one of 0 (which plays looping) once a visit;
// higher counts never play.
void step_sounds(SCENE_OBJECT* o, bool any_direction) {
  if (o->m_TypeWord & OBJECT_RANDOM) return;
  for (const OBJECT_NOISE& n : o->m_Noise) {
    // Runs before the frame is changed, and once per step, so a frame held by the speed counter
    // does not repeat its sounds.
    if (n.m_Sample == -1 || n.m_Frame != o->m_Frame) continue;
    if (!any_direction && !condition_fits(n.m_When, o->m_Direction)) continue;
    // The count belongs to the object, not to the single sound: after one looping sound has raised
    // it, the object's other looping sounds are passed over until a sound of loop count 1 sets it
    // back to 0.
    if (n.m_Loops == 1)
      o->m_PlayCount = 0;
    else if (n.m_Loops == 0 && o->m_PlayCount == 0)
      ++o->m_PlayCount;
    else
      continue;
    if (game_settings.m_GlobalSound && game_settings.m_PlanetMusic)
      play_sound_on_voice(&scene_sound_bank, o->m_Channel, n.m_Sample, n.m_Volume, n.m_Loops, n.m_Pan, 0);
  }
}

void next_frame(SCENE_OBJECT* o, int32_t by) { o->m_Frame = int16_t(o->m_Frame + by); }

// Turning takes a step of its own, so an end frame shows twice: first 0 and last 2 give 0, 1, 2,
// 2, 1, 0, 0, 1. Hovering changes the ends or the direction but not the frame, which walks on from
// where it is.
void step_ping_pong(SCENE_OBJECT* o) {
  step_sounds(o, false);
  if (o->m_Direction == DIRECTION_FORWARD) {
    if (o->m_Frame != o->m_Last)
      next_frame(o, 1);
    else if (pings_and_pongs(o))
      o->m_Direction = DIRECTION_BACKWARD;
    else if (o->type() == OBJECT_HOVER_RUN)
      o->m_Mode = MODE_HELD_LAST;
  } else if (o->m_Frame != o->m_First) {
    next_frame(o, -1);
  } else if (pings_and_pongs(o)) {
    // Replaces the reload value animate_objects has just set: a pause of 50 holds the first frame
    // for 50 passes before the next step.
    if (o->m_TypeWord & OBJECT_PAUSE) o->m_SpeedCounter = o->m_Pause;
    o->m_Direction = DIRECTION_FORWARD;
  } else if (o->type() == OBJECT_HOVER_RUN) {
    o->m_Mode = MODE_HELD_FIRST;
  }
}

// Type 7: last is the idle end, or while hovered the hover end.
void step_idle_hover(SCENE_OBJECT* o) {
  // With first 0, idle end 9 and hover end 14, the idle loop runs 0 to 9. Under the pointer the
  // frame climbs to 14 and stays; once the pointer leaves, it goes back down to 9, then jumps to 0
  // and loops again.
  step_sounds(o, false);
  if (o->m_Direction == DIRECTION_FORWARD) {
    if (!o->m_Hovered)
      o->m_Frame = o->m_Frame == o->m_Last ? o->m_First : int16_t(o->m_Frame + 1);
    else if (o->m_Frame != o->m_Last)
      next_frame(o, 1);
  } else if (o->m_Frame == o->m_Last) {
    o->m_Frame = o->m_First;
    o->m_Direction = DIRECTION_FORWARD;
  } else {
    next_frame(o, -1);
  }
}

void step_object(SCENE_OBJECT* o) {
  switch (o->m_Mode) {
    case MODE_LOOP:
      // A loop has no direction to match, so the sounds' direction condition is ignored.
      step_sounds(o, true);
      if (o->m_Frame == o->m_Last) {
        o->m_Frame = o->m_First;
        if (o->m_TypeWord & OBJECT_PAUSE) o->m_SpeedCounter = o->m_Pause;
      } else {
        next_frame(o, 1);
      }
      break;
    case MODE_IDLE_HOVER:
      step_idle_hover(o);
      break;
    case MODE_TABLE:
      // The position names the entry to show next. After a reset the frame is already entry 0 and
      // the first step reads it again, so a table of 5, 6, -1 shows 5, 5, 6, 5, 6.
      if (table_entry(o, o->m_TablePosition) == -1) o->m_TablePosition = 0;
      o->m_Frame = table_entry(o, o->m_TablePosition);
      ++o->m_TablePosition;
      break;
    case MODE_PING_PONG:
      step_ping_pong(o);
      break;
    // The held modes land here: the object keeps its frame until the hover code sets
    // MODE_PING_PONG again.
    default:
      break;
  }
}

// Under an object that restores its background: its CORD box when given,
// else its current frame's size.
void erase_object(const SCENE_OBJECT* o) {
  int32_t w = o->m_HotWidth, h = o->m_HotHeight;
  if (w == -1) {
    // Width is in the high half and height in the low: 0x00400020 is 64 by 32.
    const uint32_t size = shape_size(o->m_pShapes, o->m_Frame);
    w = int32_t(size >> 16);
    h = int32_t(size & 0xFFFF);
  }
  // blit_rect adds the extents to the corner to get the last column and row, so 64 by 32 is passed
  // as 63 and 31.
  if (w > 0 && h > 0) blit_rect(&PLANET_SCREEN.m_Background.m_Bitmap, &screen_bitmap, o->m_X, o->m_Y, o->m_X, o->m_Y, w - 1, h - 1);
}

}  // namespace

void animate_objects() {
  // All backgrounds are restored before anything is drawn; in a single pass, a later object's
  // erase could wipe out part of an earlier one. Drawing follows the list, so later objects lie on
  // top.
  for (const SCENE_OBJECT* o = scene_list; o; o = o->m_pNext)
    if (o->m_Kind == OBJECT_DRAWN && (o->m_TypeWord & OBJECT_RESTORE)) erase_object(o);
  for (SCENE_OBJECT* o = scene_list; o; o = o->m_pNext) {
    if (o->m_Kind == OBJECT_HOT_ONLY) continue;
    if (o->m_Kind == OBJECT_DRAWN) draw_shape(&screen_canvas, o->m_pShapes, o->m_Frame, o->m_X, o->m_Y);
    // A reload of 3 gives a step every fourth pass. Absent objects are not drawn but still count
    // and step.
    if (o->m_SpeedCounter != 0) {
      --o->m_SpeedCounter;
      continue;
    }
    o->m_SpeedCounter = o->m_SpeedReload;
    step_object(o);
  }
}

void roll_random_objects() {
  for (SCENE_OBJECT* o = scene_list; o; o = o->m_pNext)
    if (o->m_TypeWord & OBJECT_RANDOM) o->m_Kind = (rand15() & 1) ? OBJECT_ABSENT : OBJECT_DRAWN;
}

void reset_objects() {
  roll_random_objects();
  for (SCENE_OBJECT* o = scene_list; o; o = o->m_pNext) {
    o->m_Hovered = 0;
    o->m_Direction = DIRECTION_FORWARD;
    switch (o->type()) {
      case OBJECT_HOVER_PING_PONG:
      case OBJECT_PING_PONG:
        o->m_Mode = MODE_PING_PONG;
        // Brings back the normal range, which hovering may have replaced by the hover range.
        o->m_First = o->m_Frame = o->m_NormalFirst;
        o->m_Last = o->m_NormalLast;
        break;
      case OBJECT_TABLE:
        o->m_TablePosition = 0;
        o->m_Frame = table_entry(o, 0);
        break;
      case OBJECT_LOOP:
        o->m_Frame = o->m_First;
        break;
      case OBJECT_HOVER_RUN:
        o->m_Mode = MODE_HELD_FIRST;
        o->m_Frame = o->m_First;
        break;
      case OBJECT_IDLE_HOVER:
        o->m_Frame = o->m_First;
        // For this type m_HoverLast holds the idle end and m_HoverFirst the hover end.
        o->m_Last = o->m_HoverLast;
        break;
      default:
        break;
    }
  }
}

// A hot-only object has no picture to measure, so its CORD size counts. Otherwise a CBOX box wins,
// and without one the box follows the size of the current frame.
OBJECT_BOX object_box(const SCENE_OBJECT* o) {
  if (o->m_Kind == OBJECT_HOT_ONLY) return {o->m_X, o->m_Y, o->m_HotWidth, o->m_HotHeight};
  if (o->m_BoxWidth != -1) return {o->m_BoxX, o->m_BoxY, o->m_BoxWidth, o->m_BoxHeight};
  const uint32_t size = shape_size(o->m_pShapes, o->m_Frame);
  return {o->m_X, o->m_Y, int32_t(size >> 16), int32_t(size & 0xFFFF)};
}

void blit_rect(GFX_BITMAP* source, GFX_BITMAP* target, int32_t sx, int32_t sy, int32_t tx, int32_t ty, int32_t w,
               int32_t h) {
  const CANVAS from{source, sx, sy, sx + w, sy + h};
  const CANVAS to{target, tx, ty, tx + w, ty + h};
  blit_canvas(&from, 0, 0, &to, 0, 0, -1);
}

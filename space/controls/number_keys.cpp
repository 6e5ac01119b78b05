// The number keys 1-9 and 0: Shift stores the target under the key and the
// key alone recalls it; while the comms lists its lines they choose a line
// and then an answer.
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "game/state/game_state.h"
#include "space/ai/strategies.h"
#include "space/backdrop/camera_views.h"
#include "space/cockpit/cockpit.h"
#include "space/cockpit/comms.h"
#include "space/controls/flight_keys.h"
#include "space/motion/motion.h"
#include "space/speech/pilots.h"
#include "space/world/object_geometry.h"
#include "space/world/space_world.h"

namespace {

// Reads the number keys and puts them to one of two uses. While the comms slide is open and has a
// line to show, one key chooses a line and a later key answers it, which can send an order, start
// a docking or landing, and closes the slide. Otherwise the first key found stores or recalls one
// target memory. Both uses share m_LastReplyKey, which keeps the key of an answer from recalling a
// target as well.
constexpr int32_t FIRST_NUMBER_SCAN = 2;  // key 1; key 0 is scan 11, number 10
constexpr int32_t NUMBER_KEYS = 10, REPLY_KEYS = 5, NO_REPLY = 6;
constexpr int32_t STORE_LINE = 14;
constexpr int32_t SYSTEM_COMMS = 1;
constexpr int16_t INTACT = 255;

constexpr int32_t DOCK_LINES = 350, LAND_LINES = 346, CLEARANCE_LINES = 3;
constexpr int16_t DOCK_DELAY = 50, LAND_DELAY = 100;
constexpr int32_t LANDING_VIEW = 8;
constexpr KIT_VECTOR3 LANDING_CAMERA = {15.0f, 0.0f, -40.0f};
constexpr int32_t UNIT_FACTOR_TICKS = 2;  // a frame time whose motion factor is 1.0

int32_t number_scan(int32_t k) { return FIRST_NUMBER_SCAN + k - 1; }

// The slide's step must lie from SLIDE_OPEN up to but not including SLIDE_CLOSING, and one line
// must be filled. An open slide with no lines leaves the number keys to the target memories.
bool comms_listing(const SPACE_WORLD* world) {
  const int32_t step = world->m_Slides[SLIDE_COMMS].m_Step;
  if (step < SLIDE_OPEN || step >= SLIDE_CLOSING) return false;
  for (const COMMS_LINE& l : world->m_CommsLines)
    if (l.m_Kind != -1) return true;
  return false;
}

// A damaged comms system ignores the keys in some frames: at condition 55 the draw must reach (255
// - 55) * 32 = 6400, at condition 0 it must reach 8160. An intact system makes no draw.
bool comms_gate(const SPACE_WORLD* world) {
  const int32_t c = world->m_SystemCondition[SYSTEM_COMMS];
  return c == INTACT || rand15() >= (255 - c) * 32;
}

// Key k (1-10) keeps its memory in entry k - 1.
void target_memory(SPACE_WORLD* world, int32_t k, bool store) {
  SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  // The memory holds an object's slot number, not the object itself, so a recall finds whatever
  // occupies that slot by then. k must be 1 to 10, as it is not checked here.
  int16_t& memory = world->m_TargetMemory[k - 1];
  if (store) {
    memory = p.m_Target;
    play_cockpit_sound(SOUND_SWITCH);
    say_computer_line(world, STORE_LINE);
    return;
  }
  // An unset memory or an emptied object slot makes the recall do nothing, without sound or change
  // of target.
  if (memory == -1 || memory < 0 || memory >= SPACE_OBJECT_COUNT || world->m_Objects[memory].m_Type == 0) return;
  if (!world->m_Slides[SLIDE_TARGET].m_Active) {
    start_slide(world, SLIDE_TARGET, 1);
    start_slide(world, SLIDE_TARGET_SHIP, 1);
  }
  restart_missile_lock(world);
  p.m_Target = memory;
  select_view(world, world->m_View);
  play_cockpit_sound(SOUND_SWITCH);
}

// Picks one of three neighbouring lines, 346 to 348 for a landing or 350 to 352 for a docking,
// after cutting off the speech in progress.
void clearance_line(SPACE_WORLD* world, int32_t first) {
  stop_speech(world);
  play_speech(world, &world->m_SpeechBig, first + rand15() % CLEARANCE_LINES, 0);
}

// The landing clearance: the camera watches from beside the ship, which
// flies on at full speed without its program.
void land_cleared(SPACE_WORLD* world) {
  const int32_t player = world->m_PlayerObject;
  SPACE_OBJECT& p = world->m_Objects[player];
  clearance_line(world, LAND_LINES);
  world->m_ArrivalMode = 1;
  world->m_ArrivalDelay = LAND_DELAY;
  world->m_fVulnerable = 0;
  select_view(world, LANDING_VIEW);
  p.m_RollRate = p.m_PitchRate = p.m_YawRate = 0.0f;
  if (world->m_CameraObject >= 0) {
    // The point is taken before the ship is moved below and written after select_view, so it
    // replaces any position the view's selection gave the camera.
    const KIT_VECTOR3 at = mount_point_to_world(world, player, LANDING_CAMERA);
    float* c = world->m_Objects[world->m_CameraObject].m_pPosition;
    c[0] = at.x, c[1] = at.y, c[2] = at.z;
  }
  // The ship makes one extra move with a motion factor of 1.0, whatever the real frame time is.
  // The real time must be put back, since other code reads the same field.
  const int32_t frame_time = world->m_FrameTime;
  world->m_FrameTime = UNIT_FACTOR_TICKS;
  move_space_object(world, player);
  world->m_FrameTime = frame_time;
  set_strategy(world, player, 0);
  p.m_WantedSpeed = object_type_table[p.m_Type].m_MaxSpeed;
}

void answer(SPACE_WORLD* world, int32_t r) {
  const COMMS_LINE& line = world->m_CommsLines[world->m_CommsChosen];
  int32_t kind = line.m_Kind;
  // A line to a target is answered by the role its speaker's object has now, so the role selects
  // the table of answers.
  if (kind == COMMS_TARGET && line.m_Speaker >= 0 && line.m_Speaker < SPACE_OBJECT_COUNT)
    kind = world->m_Objects[line.m_Speaker].m_Role;
  // A key past the answers shown would read the rows of the next kind's
  // table (a hold's order sent to the wingman): the line stays chosen.
  const int32_t shown = comms_answer_count(kind);
  // With three answers shown, key 4 returns here before any state changes. A kind with no answers
  // shown passes with any of the five keys.
  if (shown > 0 && r > shown) return;
  world->m_CommsState = COMMS_ANSWERED;
  if (kind == 1 || kind == 2 || kind == 3 || kind == 5) {
    const COMMS_REPLY row = comms_reply_row(kind, r);
    set_comms_reply(world, world->m_ReplySpeaker, row.m_Order);
    world->m_ReplyValue = row.m_Value;
  } else if (kind == COMMS_BASE) {
    clearance_line(world, DOCK_LINES);
    world->m_ArrivalMode = 2;
    world->m_ArrivalDelay = DOCK_DELAY;
    world->m_fVulnerable = 0;
  } else if (kind == COMMS_PLANET) {
    land_cleared(world);
  }
  // Closing also makes comms_listing false, so the number keys go back to the target memories from
  // the next call.
  world->m_Slides[SLIDE_COMMS].m_Step = SLIDE_CLOSING;
}

void comms_keys(SPACE_WORLD* world) {
  if (!comms_gate(world)) return;
  int32_t r = NO_REPLY;
  for (int32_t k = 1; k <= REPLY_KEYS && r == NO_REPLY; ++k)
    if (key_pressed(number_scan(k), 0, KEY_EDGE)) r = k;
  // Recalls are read without KEY_EDGE, so a key still held after an answer would recall a target
  // at once. handle_number_keys skips the key kept here until another number key acts and clears
  // it.
  flight_key_state.m_LastReplyKey = int16_t(r);
  if (r == NO_REPLY) return;
  if (world->m_CommsState == COMMS_LISTING) {
    const COMMS_LINE& line = world->m_CommsLines[r - 1];
    // A key for an empty line leaves the list open and still waiting for a choice.
    if (line.m_Kind == -1) return;
    world->m_CommsState = COMMS_CHOSEN;
    world->m_CommsChosen = int16_t(r - 1);
    world->m_ReplyKind = line.m_Kind;
    world->m_ReplySpeaker = line.m_Kind == COMMS_PLANET ? COMMS_PLANET_SPEAKER : line.m_Speaker;
    world->m_Slides[SLIDE_COMMS].m_Step = SLIDE_OPEN;
  } else if (world->m_CommsState == COMMS_CHOSEN) {
    answer(world, r);
  }
}

}  // namespace

void handle_number_keys(SPACE_WORLD* world) {
  if (comms_listing(world)) return comms_keys(world);
  int16_t& last = flight_key_state.m_LastReplyKey;
  // The lowest key wins and one key acts per call; key 0 counts as 10 and so comes last.
  for (int32_t k = 1; k <= NUMBER_KEYS; ++k) {
    if (k == last) continue;
    const bool store = key_pressed(number_scan(k), KEY_SHIFT, KEY_EDGE);
    if (!store && !key_pressed(number_scan(k), 0, 0)) continue;
    last = 0;
    target_memory(world, k, store);
    return;
  }
}

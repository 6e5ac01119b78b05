// The flight's frame loop: one frame presents what the last one drew, moves
// and renders the world, reads the keys and tests for the flight's end.
#include <algorithm>
#include <cmath>

#include "engine/core/display.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/core/vblank.h"
#include "engine/gfx/text/text.h"
#include "engine/input/input.h"
#include "engine/sound/game_clock.h"
#include "game/flow/texts/game_texts.h"
#include "game/state/game_state.h"
#include "space/ai/rank_table.h"
#include "space/ai/strategies.h"
#include "space/backdrop/backdrop.h"
#include "space/backdrop/camera_views.h"
#include "space/cockpit/cockpit.h"
#include "space/cockpit/targeting.h"
#include "space/combat/collisions.h"
#include "space/combat/projectiles.h"
#include "space/combat/weapons.h"
#include "space/controls/flight_keys.h"
#include "space/effects/effects.h"
#include "space/flight/flight.h"
#include "space/flight/flight_state.h"
#include "space/flight/situation_scan.h"
#include "space/local/flight_events.h"
#include "space/local/local_space.h"
#include "space/local/mail_alerts.h"
#include "space/render/changed_cells.h"
#include "space/resources/model_cache.h"
#include "space/resources/space_resources.h"
#include "space/ship/player_systems.h"
#include "space/speech/pilots.h"
#include "space/world/space_world.h"

namespace {

constexpr int32_t PAUSE_TEXT = 592;
constexpr int32_t DEATH_TEXT = 628;
constexpr int32_t TRACTOR_SHAPE = 57;
// Distance per axis per frame, not per tick: a gap of 3 on one axis closes in about 20 frames.
constexpr float TRACTOR_STEP = 0.15f;
constexpr int32_t ZERO_FRAME_TICKS = 5;
constexpr int32_t COOLING_FRAMES = 3;
constexpr int32_t GUN_WARNING_TICKS = 1500;
constexpr int32_t GUN_WARNING_HEAT = 12000;
// Heat taken off every third frame by the gun cooler's grade (0: none).
constexpr int32_t COOLING_BY_GRADE[5] = {75, 144, 186, 228, 450};

bool speech_on() { return game_settings.m_GlobalSound && game_settings.m_CompSpeech; }

void draw_centred(SPACE_WORLD* world, int32_t y, int32_t text) {
  if (!world->m_pFonts[0]) return;
  draw_text(&screen_canvas, 320, y, world->m_pFonts[0], game_text(text), world->m_TextColours, ALIGN_CENTRE);
}

// The leave prompt: N flies on, Y abandons the flight as a death.
void wait_pause_answer(SPACE_WORLD* world) {
  // Holds the whole frame here, so nothing in the world moves until a key answers. One vertical
  // blank is waited per pass.
  for (;;) {
    if (key_pressed(SCAN_N, 0, 0)) break;
    if (key_pressed(SCAN_Y, 0, 0)) {
      world->m_fPaused = 0;
      // The pause flag is already down, so the frame goes on after this call and the prompt isn't
      // drawn again.
      kill_player(world);
      return;
    }
    wait_vblanks(1);
  }
  world->m_fPaused = 0;
}

// True when an object in use, with m_Loc set, carries the strategy that bars encounters; one such
// object is enough.
bool encounters_forbidden(const SPACE_WORLD* world) {
  for (const SPACE_OBJECT& o : world->m_Objects)
    if (o.m_Type > 0 && o.m_Loc && o.m_Strat == STRAT_NO_ENCOUNTERS) return true;
  return false;
}

float model_radius(const SPACE_WORLD* world, int32_t slot) {
  // Takes the radius at detail level 0, so the tractor's ranges don't change with the level being
  // drawn. Without a model the radius is 0 and adds nothing to the range.
  const KIT_MODEL* m = level_model(world, object_type_table[world->m_Objects[slot].m_Type].m_Model, 0);
  return m ? m->m_Radius : 0.0f;
}

float distance(const float* a, const float* b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// One axis toward the goal by the step, never past it; false when already
// there.
bool pull_axis(float& v, float goal) {
  if (v == goal) return false;
  // The clamp lands exactly on the goal, which makes the equality test above dependable. From 1.0
  // toward 1.1 the step would give 1.15, min returns 1.1, and the next call returns false.
  v = v < goal ? std::min(v + TRACTOR_STEP, goal) : std::max(v - TRACTOR_STEP, goal);
  return true;
}

void tractor_line(SPACE_WORLD* world) {
  if (speech_on() && world->m_DeathCount == 0) play_speech(world, &world->m_VoxlBig, 28, 30);
}

void drop_tractor(SPACE_WORLD* world) {
  world->m_DockApproach = 0;
  world->m_DockTarget = -1;
}

}  // namespace

void render_flight_scene(KIT_ACTOR* root, KIT_ACTOR* camera, SPACE_WORLD* world, bool hide_empty) {
  if (BrZbSceneRender(root, camera, flight_colour_pixelmap, flight_depth_pixelmap) != 0) return;
  // Has to come before the root is added, so that actors without a model are already hidden when
  // the scene is drawn.
  if (hide_empty) hide_empty_actors(world);
  kit_zb_scene_add(root);
  kit_zb_scene_end();
}

void close_frame_clock(SPACE_WORLD* world) {
  world->m_FrameEnd = timer_ticks;
  // The frame's wait for the vertical blank is inside this time. What runs between this call and
  // the next frame's start is not.
  world->m_FrameTime = world->m_FrameEnd - world->m_FrameStart;
  if (world->m_FrameTime == 0) world->m_FrameTime = ZERO_FRAME_TICKS;
  world->m_TotalTime += world->m_FrameTime;
  ++world->m_FrameCount;
}

void cool_guns(SPACE_WORLD* world) {
  // The counter goes 3, 2, 1, 0 by the decrement at the end, so one call in three cools. It is 0
  // at set-up, so the first frame cools too.
  if (world->m_GunCooling == 0) {
    world->m_GunCooling = COOLING_FRAMES;
    int32_t amount = COOLING_BY_GRADE[std::clamp(world->m_GunCoolerLevel, 0, 4)];
    const int32_t condition = world->m_SystemCondition[SYSTEM_GUNS];
    // Damaged guns may miss this round of cooling. The draw must fall below (255 - condition) *
    // 128 / 3: at condition 0 that is 10880, about a third of a 15-bit range, and at 105 it is
    // 6400, about a fifth.
    if (condition < SYSTEM_INTACT && uint32_t(rand15()) < uint32_t(255 - condition) * 128u / 3u) amount = 0;
    const int32_t now = timer_ticks;
    if (now > world->m_GunWarningTick) {
      // Moved on whether or not the guns are hot, so heat is checked at most once in 1500 ticks.
      // Guns that overheat just after a check wait for the next one.
      world->m_GunWarningTick = now + GUN_WARNING_TICKS;
      if (world->m_GunHeat > GUN_WARNING_HEAT && speech_on()) play_speech(world, &world->m_VoxlBig, 26, 0);
    }
    world->m_GunHeat = std::max(0, world->m_GunHeat - amount);
  }
  --world->m_GunCooling;
}

// Works in two stages on m_DockTarget. Until m_DockApproach is raised the target is merely held
// while in range; after that it is drawn to the player's position and docked.
void step_tractor(SPACE_WORLD* world) {
  const int32_t target = world->m_DockTarget;
  if (target < 0) return;
  SPACE_OBJECT& player = world->m_Objects[world->m_PlayerObject];
  SPACE_OBJECT& t = world->m_Objects[target];
  const float d = distance(player.m_pPosition, t.m_pPosition);
  const float player_radius = model_radius(world, world->m_PlayerObject);
  const float target_radius = model_radius(world, target);
  if (!world->m_DockApproach) {
    draw_shape(&screen_canvas, space_shapes, TRACTOR_SHAPE, 209, 310);
    // With radii 2 and 3 the hold is lost beyond 5 * 2 + 5 * 3 = 25.
    if (d > 5.0f * player_radius + 5.0f * target_radius) world->m_DockTarget = -1;
    return;
  }
  if (view_shows_cockpit(world->m_View)) draw_shape(&screen_canvas, space_shapes, TRACTOR_SHAPE, 210, 310);
  // The pull reaches further than the hold, since the target's radius counts double: radii 2 and 3
  // give 10 + 30 = 40. A target that was just in range therefore isn't lost as soon as the pull
  // begins.
  if (d >= 5.0f * player_radius + 10.0f * target_radius) {
    drop_tractor(world);
    tractor_line(world);
    return;
  }
  bool moved = false;
  // Each axis is stepped on its own, so the path isn't a straight line when the gaps differ.
  // Docking waits for a frame in which no axis moved, the one after the last step; a player who
  // flies on keeps shifting the goal.
  for (int a = 0; a < 3; ++a) moved |= pull_axis(t.m_pPosition[a], player.m_pPosition[a]);
  if (moved) return;
  dock_in_bay(world, world->m_PlayerObject, target);
  drop_tractor(world);
  tractor_line(world);
}

void count_down_death(SPACE_WORLD* world) {
  if (world->m_DeathCount == 0) return;
  draw_centred(world, 235, DEATH_TEXT);
  if (world->m_DeathCount == 1) {
    world->m_fLeave = 1;
  } else if (world->m_DeathCount > 1) {
    world->m_DeathCount -= world->m_FrameTime > 0 ? world->m_FrameTime : 1;
    // Stops at 1 because 0 means not dying and would cancel the death. A count of 3 with a frame
    // time of 5 gives -2, is raised to 1, and the next frame leaves.
    world->m_DeathCount = std::max(world->m_DeathCount, 1);
  }
}

void run_flight_frame(SPACE_WORLD* world) {
  ++flight_frame_counter;
  world->m_FrameStart = timer_ticks;
  world->m_FlareCount = 0;
  tick_mail(world);
  if (world->m_fPaused) draw_centred(world, 240, PAUSE_TEXT);
  // The cells the last frame drew presented and cleared; the depth buffer
  // only where 3D was drawn.
  wait_vblanks(1);
  // The pause text drawn above is part of what is presented here, so it is on screen before the
  // wait for an answer begins.
  present_changed_cells();
  if (world->m_fPaused) wait_pause_answer(world);

  // Reset before the drawing passes, so that screen positions and overlays of the last frame don't
  // carry over.
  for (SPACE_OBJECT& o : world->m_Objects) {
    o.m_ScreenX = o.m_ScreenY = 0;
    o.m_Overlay = -1;
  }
  tick_speech(world);
  recharge_shields(world);
  tick_repairs(world);
  move_projectiles(world);
  run_strategies(world);
  cull_out_of_bubble(world);
  detect_collisions(world);
  draw_starfield(world);
  update_backdrop(world);
  select_detail_levels(world);
  render_flight_scene(backdrop_root, world->m_pBackdropCamera, world, false);
  // The backdrop's depth is cleared before the main scene is rendered. Otherwise its depth values
  // could hide ships that should appear in front of it.
  mark_depth_cells();
  clear_depth_cells();
  keep_depth_cells();
  draw_space_dust(world);
  update_effects(world);
  render_flight_scene(main_root, world->m_pCameraActor, world, true);
  draw_target_overlay(world);
  draw_lens_flare(world);
  update_hull_condition(world);
  draw_cockpit(world);
  tick_comms_reply(world);
  // Keys work just while the player's object runs the control strategy; under another strategy the
  // ship ignores them.
  if (world->m_Objects[world->m_PlayerObject].m_Strat == STRAT_PLAYER_CONTROL) handle_flight_keys(world);
  check_recentre(world);
  check_arrival(world);
  check_flight_timeout(world);

  // An arrival ends the frame at once, so the clock, the encounters and the death countdown below
  // are skipped. The clamp guards the table index; the location is stored as it is.
  if (world->m_EndCode != -1) {
    gamevars[GAMEVAR_LOCATION] = world->m_EndCode;
    player_state.m_Location = world->m_EndCode;
    gamevars[GAMEVAR_SCENE] = landing_scene_table[std::clamp(world->m_EndCode, 0, LOCATION_CODE_COUNT - 1)];
    world->m_fLeave = 1;
    return;
  }
  step_chase_camera(world);
  close_frame_clock(world);
  // Counted in frames, not ticks, so these waits lengthen when the frame rate drops.
  for (int32_t& c : world->m_Cooldown)
    if (c > 0) --c;
  cool_guns(world);
  scan_flight_situation(world);
  // The random draw comes last and is made when the other conditions hold. It succeeds about once
  // in 256 frames, some four seconds at 60 frames a second.
  if (world->m_EncounterCount < rank_row(player_state.m_Rank).m_EncounterLimit && !encounters_forbidden(world) &&
      (rand15() & 0xFF) == 0)
    spawn_encounters(world, ENCOUNTERS_IN_FLIGHT);
  if (world->m_fEventRoll) trigger_mission_event(world);
  if (world->m_CarrierCooldown > 0) --world->m_CarrierCooldown;
  step_tractor(world);
  // The cockpit's message flag, not the message line, which counts its own
  // frames: a booking of credits would never show.
  if (timer_ticks > world->m_MessageTimeout) world->m_fCockpitMessage = 0;
  clear_missile_warning(world);
  // Has to follow close_frame_clock, since it subtracts this frame's m_FrameTime.
  count_down_death(world);
}

// The set-up clears the leave flag before it runs the fly-by or the options, so a flag raised
// there ends the flight without a single frame.
void run_space_flight(SPACE_WORLD* world) {
  set_up_flight(world);
  while (!world->m_fLeave) run_flight_frame(world);
  tear_down_flight(world);
}

// The flight's set-up: its 3D memory and kit, space.iff and the archives,
// the loading screen, the object table with the crew and the mission ships,
// the bubble around the departure point, the first present.
#include <cstring>

#include "engine/core/display.h"
#include "engine/core/fatal_error.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/gfx/remap.h"
#include "engine/input/input.h"
#include "engine/memory/memory.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "game/flow/texts/game_texts.h"
#include "game/state/game_state.h"
#include "game/state/mail_slots.h"
#include "space/ai/strategies.h"
#include "space/backdrop/backdrop.h"
#include "space/backdrop/camera_views.h"
#include "space/effects/effects.h"
#include "space/flight/flight.h"
#include "space/flight/flight_crew.h"
#include "space/flight/flight_state.h"
#include "space/local/flight_events.h"
#include "space/local/local_space.h"
#include "space/local/mail_alerts.h"
#include "space/render/changed_cells.h"
#include "space/render/render_memory.h"
#include "space/resources/model_cache.h"
#include "space/resources/space_resources.h"
#include "space/screens/options.h"
#include "space/ship/player_systems.h"
#include "space/speech/pilots.h"
#include "space/world/mission_ships.h"
#include "space/world/object_table.h"

namespace {

constexpr uint32_t DEPTH_CLEAR = 0xFFFF;
constexpr uint32_t LAUNCH_COLOUR = 96;
constexpr int32_t SPEECH_POOL_CLASS = 0x80;
constexpr int32_t SHADE_SHAPE = 21;
constexpr int32_t RADAR_SLIDE = 7;
constexpr int32_t AFTERBURNER_FUEL = 2560;  // frames
constexpr KIT_ANGLE MAIN_LIGHT_TURN = 0x5FFA;  // 134.97 degrees about Y
constexpr int32_t BUBBLE_START_CELL = 100;
constexpr int32_t FRAME_TIME_START = 5;

bool sound_on(uint8_t option) { return game_settings.m_GlobalSound && option; }

// The slot every frame indexes; a failed creation would store -1 there.
int32_t require_object(int32_t slot, const char* what) {
  // Ends the program instead of returning, so callers may index m_Objects with the result
  // unchecked.
  if (slot < 0) fatal_error("Cannot create the %s object of the flight", what);
  return slot;
}

void build_pixelmaps() {
  // Wraps the screen bitmap's own pixels, so 3D and the 2D shapes are drawn into the same picture.
  // The depth pixelmap gets memory of its own.
  flight_colour_pixelmap = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_INDEX_8, SCREEN_WIDTH, SCREEN_HEIGHT,
                                                 screen_bitmap.m_pPixels, FLIGHT_PIXELMAP_FLAGS);
  BrZbBegin(KIT_PIXELMAP_INDEX_8, KIT_PIXELMAP_DEPTH_16);
  flight_depth_buffer = static_cast<uint16_t*>(mem_alloc(DEPTH_BUFFER_BYTES));
  flight_depth_pixelmap = kit_pixelmap_allocate(nullptr, KIT_PIXELMAP_DEPTH_16, SCREEN_WIDTH, SCREEN_HEIGHT,
                                                flight_depth_buffer, FLIGHT_PIXELMAP_FLAGS);
  if (!flight_colour_pixelmap || !flight_depth_pixelmap) fatal_error("Cannot create the flight's pixelmaps");
  set_depth_buffer(flight_depth_buffer);
  kit_zb_set_bounds_callback(add_render_bounds);
}

// Puts back the state a previous flight may have left in the world. The deadline and the warning
// voice get -1 instead of 0.
void clear_flight_fields(SPACE_WORLD* world) {
  for (int32_t& c : world->m_Cooldown) c = 0;
  world->m_GunHeat = 0;
  world->m_GunCooling = 0;
  world->m_CarrierCooldown = 0;
  world->m_fEventRoll = 0;
  world->m_CommsState = 0;
  world->m_CommsDisplay = 0;
  world->m_ReplyDelay = 0;
  world->m_fPictureShown = 0;
  world->m_MessageFrames = 0;
  world->m_LoadLine = FIRST_LOADING_LINE;
  world->m_LoadLastLine = LAST_LOADING_LINE;
  world->m_LoadLineY = LOADING_LINE_TOP;
  world->m_ArrivalMode = 0;
  world->m_ArrivalDelay = 0;
  world->m_TimeoutDeadline = -1;
  // The clock starts again at every flight: a throttle tick of the last
  // flight would silence the damage warnings for as long.
  world->m_VoiceThrottle = 0;
  world->m_MissileWarningEnd = 0;
  world->m_MissileWarningVoice = -1;
}

// Opens the archives before the loaders that follow, and enters the BOOT form before
// load_space_std reads. The loading screen comes after the fonts have been loaded.
void open_space_files(SPACE_WORLD* world) {
  world->m_SpaceFile.iff_open_read("space.iff");
  world->m_VoxlBig.bigfile_open("VOXL.BIG");
  world->m_SpeechBig.bigfile_open("SPEECH.BIG");
  world->m_PilotsBig.bigfile_open("PILOTS.BIG");
  enter_space_form(world, ves::make_id("BOOT"));
  load_space_std(world);
  set_mouse_position(320, 240);
  load_space_fonts(world);
  draw_loading_screen(world);
  if (sound_on(game_settings.m_SpaceSfx)) play_sound(&space_sounds, 16, 127, 1, 64, no_pitch_shift());
}

// One alert is started however many letters are waiting. A slot counts as waiting while its
// countdown is above 0.
void raise_pending_mail(SPACE_WORLD* world) {
  world->m_MailAlertVoice = -1;
  bool pending = false;
  for (const MAIL_SLOT& m : mail_slots)
    if (m.m_Countdown > 0) pending = true;
  if (pending) start_mail_alert(world);
}

// The space shapes' shade table entry, as many whole rows as it holds.
void install_shade_table() {
  if (!space_shapes) return;
  const size_t bytes = shape_entry_extent(shape_bytes(space_shapes), shape_set_size(space_shapes), SHADE_SHAPE);
  // The division drops an incomplete last row: an entry of two and a half rows installs 2, so the
  // table isn't read past the entry's end.
  set_shade_table(shape_data(space_shapes, SHADE_SHAPE), int32_t(bytes / REMAP_SIZE));
  alias_shade_zero();
}

// Both roots must exist before anything is attached. The light hangs under main_root, not under
// the backdrop's root, and the fixed objects and effects are made once the scene stands.
void create_scene(SPACE_WORLD* world) {
  main_root = kit_actor_allocate(KIT_ACTOR_NONE);
  backdrop_root = kit_actor_allocate(KIT_ACTOR_NONE);
  if (!main_root || !backdrop_root) fatal_error("Cannot create the flight's scenes");
  create_flight_actors(world, main_root);
  world->m_pMainLight = kit_actor_allocate(KIT_ACTOR_LIGHT);
  if (!world->m_pMainLight) fatal_error("Cannot create the flight's light");
  kit_actor_add(main_root, world->m_pMainLight);
  kit_matrix34_rotate_y(&world->m_pMainLight->m_Matrix, MAIN_LIGHT_TURN);
  kit_light_enable(world->m_pMainLight);
  build_starfield(world);
  build_space_dust(world);
  create_fixed_objects(world);
  init_effects(world);
}

void create_camera_and_player(SPACE_WORLD* world) {
  // No parent and no pilot: both are passed as -1. The camera has an object slot of its own, so it
  // can be moved and placed like a ship.
  world->m_CameraObject = require_object(create_space_object(world, TYPE_CAMERA, -1, CLAN_NEUTRAL, -1, 0, 0, 0), "camera");
  world->m_Objects[world->m_CameraObject].m_Duration = DUR_UNIVERSE;
  const int16_t type = int16_t(TYPE_FIRST_PLAYER_SHIP + player_state.m_ShipType);
  world->m_PlayerObject = require_object(create_space_object(world, type, -1, CLAN_PLAYER, -1, 0, 0, 20.0f), "player");
  SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  // The player's own actor starts as a plain node instead of a model, so the ship's hull isn't
  // drawn around the camera.
  p.m_pActor->m_Kind = KIT_ACTOR_NONE;
  p.m_Strat = STRAT_PLAYER_CONTROL;
  p.m_Duration = DUR_UNIVERSE;
  // Slot 0 is a valid object, so no target has to be -1.
  p.m_Target = -1;
  world->m_SelectedTarget = -1;
  load_player_systems(world);
  select_view(world, 0);
  KIT_ACTOR* camera = kit_actor_allocate(KIT_ACTOR_CAMERA);
  if (!camera) fatal_error("Cannot create the flight's camera");
  KIT_CAMERA* c = kit_actor_camera(camera);
  c->m_Type = KIT_CAMERA_PERSPECTIVE;
  c->m_FieldOfView = FLIGHT_FIELD_OF_VIEW;
  c->m_Aspect = FLIGHT_ASPECT;
  c->m_Hither = FLIGHT_HITHER;
  c->m_Yon = FLIGHT_YON;
  // The kit's camera becomes a child of the camera object's actor, so moving or turning that
  // object carries the view along.
  world->m_pCameraActor = kit_actor_add(world->m_Objects[world->m_CameraObject].m_pActor, camera);
}

void place_player(SPACE_WORLD* world) {
  int32_t nav = 0;
  const GEO_CELL start = departure_cell(gamevars[GAMEVAR_LOCATION], &nav);
  SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  // Navigation point and destination start equal. They and m_CurrentSystem are set before the
  // backdrop is built and the bubble is centred.
  p.m_Nav = int16_t(nav);
  p.m_DestNav = int16_t(nav);
  player_state.m_CurrentSystem = nav;
  build_backdrop(world);
  // The bubble is first centred on a fixed cell with the start-up encounters, then on the real
  // departure cell with those of a launch. The second call must come last, since it decides where
  // the flight begins.
  recentre_bubble(world, BUBBLE_START_CELL, BUBBLE_START_CELL, BUBBLE_START_CELL, ENCOUNTERS_START_UP);
  recentre_bubble(world, start.x, start.y, start.z, ENCOUNTERS_LAUNCH);
  // The player was created at z 20. Both objects are put at the origin after the last recentring,
  // so the flight starts in the middle of the bubble.
  for (int32_t slot : {world->m_PlayerObject, world->m_CameraObject})
    for (int a = 0; a < 3; ++a) world->m_Objects[slot].m_pPosition[a] = 0.0f;
}

// The launch screen: colour 96 everywhere, presented whole through the
// changed cells.
void present_launch_screen() {
  kit_pixelmap_fill(flight_colour_pixelmap, LAUNCH_COLOUR);
  kit_pixelmap_fill(flight_depth_pixelmap, DEPTH_CLEAR);
  // The fills change just the memory, so the whole screen is reported as changed or it wouldn't be
  // presented. The corners are inclusive, hence the - 1.
  add_dirty_rect(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  mark_screen_cells();
  present_screen_cells();
  clear_screen_cells();
  keep_screen_cells();
}

// Runs after the ships are placed, so that values written here during the set-up's recentrings are
// overwritten before the first frame.
void reset_local_counts(SPACE_WORLD* world) {
  world->m_EncounterCount = 0;
  world->m_HostileCount = 0;
  world->m_JumpCountdown = 500;
  world->m_fStellarNear = 0;
  world->m_BaseDistance = 10666.0f;
  world->m_NearestBase = -1;
  world->m_PlanetDistance = 1000.0f;
  world->m_NearestPlanet = -1;
  world->m_IncomingMissiles = 0;
  world->m_IncomingSeen = 0;
  world->m_WarningFrame = 214;
  world->m_WarningTime = 0;
  world->m_MessageTimeout = 0;
}

bool joystick_uncalibrated(const SPACE_WORLD* world) {
  // A single nonzero value counts as calibrated. With control method 0 the answer is false
  // whatever the values are.
  const JOYSTICK_CALIBRATION& j = *world->m_pJoystick;
  return j.m_CentreX == 0 && j.m_CentreY == 0 && j.m_LowX == 0 && j.m_LowY == 0 && j.m_HighX == 0 &&
         j.m_HighY == 0 && game_settings.m_ControlMethod != 0;
}

}  // namespace

void start_flight_music(SPACE_WORLD* world) {
  // Returns with m_fMusic untouched; the set-up has lowered it just before, so it stays down when
  // music is off.
  if (!sound_on(game_settings.m_SpaceMusic)) return;
  const int32_t* bound[6] = {&world->m_MusicThreat,       &world->m_MusicMystery,      &world->m_MusicAttackerNear,
                             &world->m_MusicAttackerLoud, &world->m_MusicAttackerHeight, &world->m_MusicPlanet};
  // The position in the array is the music variable's number, so its order must not change.
  // m_MusicMysteryGoal is zeroed with the others below but isn't bound.
  for (int v = 0; v < 6; ++v) bind_music_variable(v, bound[v]);
  world->m_MusicThreat = world->m_MusicMystery = world->m_MusicMysteryGoal = world->m_MusicAttackerNear = 0;
  world->m_MusicAttackerLoud = world->m_MusicAttackerHeight = world->m_MusicPlanet = 0;
  play_music_cue(world->m_MusicCue);
  world->m_fMusic = 1;
}

// Starts from the cell of the location's navigation point and adds part of the table row's offset,
// so a flight begins between the two instead of on top of either.
GEO_CELL departure_cell(int32_t location, int32_t* nav) {
  // Base rows end at 46; a script may set any location.
  if (location < 0 || location > LAST_DEPARTURE) fatal_error("Bad departure location %d", location);
  if (location < PLANET_COUNT) {
    const PLANET_ROW& p = planet_table[location];
    *nav = nav_column(p.m_Nav);
    const GEO_CELL c = nav_cell(*nav);
    // Seven tenths of the offset, multiplied before dividing to keep precision in whole numbers.
    // An offset of 25 gives 175 / 10 = 17 and -25 gives -17, since division rounds toward zero.
    return {c.x + p.m_Dx * 7 / 10, c.y + p.m_Dy * 7 / 10, c.z + p.m_Dz * 7 / 10};
  }
  // Tested before the bases, because the code would otherwise fall through and be used as an index
  // into base_table.
  if (location == LOCATION_TIMEOUT) {
    *nav = TIMEOUT_NAV_POINT;
    const GEO_CELL c = nav_cell(*nav);
    return {c.x + 10, c.y + 10, c.z + 10};
  }
  const BASE_ROW& b = base_table[location - LOCATION_FIRST_BASE];
  *nav = nav_column(b.m_Nav);
  const GEO_CELL c = nav_cell(*nav);
  // Just three tenths for a base, so an offset of 25 gives 75 / 10 = 7 and the start lies nearer
  // the navigation point.
  return {c.x + b.m_Dx * 3 / 10, c.y + b.m_Dy * 3 / 10, c.z + b.m_Dz * 3 / 10};
}

void set_up_flight(SPACE_WORLD* world) {
  // Comes first, because the speech and work buffers below are taken from the render pool.
  build_render_memory(world);
  world->m_DeathCount = 0;
  kit_begin();
  build_pixelmaps();
  reset_dirty_lists();
  world->m_fVulnerable = 1;
  world->m_fDamage = 1;
  player_state.m_InFlight = 1;
  clear_flight_fields(world);
  open_space_files(world);
  load_strategies(world);
  // The caches must be reset before create_scene and the ship creation below, or models already
  // loaded for this flight would be lost.
  reset_model_caches(world);
  load_effect_textures(world);
  for (COCKPIT_SLIDE& s : world->m_Slides) s.m_Active = s.m_Step = 0;
  for (SPEECH_CHANNEL& c : world->m_Speech) {
    c.m_pBuffer = static_cast<uint8_t*>(render_pool_allocate(SPEECH_BUFFER_SIZE, SPEECH_POOL_CLASS));
    c.m_fBusy = 0;
  }
  raise_pending_mail(world);

  for (int16_t& t : world->m_TargetMemory) t = -1;
  // Must follow the loop above that clears the slides, or the radar would be switched off again.
  world->m_Slides[RADAR_SLIDE].m_Active = 1;
  world->m_RadarStep = 0;
  world->m_RadarRange = radar_ranges[0];
  // Row addresses for drawing straight into the bitmap; rows follow one another without padding.
  for (int32_t y = 0; y < SCREEN_ROWS; ++y) screen_rows[y] = screen_bitmap.m_pPixels + y * SCREEN_WIDTH;
  install_shade_table();
  world->m_pWorkBuffer = static_cast<uint8_t*>(render_pool_allocate(WORK_BUFFER_SIZE, SPEECH_POOL_CLASS));
  world->m_CentreX = world->m_CentreY = world->m_CentreZ = 0;
  world->m_OrbitPitch = world->m_OrbitYaw = 0;
  world->m_OrbitDistance = 10;
  // -1 means no arrival yet. 0 is a valid location, so leaving 0 here would end the flight in its
  // first frame.
  world->m_EndCode = -1;

  create_scene(world);
  create_camera_and_player(world);
  load_mission_ships(world);
  // The player takes its final place before the wingman and the hold are created, since their
  // offsets are given from the player's slot.
  place_player(world);
  add_wingman(world);
  add_towed_hold(world);
  // Listed last, so that escorts among the mission ships are already in the object table.
  list_escorts(world);

  world->m_DockApproach = 0;
  world->m_DockTarget = -1;
  world->m_DisablerCharge = 6000;
  world->m_ShieldCharge = 30000;
  world->m_AfterburnerFuel = AFTERBURNER_FUEL;
  if (sound_on(game_settings.m_EngineNoise)) play_sound(&space_sounds, 5, 40, 0, 64, no_pitch_shift());
  present_launch_screen();
  reset_local_counts(world);

  read_flight_mouse(world);
  // Previous and current position start equal, so the first frame sees no mouse movement.
  world->m_PrevMouseX = world->m_MouseX;
  world->m_PrevMouseY = world->m_MouseY;
  world->m_MouseCentreX = 320;
  world->m_MouseCentreY = 240;
  world->m_fMusic = 0;
  world->m_MusicCue = rand15() % 3;
  const bool want_options = joystick_uncalibrated(world);
  SPACE_OBJECT& p = world->m_Objects[world->m_PlayerObject];
  // Actual and wanted speed are both the type's maximum, so the ship launches at full speed and
  // has nothing to catch up.
  p.m_Speed = p.m_WantedSpeed = object_type_table[p.m_Type].m_MaxSpeed;
  start_flight_music(world);

  // Lowered before the fly-by and the options screen, so a request to leave made there is kept for
  // the loop.
  world->m_fLeave = 0;
  // A nonzero mode runs the fly-by and passes over the options screen, even with an uncalibrated
  // joystick.
  if (world->m_Mode != 0) {
    run_fly_by(world);
  } else if (want_options) {
    options_screen(world);
    reset_frame_clock(world);
  }
  // Restarts the clock after the slow work above, so loading, the fly-by and the options don't
  // count as flight time. The first frame has no predecessor to measure, so its steps get a frame
  // time of 5.
  world->m_FrameTime = FRAME_TIME_START;
  world->m_FrameStart = world->m_FrameEnd = timer_ticks;
  world->m_TotalTime = world->m_FrameCount = 0;
  flight_frame_counter = 0;
}

// The one flight world: everything a flight knows, from the open space.iff
// to the object table, the player's ship state and the speech archives. It
// is built before the program's main function runs (init_space_world) and
// lives until the program ends; each flight fills and empties it.
//
// Fields in the groups of the world's design; counts and ticks are s32
// unless said, object fields name a slot 0-148 or -1. Records of the flight
// Parts that the world holds (cockpit slides, comms lines, speech channels,
// model cache, backdrop planets) are defined here with the fields those
// Parts give them.
#pragma once

#include <cstdint>

#include "engine/data/bigfile.h"
#include "engine/data/iff_file.h"
#include "engine/gfx/text/text.h"
#include "engine/sound/sound_bank.h"
#include "platform/render3d/render3d.h"
#include "space/geo/geography.h"
#include "space/joystick_calibration.h"
#include "space/world/space_object.h"

constexpr int32_t LIGHT_SLOT_COUNT = 8;
constexpr int32_t MODEL_SLOT_COUNT = 396;
constexpr int32_t MODEL_LEVELS = 3;
constexpr int32_t MATERIAL_SLOT_COUNT = 1000;
constexpr int32_t ESCORT_COUNT = 10;
constexpr int32_t TARGET_MEMORY_COUNT = 10;
constexpr int32_t SLIDE_COUNT = 18;  // 10 cockpit slides, then 8 indicator lamps
constexpr int32_t COMMS_LINE_COUNT = 8;
constexpr int32_t SPEECH_CHANNELS = 2;
constexpr int32_t FLARE_POINTS = 10;
constexpr int32_t SHIP_SYSTEMS = 7;
constexpr int32_t COOLDOWNS = 4;
constexpr int32_t MESSAGE_TEXT_SIZE = 80;
constexpr int32_t WORK_BUFFER_SIZE = 20480;

// The first word of these slide records is a flag of its own.
constexpr int32_t SLIDE_BOMB_ACTIVE = 11;
constexpr int32_t SLIDE_DISABLER_SHOWN = 15;
constexpr int32_t SLIDE_SHIELD_ACTIVE = 16;
constexpr int32_t SLIDE_MAIL_ALERT = 17;
// Lamp 4, lit while a missile launched at the player is new.
constexpr int32_t SLIDE_MISSILE_LAMP = 14;

// A reference count of a preloaded model level, which is never evicted.
constexpr int16_t MODEL_PRELOADED = 512;

// One instruction of a strategy program as it is executed.
struct STRATEGY_INSTRUCTION {
  int16_t m_Opcode, m_A1, m_A2, m_A3;
};

// A cockpit slide (0-9) or indicator lamp (10-17).
struct COCKPIT_SLIDE {
  int32_t m_Active;
  int32_t m_Step;   // 0-7 in, 8-499 open, 500-507 out
  int32_t m_Value;  // keep open
};

// A line of the comms menu.
struct COMMS_LINE {
  int16_t m_Kind;     // -1 free
  int16_t m_Speaker;  // the object that answers
  char m_Text[40];
};

// A speech channel: one line of an archive, played after a delay.
struct SPEECH_CHANNEL {
  int16_t m_fBusy;
  int16_t m_Member;
  int16_t m_Voice;
  uint8_t* m_pBuffer;  // 36,864 bytes from the 3D pools
  int16_t m_Delay;     // frames; -1 once the line plays
  SOUND_BANK m_Bank;   // the buffer as a bank of the member's size
};

// A light that an explosion holds.
struct LIGHT_SLOT {
  int16_t m_Object;  // -1 free
  KIT_ACTOR* m_pActor;
};

// A model of the model table in the cache: its loaded levels of detail.
struct MODEL_CACHE_ENTRY {
  uint8_t m_nLoaded;
  uint8_t m_Byte;
  int16_t m_Counts[MODEL_LEVELS];  // -1 not loaded, MODEL_PRELOADED, else users
  int16_t m_Slots[MODEL_LEVELS];   // model slot, -1 none
};

// A loaded model and the materials it registered.
struct MODEL_SLOT {
  KIT_MODEL* m_pModel;
  int32_t m_nMaterials;
  KIT_MATERIAL** m_ppMaterials;
  uint8_t m_fUsed;
};

// One of the 18 planets of the backdrop scene.
struct BACKDROP_PLANET {
  int16_t m_Number;  // planet number + 1
  char m_Name[35];
  KIT_ACTOR* m_pActor;
  float* m_pPosition;
  int32_t m_Cell[3];
};

struct SPACE_WORLD {
  SPACE_WORLD();  // init_space_world
  ~SPACE_WORLD() = default;
  SPACE_WORLD(const SPACE_WORLD&) = delete;
  SPACE_WORLD& operator=(const SPACE_WORLD&) = delete;

  // 0 normal flight; non-zero the attract demo's fly-by, which sets it back
  // to 0.
  int32_t m_Mode = 0;

  // The fonts of space.iff; the first is the flight font.
  FONT_DATA m_FontChunks[2] = {};
  TEXT_FONT* m_pFonts[2] = {};

  IFF_FILE m_SpaceFile;

  // Cockpit and star map working area.
  int16_t m_MouseX = 0, m_MouseY = 0;
  int16_t m_PrevMouseX = 0, m_PrevMouseY = 0;
  int16_t m_MouseCentreX = 320, m_MouseCentreY = 240;
  int16_t m_MouseLeft = 0, m_MouseRight = 0, m_MouseAny = 0;
  KIT_MATRIX34 m_MapView = {};

  int16_t m_fLeave = 0;
  uint8_t m_TextColours[256] = {};  // identity, entry 0 transparent

  const STRATEGY_INSTRUCTION* m_Strategies[STRATEGY_COUNT] = {};
  int32_t m_StrategyLengths[STRATEGY_COUNT] = {};  // instructions of each
  int16_t m_fKeepRunning = 0;

  // Weapons.
  int32_t m_MissilesLoaded = 0, m_CountermeasuresLoaded = 0;
  int32_t m_SelMissile = 0, m_SelGun = 0, m_SelCountermeasure = 0;
  int32_t m_GunsFitted = 0;
  int16_t m_MissileArmed[8] = {};  // the launcher slots that fire together
  int16_t m_fAllGuns = 0;          // the F key's switch of every gun
  int16_t m_OwnHitMarks[4] = {}, m_TargetHitMarks[4] = {};

  // Frame loop.
  int32_t m_EndCode = -1;
  int32_t m_fNoEncounters = 0;
  int32_t m_FrameStart = 0, m_FrameEnd = 0, m_FrameTime = 0, m_TotalTime = 0, m_FrameCount = 0;
  int32_t m_Cooldown[COOLDOWNS] = {};
  int32_t m_LoadLine = 0, m_LoadLastLine = 0, m_LoadLineY = 0;  // loading screen
  int32_t m_ArrivalMode = 0;  // 1 landing on the planet, 2 docking at the base
  int16_t m_ArrivalDelay = 0;
  int32_t m_CarrierCooldown = 0;
  int32_t m_TimeoutDeadline = -1;  // of an empty flight, a tick

  // Music.
  int32_t m_fMusic = 0;
  int32_t m_MusicCue = 0;
  int32_t m_MusicThreat = 0, m_MusicMystery = 0, m_MusicMysteryGoal = 0, m_MusicAttackerNear = 0,
          m_MusicAttackerLoud = 0, m_MusicAttackerHeight = 0, m_MusicPlanet = 0;

  // Special devices and the tractor.
  int32_t m_DisablerCharge = 0, m_ShieldCharge = 0;
  uint8_t m_DockApproach = 0;
  int32_t m_DockTarget = -1;

  SPACE_OBJECT m_Objects[SPACE_OBJECT_COUNT] = {};
  PROJECTILE m_Projectiles[PROJECTILE_COUNT] = {};
  LIGHT_SLOT m_Lights[LIGHT_SLOT_COUNT] = {};

  KIT_ACTOR* m_pCameraActor = nullptr;
  KIT_ACTOR* m_pMainLight = nullptr;

  MODEL_SLOT m_ModelSlots[MODEL_SLOT_COUNT] = {};
  MODEL_CACHE_ENTRY m_ModelCache[MODEL_COUNT] = {};

  BACKDROP_PLANET m_Backdrop[PLANET_COUNT] = {};
  KIT_ACTOR* m_pBackdropCamera = nullptr;
  int16_t m_Flares[FLARE_POINTS][2] = {};
  int32_t m_FlareCount = 0;
  struct STAR* m_pStars = nullptr;            // STAR_COUNT, from the render memory
  struct DUST_PARTICLE* m_pDust = nullptr;    // DUST_COUNT, likewise

  KIT_MATERIAL* m_Materials[MATERIAL_SLOT_COUNT] = {};

  uint8_t* m_pWorkBuffer = nullptr;
  SPEECH_CHANNEL m_Speech[SPEECH_CHANNELS] = {};

  // The crew.
  int32_t m_CameraObject = -1, m_PlayerObject = -1, m_WingmanObject = -1, m_HoldObject = -1;
  int32_t m_HoldComplaints = 0;
  int32_t m_Escorts[ESCORT_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t m_SelectedTarget = -1;
  // The slot each mission record loaded into in this flight, -1 none.
  int16_t m_RecordSlots[MISSION_OBJECT_COUNT] = {};

  int16_t m_SystemCondition[SHIP_SYSTEMS] = {};  // 255 intact

  int32_t m_CentreX = 0, m_CentreY = 0, m_CentreZ = 0;  // the bubble's centre cell

  int32_t m_fEventRoll = 0, m_EventRollShown = 0;
  int32_t m_GunHeat = 0, m_GunCooling = 0, m_GunWarningTick = 0;
  int32_t m_AfterburnerFuel = 0;

  int32_t m_View = 0;  // camera view 0-10
  int32_t m_fViewChanged = 0;

  // Local space, recounted every frame.
  int32_t m_EncounterCount = 0;
  int32_t m_HostileCount = 0;
  int32_t m_JumpCountdown = 0;
  int32_t m_fStellarNear = 0;  // a stellar body within 100 units of the player
  float m_BaseDistance = 10666.0f;
  int32_t m_NearestBase = -1;
  float m_PlanetDistance = 1000.0f;
  int32_t m_NearestPlanet = -1;
  int32_t m_IncomingMissiles = 0, m_IncomingSeen = 0;
  int32_t m_MessageTimeout = 0;
  int32_t m_fCockpitMessage = 0;  // cleared once the ticks pass the time-out; not the message line
  int32_t m_MessageFrames = 0;
  char m_MessageText[MESSAGE_TEXT_SIZE] = {};
  uint8_t m_PanelMode = 255;
  int32_t m_WarningFrame = 214, m_WarningTime = 0;
  // The incoming-missile warning: the tick its lamp goes out and its voice.
  int32_t m_MissileWarningEnd = 0, m_MissileWarningVoice = -1;

  // The program's one joystick calibration record.
  JOYSTICK_CALIBRATION* m_pJoystick = &joystick_calibration;

  // Flight keys.
  int16_t m_TargetMemory[TARGET_MEMORY_COUNT] = {};
  int16_t m_fPaused = 0;
  float m_RadarRange = 1024.0f;
  int32_t m_RadarStep = 0;
  uint8_t m_fRadarSphere = 0;  // the radar drawing mode, kept from flight to flight

  // The allocator record handed to the 3D kit, the one it replaced, and its
  // identifier.
  KIT_ALLOCATOR m_Allocator = {};
  const KIT_ALLOCATOR* m_pPreviousAllocator = nullptr;
  const char* m_pAllocatorName = nullptr;

  // Targeting, ship systems and comms.
  int32_t m_LockState = -1, m_LockDelay = 0, m_LockReload = 0;
  float m_LockProgress = 0.0f;
  int32_t m_GunCoolerLevel = -1, m_RepairLevel = -1, m_AfterburnerLevel = -1, m_ShieldChargerLevel = -1;
  int32_t m_DisablerLevel = -1, m_DeviceCount = -1, m_ShieldDevices = -1, m_Bombs = -1;
  int16_t m_CommsState = 0, m_CommsChosen = 0, m_ReplyKind = 0, m_ReplySpeaker = 0, m_ReplyValue = -1,
          m_ReplyVariant = 0, m_TalkingObject = -1;
  COMMS_LINE m_CommsLines[COMMS_LINE_COUNT] = {};
  int16_t m_CommsTarget = -1, m_ReplyDelay = 0, m_ReplyCategory = 0, m_CommsDisplay = 0;
  int32_t m_fPictureShown = 0, m_PictureTime = 0;
  int32_t m_ShieldRecharge = 0;
  uint8_t m_fRepairing = 0;
  int32_t m_NextRepairTick = 0;
  COCKPIT_SLIDE m_Slides[SLIDE_COUNT] = {};
  int32_t m_MailAlertVoice = -1;

  // The speech and picture archives.
  BigFile m_PilotsBig;
  BigFile m_SpeechBig;
  BigFile m_VoxlBig;

  // Cameras and damage.
  int32_t m_OrbitPitch = 0, m_OrbitYaw = 0, m_OrbitDistance = 10, m_OrbitMinDistance = 0;
  int32_t m_ChaseCountdown = 0;
  int32_t m_fVulnerable = 1;  // the player's ship takes damage
  int32_t m_fDamage = 1;      // anything takes damage
  int32_t m_VoiceThrottle = 0;  // the tick before which no damage warning is spoken
  int32_t m_DeathCount = 0;

  STRATEGY_INSTRUCTION m_Instruction = {};
  // Frames the joystick's roll button has been held (the flight keys count).
  int32_t m_RollHeldFrames = 0;
  // The player's gun mounts that fire (the fitted ones at launch; the gun
  // panel switches them).
  uint8_t m_GunEnabled[8] = {};
  // The clan relations of this flight (row the clan that looks; 15 at war).
  int32_t m_ClanRelations[CLAN_COUNT][CLAN_COUNT] = {};
};

// Built before the program's main function.
extern SPACE_WORLD space_world;

// The static construction: the file object and the three archive readers
// are built with the world; clears m_Mode and m_fRadarSphere.
void init_space_world(SPACE_WORLD* world);

// For each object slot an actor of kind model added to root, hidden (kind
// none), with the identity matrix and the object as its user data; the
// object's position is the actor's translation, its TYPE, flags, STRAT,
// STAGE and LEV 0 and PILOT NO_PILOT, its flags recomputed. The same for
// the projectiles, with the gun-bolt model (when cached) and render style
// edges. For each light slot a point light actor (attenuation 1, 0, 0), not
// added, and the slot free.
void create_flight_actors(SPACE_WORLD* world, KIT_ACTOR* root);

// The model of a cached model level, null when it is not loaded.
KIT_MODEL* level_model(const SPACE_WORLD* world, int32_t model, int32_t level);

// The light slot's object becomes -1, the light is disabled and its actor
// taken from its parent.
void detach_light(SPACE_WORLD* world, int32_t slot);

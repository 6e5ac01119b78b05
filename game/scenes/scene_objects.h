// The objects of the loaded scene: animated shapes and invisible hot spots,
// each with an optional label and click script, kept in scene_list by depth.
#pragma once

#include <cstdint>

#include "game/scenes/scene_format.h"

struct SHAPE_FILE;

// SCENE_OBJECT kinds.
constexpr int16_t OBJECT_ABSENT = 0;    // not drawn, not hit; it still animates
constexpr int16_t OBJECT_DRAWN = 1;     // a shape
constexpr int16_t OBJECT_HOT_ONLY = 2;  // a hot spot (type 5)

// Animation modes.
enum SCENE_OBJECT_MODE : int16_t {
  MODE_PING_PONG = 0,   // types 0, 6 and 4 while it moves
  MODE_HELD_FIRST = 1,  // type 4 at its first frame
  MODE_HELD_LAST = 2,   // type 4 at its last frame
  MODE_LOOP = 4,        // type 3
  MODE_TABLE = 5,       // type 1
  MODE_IDLE_HOVER = 6,  // type 7
};

constexpr int16_t DIRECTION_FORWARD = 0;
constexpr int16_t DIRECTION_BACKWARD = 1;
constexpr int16_t DEFAULT_PAUSE = 5;

// One object sound.
struct OBJECT_NOISE {
  int16_t m_Sample = -1;  // -1 none
  int16_t m_Volume = 0;
  int16_t m_Loops = 0;  // 1 every time, 0 once a visit (looping), above 1 never
  int16_t m_Pan = 0;
  int16_t m_When = 0;   // SOUND_FORWARD, SOUND_BACKWARD or SOUND_BOTH
  int16_t m_Frame = 0;  // the frame before the step that plays it
};

struct SCENE_OBJECT {
  int16_t m_Kind = OBJECT_DRAWN;
  int16_t m_X = 0, m_Y = 0, m_Depth = 0;
  int16_t m_HotWidth = -1, m_HotHeight = -1;  // the CORD box's size
  int16_t m_BoxX = 0, m_BoxY = 0, m_BoxWidth = -1, m_BoxHeight = 0;  // CBOX; width -1: none
  uint16_t m_TypeWord = 0;
  int16_t m_PresenceFlag = -1, m_ClickableFlag = -1;
  int16_t m_Clickable = 0;
  SHAPE_FILE* m_pShapes = nullptr;  // scene_shapes
  int16_t m_Frame = 0;
  int16_t m_Mode = 0;
  int16_t m_Direction = DIRECTION_FORWARD;
  int16_t m_First = 0, m_Last = 0;              // the range in use
  int16_t m_NormalFirst = 0, m_NormalLast = 0;  // type 0
  int16_t m_HoverFirst = 0, m_HoverLast = 0;    // type 0; type 7: hover end, idle end
  uint8_t* m_pTable = nullptr;                  // type 1: TABL as loaded, little-endian words
  int16_t m_TablePosition = 0;
  int16_t m_Pause = DEFAULT_PAUSE;
  int16_t m_SpeedReload = 0, m_SpeedCounter = 1;
  int16_t m_Channel = 0;    // the voice of its sounds
  int16_t m_PlayCount = 0;  // sounds played this visit
  OBJECT_NOISE m_Noise[OBJECT_SOUND_COUNT];
  int16_t m_Hovered = 0;
  uint8_t* m_pScript = nullptr;       // click script, ending in the end token
  const char* m_pLabel = nullptr;     // a label text, or null
  SCENE_OBJECT* m_pNext = nullptr;
  SCENE_OBJECT* m_pPrevious = nullptr;

  int16_t type() const { return int16_t(m_TypeWord & OBJECT_TYPE_MASK); }
};

// The objects in ascending depth (among equal depths the later loaded
// first), drawn from the head, so deeper numbers are drawn on top.
extern SCENE_OBJECT* scene_list;
// The object the right button moved the pointer to, or null.
extern SCENE_OBJECT* cursor_object;
// The shapes of all objects (GRAF).
extern SHAPE_FILE* scene_shapes;

// Inserts before the first object whose depth is greater than or equal to
// its own.
void insert_scene_object(SCENE_OBJECT* object);
// The first object of scene_list with kind not absent and clickable set.
SCENE_OBJECT* first_clickable_object();

// Once a frame: restores the background under objects with OBJECT_RESTORE,
// then draws each drawn object at its frame and steps every object but hot
// spots by its mode.
void animate_objects();
// Rolls the random objects and puts every object back at its first frame.
void reset_objects();
// Objects with OBJECT_RANDOM become present or absent by a coin toss.
void roll_random_objects();

// The box the pointer is tested against and moved into: the CORD box of a
// hot spot, else the CBOX when given, else the current frame's shape at
// (x, y).
struct OBJECT_BOX {
  int32_t m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
};
OBJECT_BOX object_box(const SCENE_OBJECT* object);

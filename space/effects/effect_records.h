// The records of the flight's effects: the four animation groups of
// pixelmap frames, and the 80 effect slots whose actors carry them. An
// effect slot is an actor's user record like an object is; its tag tells
// the render callbacks which of the two they were given.
#pragma once

#include <cstdint>

#include "engine/data/byte_order.h"
#include "platform/render3d/kit_actors.h"

constexpr int32_t ANIM_GROUP_COUNT = 4;
constexpr int32_t ANIM_FRAMES = 8;
constexpr int32_t EFFECT_SLOT_COUNT = 80;
constexpr uint32_t EFFECT_SLOT_TAG = ves::make_id("EFCT");

// Effect kinds.
constexpr uint8_t EFFECT_PLAIN = 0;
constexpr uint8_t EFFECT_ONE_SHOT = 1;  // removed after its last frame
constexpr uint8_t EFFECT_LOOPING = 2;   // the afterburner's flames
constexpr uint8_t EFFECT_RING = 3;      // a light of a type-18 ring
constexpr uint8_t EFFECT_TURRET_BASE = 4;
constexpr uint8_t EFFECT_TURRET_BARREL = 5;

struct ANIM_GROUP {
  KIT_PIXELMAP* m_pFrames[ANIM_FRAMES];
  const char* m_Names[ANIM_FRAMES];
  uint8_t m_fLoaded[ANIM_FRAMES];
  void* m_pSavedPixels;  // frame 0's own pixels
  int32_t m_nFrames;
  uint8_t m_Period;
};

struct EFFECT_SLOT {
  uint32_t m_Tag = EFFECT_SLOT_TAG;
  uint8_t m_fActive = 0;
  uint8_t m_fArmed = 0;
  uint8_t m_Frame = 0;
  uint8_t m_Tick = 0;
  uint8_t m_Period = 0;
  uint8_t m_Value = 0;
  uint8_t m_Kind = 0;
  uint8_t m_Direction = 0;
  int16_t m_Object = 0;
  ANIM_GROUP* m_pGroup = nullptr;  // null: none
  KIT_ACTOR* m_pActor = nullptr;
  float* m_pPosition = nullptr;  // the actor's translation
};

// The flight's 80 effect slots and the animation groups (0 empty; 1 the
// seven MK2 frames, 2 and 3 the eight FLX and FLM flame frames).
extern EFFECT_SLOT effect_slots[EFFECT_SLOT_COUNT];
extern ANIM_GROUP anim_groups[ANIM_GROUP_COUNT];

// The model table (one row a model number of the object types) and the list
// of models preloaded at every flight's start.
#pragma once

#include <cstdint>

#include "space/geo/object_types.h"

// Render callback kinds of a model.
enum : int32_t {
  MODEL_CALLBACK_NONE = 0,
  MODEL_CALLBACK_OVERLAY = 1,
  MODEL_CALLBACK_SCREEN_POSITION = 2,
  MODEL_CALLBACK_EMPTY = 3,
  MODEL_CALLBACK_ANIMATED_TEXTURE = 4,
};

struct MODEL_ENTRY {
  const char* m_Files[4];  // levels 0-3, members of spacegeo.iff; null none
  float m_Distance1;       // level 0 is left at this distance
  float m_Distance2;       // level 1 is left at this distance
  int32_t m_nLevels;       // 1-3 (0 for the empty row 0)
  int32_t m_Callback;      // MODEL_CALLBACK_*
};

constexpr int32_t PRELOAD_COUNT = 39;

extern const MODEL_ENTRY model_table[MODEL_COUNT];
extern const int16_t preload_models[PRELOAD_COUNT];

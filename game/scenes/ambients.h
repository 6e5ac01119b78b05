// The scene's ambient sound: up to eight channels, one a voice, each stepping
// a small sequencer script (scene_format.h) on the 100 Hz timer_ticks, with
// pan and volume fades of its voice.
#pragma once

#include <cstdint>

#include "game/scenes/scene_format.h"

struct AMBIENT_CHANNEL {
  int16_t m_InUse = 0;
  int16_t m_Script[CHANNEL_SCRIPT_WORDS] = {};
  int16_t m_Position = 0;  // the next command's word
  uint8_t m_PanFading = 0;
  uint8_t m_VolumeFading = 0;
  uint8_t m_Pan = 0, m_PanTarget = 0;
  int8_t m_PanStep = 0;
  int32_t m_PanNextTick = 0, m_PanInterval = 0;
  uint8_t m_Volume = 0, m_VolumeTarget = 0;
  int8_t m_VolumeStep = 0;
  int32_t m_VolumeNextTick = 0, m_VolumeInterval = 0;
};

// Next ticks are 32-bit, so that a scene may run for any time; -1 never.
constexpr int32_t AMBIENT_NEVER = -1;

struct AMBIENT_TIMING {
  int16_t m_Active = 0;
  int32_t m_NextTick = AMBIENT_NEVER;
  int16_t m_StartTick = 0;
};

extern AMBIENT_CHANNEL ambient_channels[AMBIENT_CHANNEL_COUNT];
extern AMBIENT_TIMING ambient_timing[AMBIENT_CHANNEL_COUNT];
extern int16_t ambient_on;     // the scene has channels and they run
extern int16_t ambient_count;  // channels read: the first voice free for objects

// Once a frame (and while the quit prompt waits): steps the fades, then the
// channels that are due, when ambient sound and the settings' global sound
// and planet music are on.
void tick_ambients();
// Every channel from the start of its script at its start tick, fades off.
void restart_ambients();
// No channel steps any more.
void stop_ambients();
// Reads the current scene's sound bank and channels from SETS.IFF again.
// Nothing calls it.
void reload_ambients();

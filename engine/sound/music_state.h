// The music bank and slots, shared by the music modules (game thread, and the
// main thread's pause and resume) under audio_lock().
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sound/music.h"
#include "platform/wail32/sound_api.h"

struct MUSIC_BANK {
  std::vector<std::vector<int32_t>> m_Scripts;  // cue scripts, in order
  std::vector<std::vector<uint8_t>> m_Tracks;   // MIDI sequence data, in order
  int32_t m_ScriptCount = 0;
  int32_t m_TrackCount = 0;
  bool m_Loaded = false;
  uint8_t m_Volume = 0;
  int32_t m_CurrentScript = 0;
  int32_t m_CurrentSlot = 0;
  const int32_t* m_Variables[MUSIC_VARIABLE_COUNT] = {};
};

struct MUSIC_SLOT {
  uint32_t m_State = 0;
  AIL_SEQUENCE* m_hSequence = nullptr;
};

extern MUSIC_BANK g_music;

// Reads music.iff's scripts and tracks into the bank (counts set); false when
// the file's counts or chunks abandon the load. A missing file is fatal.
bool read_music_file(const char* name, MUSIC_BANK& bank);

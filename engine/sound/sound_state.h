// The state shared by the sound modules (voices, streams, the timer and the
// music slots). The voice and stream tables are shared by the game thread, the
// timer callback and the buffer callbacks under audio_lock(). No platform wait
// happens under it: AIL_sample_status, which yields, is called outside it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/sound/adpcm.h"
#include "platform/wail32/sound_api.h"

struct VOICE {
  AIL_SAMPLE* m_hSample = nullptr;
  int32_t m_Priority = 0;
  int32_t m_Adpcm = 0;
  int32_t m_BaseRate = 0;
  int32_t m_Fading = 0;
  int32_t m_FadeStep = 0;
};

constexpr uint32_t ADPCM_PACKED_CHUNK = 2048;                 // packed bytes a buffer
constexpr uint32_t ADPCM_BUFFER_BYTES = ADPCM_PACKED_CHUNK * 4;  // 8192 output bytes

enum : int32_t { STREAM_IDLE = 0, STREAM_RUNNING = 2 };

struct ADPCM_STREAM {
  AIL_SAMPLE* m_hSample = nullptr;
  int16_t m_Buffer[2][ADPCM_BUFFER_BYTES / 2] = {};
  int32_t m_State = STREAM_IDLE;
  uint32_t m_PackedBytes = 0;
  uint32_t m_Position = 0;
  int32_t m_Stereo = 0;
};

struct VOICE_LOOP {
  int32_t m_LoopCount = 1;  // 1 once, 0 for ever, n n times
  IMA_STATE m_Left;
  IMA_STATE m_Right;
  const uint8_t* m_pData = nullptr;
};

struct AUDIO_STATE {
  int32_t m_OpenCount = 0;
  AIL_DIGITAL_DRIVER* m_pWave = nullptr;
  AIL_MIDI_DRIVER* m_pMidi = nullptr;
  bool m_MidiReady = false;
  bool m_MidiNoVolume = false;
  bool m_DigitalReady = false;
  int32_t m_VoiceCount = 0;
  AIL_PCM_FORMAT m_Format = {};
  AIL_TIMER m_Timer = -1;
  int32_t m_LastFadeTick = 0;
  std::vector<VOICE> m_Voices;
  std::vector<ADPCM_STREAM> m_Streams;
  std::vector<VOICE_LOOP> m_Loops;
  // The directory that was current when MIDI was opened.
  std::string m_MusicDir;
};

extern AUDIO_STATE g_audio;
std::mutex& audio_lock();

// Voice internals: the first with audio_lock() held, the second without (it
// takes it).
void stop_voice_locked(int voice);
void step_fades();

// The music slots' sequences (music.cpp): allocated when MIDI opens (false when
// one cannot be had), released before it closes.
bool open_music_slots(AIL_MIDI_DRIVER* driver);
void close_music_slots();

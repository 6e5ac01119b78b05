/*
 * Reports flags of the shared audio state, holding audio_lock() for each query; an answer can be
 * outdated once the lock is released.
 */
#include "engine/sound/audio.h"
#include "engine/sound/sound_state.h"

bool digital_output_open() {
  std::lock_guard<std::mutex> hold(audio_lock());
  return g_audio.m_DigitalReady;
}

bool midi_output_open() {
  std::lock_guard<std::mutex> hold(audio_lock());
  return g_audio.m_MidiReady;
}

bool audio_timer_running() {
  std::lock_guard<std::mutex> hold(audio_lock());
  return g_audio.m_DigitalReady && g_audio.m_Timer >= 0;
}

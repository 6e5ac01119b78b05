/*
 * Answers from readiness flags in g_audio, without probing any device.
 */
#include "engine/audio.h"
#include "engine/sound_state.h"

bool digital_output_open() { return g_audio.m_DigitalReady; }
bool midi_output_open() { return g_audio.m_MidiReady; }

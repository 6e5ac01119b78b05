// What the program's frame and the fatal exit need of sound and music.
#pragma once

#include "engine/sound/music.h"
#include "engine/sound/sound.h"

// Whether the digital (wave) output and the MIDI output are open.
bool digital_output_open();
bool midi_output_open();
// Whether the 100 Hz timer runs: digital output open with its timer.
bool audio_timer_running();

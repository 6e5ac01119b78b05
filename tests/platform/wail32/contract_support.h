// The built wail32 library, loaded at run time as sndmux loads it, for the
// tests of its interface. The tests run headless, on the virtual clock, with
// the mixed output written to a WAV file of their own.
#pragma once

#include "platform/wail32/sound_api.h"
#include "sndmux/sound_functions.h"

#include <cstdint>
#include <string>
#include <vector>

struct WAIL32 {
#define ENTRY(name) decltype(&::name) name = nullptr;
  SOUND_FUNCTIONS(ENTRY)
#undef ENTRY
};

// The library, loaded once per process.
const WAIL32& wail32();

// The WAV file the output is written to, and its left and right samples
// from frame first on.
std::string audio_out_path();
void read_audio_out(int64_t first, std::vector<int16_t>& left, std::vector<int16_t>& right);

// The output frame at a time of the virtual clock.
int64_t frame_at_us(int64_t us);

// A wave output as the game opens it (22050 Hz 16-bit stereo).
AIL_DIGITAL_DRIVER* open_wave();

// The demo data's sounds and music, synthesised here: a bank of effects and a
// short tune of our own, for the demo steps that put them into their files.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/writers/containers/byte_writer.h"
#include "tools/writers/sound/music_writer.h"

namespace ves::demo {

// A fixed noise source, so the data is the same on every build.
struct NOISE {
  uint32_t m_State = 12345;
  double next() {
    m_State = m_State * 1103515245u + 12345u;
    return double((m_State >> 8) & 0xFFFF) / 32768.0 - 1.0;
  }
};

// Entries: 0 a laser (16-bit PCM, 22050 Hz), 1 an explosion (ADPCM, 22050 Hz),
// 2 a click (8-bit unsigned, 11025 Hz), 3 an engine hum for looping (stereo
// ADPCM, 22050 Hz).
tools::Bytes demo_effects_bank();

// The tune: track 1, played by cue 0 (script 0 with volume control and a
// controller bound to music variable 0, script 1 without).
tools::MUSIC_FILE_SOURCE demo_music();

}  // namespace ves::demo

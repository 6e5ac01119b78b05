// Inside wail32: the handle records behind the interface's opaque types, and
// the library-wide state the interface files share.
#pragma once

#include "platform/audio/sound_output.h"
#include "platform/wail32/mixer.h"
#include "platform/wail32/sequencer.h"
#include "platform/wail32/sound_api.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace wail32 {

constexpr int32_t OUTPUT_RATE = ves::audio::OUTPUT_RATE;
constexpr int BLOCK_FRAMES = ves::audio::BLOCK_FRAMES;

}  // namespace wail32

struct AIL_DIGITAL_DRIVER {
  AIL_PCM_FORMAT m_format{};
  std::vector<std::unique_ptr<AIL_SAMPLE>> m_samples;
};

struct AIL_SAMPLE {
  AIL_DIGITAL_DRIVER* m_driver = nullptr;
  wail32::SAMPLE_STATE m_state;
  AIL_SAMPLE_CALLBACK m_eob = nullptr;
  AIL_SAMPLE_CALLBACK m_eos = nullptr;
};

struct AIL_MIDI_DRIVER {
  std::vector<std::unique_ptr<AIL_SEQUENCE>> m_sequences;
};

struct AIL_SEQUENCE {
  AIL_MIDI_DRIVER* m_driver = nullptr;
  wail32::SEQUENCE_STATE m_state;
};

namespace wail32 {

// The digital side: drivers and samples, under their own lock. The output
// thread mixes under it and runs the callbacks outside it.
namespace digital {
// Mixes every playing sample into out (stereo, frames long) and runs the
// callbacks the mix produced afterwards, outside the lock.
void mix(int32_t* out, int frames);
void run_callbacks();
// Closes every open wave output (library shut-down).
void close_all();
}  // namespace digital

// The MIDI side: drivers and sequences, rendered through the synthesiser.
namespace midi {
// Plays the sequences on and adds the synthesiser's output to out.
void render(int32_t* out, int frames);
void close_all();
}  // namespace midi

// The sound output (a device, or the null output on the clock). Each open
// driver holds it; the first hold starts it and the last release stops it.
// hold is false when no output could be started.
namespace output {
bool hold();
void release();
// Frames of the block now being played that have already gone by: where a
// sample started now begins in it (0 for a device that plays ahead).
int32_t frames_into_block();
// True on the output's own thread (where sample callbacks run).
bool on_output_thread();
}  // namespace output

// Timers: the thread ends and every timer is released (library shut-down).
namespace timers {
void stop_thread();
}  // namespace timers

// Preference values of the library.
int32_t preference(uint32_t number);

}  // namespace wail32

// The General MIDI synthesiser: FluidSynth with a SoundFont from the
// system's packages, made once per process and kept for its whole life, so
// that reopening MIDI does not load the SoundFont again. The SoundFont is
// loaded when music is first played, not when the synthesiser is made.
#pragma once

#include "platform/wail32/sequencer.h"

#include <memory>
#include <string>

namespace wail32 {

class SYNTH : public MIDI_SINK {
 public:
  virtual ~SYNTH() = default;
  // Loads the SoundFont unless it is loaded; false when it cannot be. Safe
  // beside the other calls; they load it themselves when it is not loaded.
  virtual bool prepare() = 0;
  // Adds frames of interleaved stereo output (scaled to 16 bits) to out.
  virtual void render(int32_t* out, int frames) = 0;
  // Silences every voice and returns every channel to its reset state.
  virtual void reset() = 0;
};

// Plays the sequences on by frames, sending each event at its own frame,
// and adds the synthesiser's output to out (interleaved stereo).
void render_sequences(SYNTH& synth, SEQUENCE_STATE* const* sequences, size_t count, int32_t* out,
                      int frames);

// The first SoundFont found among the system's General MIDI ones; empty
// when there is none.
std::string find_soundfont();

// A synthesiser at the given rate over a SoundFont, which it loads when it
// is first needed.
std::unique_ptr<SYNTH> make_synth(int32_t rate, const std::string& font);

// The process's synthesiser at the given rate, made at the first call; null
// when FluidSynth or the SoundFont cannot be loaded (and at every later
// call).
SYNTH* process_synth(int32_t rate);

}  // namespace wail32

// The process's one sound output: a thread of the platform core that mixes
// blocks of 1024 frames of 16-bit stereo at 44.1 kHz from every source that
// holds it and hands them to the SDL audio device, or, headless (or without
// a device), paces them on the clock. Headless output can also be written
// to a WAV file (VESSARION_AUDIO_OUT), each block at its time on the clock:
// silence fills the time no source held the output.
//
// Sources are the sound library stand-in's mixer and the DirectSound
// buffers; live runs therefore never hold two devices.
#pragma once

#include <cstdint>

namespace ves::audio {

constexpr int32_t OUTPUT_RATE = 44100;
constexpr int BLOCK_FRAMES = 1024;

class SOURCE {
 public:
  virtual ~SOURCE() = default;
  // Adds frames of stereo sound at OUTPUT_RATE to out (L, R interleaved).
  // Runs on the output thread; never releases a source.
  virtual void mix(int32_t* out, int frames) = 0;
  // After each block, outside the mixing lock (a source may release itself
  // here). Called only on sources whose calls_after_block says so: those
  // that outlive the output, as others may be released and freed meanwhile.
  virtual void after_block() {}
  virtual bool calls_after_block() const { return false; }
};

// Adds a source; the first starts the output. False when it cannot start.
bool hold(SOURCE* source);
// Removes a source; once it returns (off the output thread) the source is
// not mixed any more. The last stops the output.
void release(SOURCE* source);
// Frames of the block now being played that have already gone by (0 for a
// device that plays ahead).
int32_t frames_into_block();
// True on the output's own thread.
bool on_output_thread();

}  // namespace ves::audio

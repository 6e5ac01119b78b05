// A recording fake of the sound library's AIL_ functions for the sound tests:
// samples keep what they were given, the double-buffered queue plays only when
// a test consumes a buffer, the timer runs only when a test ticks it, and
// sequences remember their controllers and the messages sent to them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wail32/sound_api.h"

struct AIL_SAMPLE {
  uint32_t status = AIL_SAMPLE_DONE;
  int32_t type = -1;
  uint32_t flags = 0;
  const void* address = nullptr;
  uint32_t bytes = 0;
  int32_t rate = 0;
  int32_t volume = 0;
  int32_t pan = 0;
  int32_t loops = 1;
  int starts = 0;
  int ends = 0;
  AIL_SAMPLE_CALLBACK eob = nullptr;
  AIL_SAMPLE_CALLBACK eos = nullptr;
  // The queue: bytes of each loaded buffer, the next one to fill, and the
  // order they play in.
  std::vector<uint8_t> buffer[2];
  bool loaded[2] = {false, false};
  int next = 0;
  std::vector<int> queue;
  std::vector<uint8_t> played;  // every consumed buffer, in order
};

struct AIL_SEQUENCE {
  const void* data = nullptr;
  int32_t loops = 1;
  int32_t volume = 127;
  bool playing = false;
  int starts = 0;
  int stops = 0;
  int resumes = 0;
  int32_t controllers[16][128] = {};
};

namespace fake_ail {

struct MESSAGE {
  AIL_SEQUENCE* sequence;
  int32_t status, data_1, data_2;
};

struct STATE {
  bool wave_fails = false;        // every wave open fails
  bool midi_fails = false;        // the MIDI open fails
  int sample_handles_left = 100;  // allocations that succeed
  bool midi_has_volume = true;
  std::vector<AIL_PCM_FORMAT> wave_opens;  // formats tried
  std::vector<std::pair<uint32_t, int32_t>> preferences;
  std::vector<AIL_SAMPLE*> samples;
  std::vector<AIL_SEQUENCE*> sequences;
  AIL_TIMER_CALLBACK timer = nullptr;
  uint32_t timer_hertz = 0;
  bool timer_running = false;
  bool wave_open = false;
  bool midi_open = false;
  std::vector<MESSAGE> messages;
  int startups = 0;
  int shutdowns = 0;
};

STATE& state();
// Frees every handle and forgets everything.
void reset();
// Runs the timer callback n times (when it is started).
void tick(int n);
// Plays the oldest queued buffer: it moves to the played bytes, its slot is
// free, and the end-of-buffer callback runs; after an empty buffer (the end
// of the data) or with nothing left queued the sample is done and the
// end-of-sample callback runs.
void consume_buffer(AIL_SAMPLE* sample);
// Ends a sample as the library does when its data has played.
void finish(AIL_SAMPLE* sample);

}  // namespace fake_ail

// The sample mixer: one voice's play state and the resampling mix of it into
// a 44.1 kHz-style stereo accumulator. Pure code: no locks, no threads.
#pragma once

#include <cstdint>

namespace wail32 {

enum : uint32_t { STATUS_DONE = 2, STATUS_PLAYING = 4, STATUS_STOPPED = 8 };

struct SAMPLE_STATE {
  // Format of the data.
  bool m_16bit = false;
  bool m_stereo = false;
  bool m_signed = false;
  int32_t m_rate = 11025;
  int32_t m_volume = 127;
  int32_t m_pan = 64;
  int32_t m_loops = 1;       // 0 for ever, n plays n times
  int32_t m_loops_left = 1;  // passes still to play, counting the current one

  // Data played once or looped (set_address), or the two-buffer queue.
  struct BUFFER {
    const uint8_t* m_data = nullptr;
    uint32_t m_bytes = 0;
    bool m_loaded = false;
  };
  const uint8_t* m_data = nullptr;
  uint32_t m_bytes = 0;
  bool m_queued = false;
  BUFFER m_buffer[2];
  int m_current = 0;  // buffer playing in the queue

  uint64_t m_position = 0;  // frames into the current data, 32.32 fixed point
  int32_t m_delay = 0;      // output frames of the next mix before play begins
  uint32_t m_status = STATUS_DONE;

  // Events for the caller to take: queue buffers asked for (one as play
  // starts from a load, so that the other buffer is filled while the first
  // plays, and one each time a buffer has been played), and the end of play.
  uint32_t m_buffers_wanted = 0;
  bool m_ended = false;
};

// Back to the defaults: 8-bit unsigned mono at 11025 Hz, full volume, centre,
// played once, no data, done.
void reset_sample(SAMPLE_STATE& s);
void set_sample_type(SAMPLE_STATE& s, int32_t type, uint32_t flags);
void set_sample_data(SAMPLE_STATE& s, const void* data, uint32_t bytes);
void set_sample_rate(SAMPLE_STATE& s, int32_t hertz);
void set_sample_volume(SAMPLE_STATE& s, int32_t volume);  // 0-127, more is clamped
void set_sample_pan(SAMPLE_STATE& s, int32_t pan);        // 0-127, 64 centre
void set_sample_loops(SAMPLE_STATE& s, int32_t loops);
void start_sample(SAMPLE_STATE& s);   // from the start of its data
void stop_sample(SAMPLE_STATE& s);    // pause where it is
void resume_sample(SAMPLE_STATE& s);  // go on from the paused position
void end_sample(SAMPLE_STATE& s);
// The free queue buffer (0 or 1), or -1 when both hold data.
int32_t free_buffer(const SAMPLE_STATE& s);
// Queues bytes in a buffer; a sample not playing starts with it and asks for
// the other buffer.
void load_buffer(SAMPLE_STATE& s, uint32_t buffer, const void* data, uint32_t bytes);

// Bytes one frame of the sample's data takes.
uint32_t frame_bytes(const SAMPLE_STATE& s);

// Play that starts or resumes now begins this many frames into the next
// mix, the time already gone in the block being mixed.
void delay_start(SAMPLE_STATE& s, int32_t frames);

// Mixes a playing sample into out (interleaved stereo, frames long) at the
// output rate, moving its position, loops and queue on. Buffers played (each
// asks for its refill) and the end of play are noted in m_buffers_wanted and
// m_ended.
void mix_sample(SAMPLE_STATE& s, int32_t* out, int frames, int32_t out_rate);

// Clamps an accumulator to 16-bit output.
void clamp_to_16(const int32_t* in, int16_t* out, int samples);

}  // namespace wail32

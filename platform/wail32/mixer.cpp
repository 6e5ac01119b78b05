/*
 * Resamples voices and sums them into a 32-bit stereo accumulator. Setters and play controls
 * change a SAMPLE_STATE; mix_sample then derives step and gains, picks the mix_run made for the
 * data's format and plays pass by pass, calling next_pass at each end to loop, swap queue buffers
 * or finish. Events for the caller gather in m_buffers_wanted and m_ended. Output is added to what
 * out already holds, and clamp_to_16 brings the finished sum into range.
 */
#include "platform/wail32/mixer.h"

#include <algorithm>

namespace wail32 {

namespace {

// Bounds the shifted rate in mix_sample to 2^52, so it fits uint64_t.
constexpr int32_t MAX_RATE = 1 << 20;

// One source value scaled to 16 bits.
template <bool B16, bool SIGNED>
inline int32_t source_value(const uint8_t* p) {
  if constexpr (B16) {
    // Built from single bytes, low one first, so the data needs no alignment; unsigned 0x8000
    // becomes 0.
    const int32_t v = p[0] | (p[1] << 8);
    return SIGNED ? static_cast<int16_t>(v) : v - 0x8000;
  } else {
    return SIGNED ? static_cast<int8_t>(p[0]) * 256 : (p[0] - 128) * 256;
  }
}

// Mixes n output frames from frames [pos >> 32 ...] of data with linear
// interpolation; the frame after the last one repeats it.
template <bool B16, bool STEREO, bool SIGNED>
uint64_t mix_run(const uint8_t* data, uint32_t length, uint64_t pos, uint64_t step, int32_t* out,
                 uint64_t n, int32_t gain_l, int32_t gain_r) {
  constexpr uint32_t SIZE = (B16 ? 2 : 1) * (STEREO ? 2 : 1);
  constexpr uint32_t SECOND = B16 ? 2 : 1;
  // Needs length of at least 1, as 0 would wrap; mix_sample calls only with the position inside
  // the data.
  const uint32_t last = length - 1;
  for (uint64_t k = 0; k < n; ++k) {
    const uint32_t i = static_cast<uint32_t>(pos >> 32);
    const uint32_t j = i < last ? i + 1 : i;
    // Fifteen bits of fraction keep the interpolation in 32 bits: the widest difference, 65535,
    // times 32767 is 2147385345, just under the int32_t maximum.
    const int32_t frac = static_cast<int32_t>((pos >> 17) & 0x7FFF);
    const uint8_t* a = data + i * SIZE;
    const uint8_t* b = data + j * SIZE;
    const int32_t la = source_value<B16, SIGNED>(a);
    const int32_t l = la + (((source_value<B16, SIGNED>(b) - la) * frac) >> 15);
    int32_t r = l;
    if constexpr (STEREO) {
      const int32_t ra = source_value<B16, SIGNED>(a + SECOND);
      r = ra + (((source_value<B16, SIGNED>(b + SECOND) - ra) * frac) >> 15);
    }
    out[0] += (l * gain_l) >> 15;
    out[1] += (r * gain_r) >> 15;
    out += 2;
    pos += step;
  }
  return pos;
}

using RUN = uint64_t (*)(const uint8_t*, uint32_t, uint64_t, uint64_t, int32_t*, uint64_t, int32_t,
                         int32_t);

RUN run_for(const SAMPLE_STATE& s) {
  // The order must match the index below: unsigned 16-bit stereo is 4 + 2 = 6, mix_run<true, true,
  // false>.
  static constexpr RUN runs[8] = {
      mix_run<false, false, false>, mix_run<false, false, true>, mix_run<false, true, false>,
      mix_run<false, true, true>,   mix_run<true, false, false>, mix_run<true, false, true>,
      mix_run<true, true, false>,   mix_run<true, true, true>,
  };
  return runs[(s.m_16bit ? 4 : 0) + (s.m_stereo ? 2 : 0) + (s.m_signed ? 1 : 0)];
}

// Left and right gains in 1/32768 from volume and pan: full volume at the
// centre passes the data unchanged.
void gains(const SAMPLE_STATE& s, int32_t& left, int32_t& right) {
  const int32_t volume = s.m_volume * 32768 / 127;
  const int32_t pan = s.m_pan;
  // Pan only lowers the far side: at 32 the left factor stays 32768 and the right is 32 * 32768 /
  // 64 = 16384. Above the centre there are 63 steps, hence the other divisor, and 127 brings the
  // left to 0.
  const int32_t pan_l = pan <= 64 ? 32768 : (127 - pan) * 32768 / 63;
  const int32_t pan_r = pan >= 64 ? 32768 : pan * 32768 / 64;
  left = (volume * pan_l) >> 15;
  right = (volume * pan_r) >> 15;
}

// The data now playing and its length in frames.
const uint8_t* current_data(const SAMPLE_STATE& s, uint32_t& frames) {
  const uint32_t size = frame_bytes(s);
  if (s.m_queued) {
    const auto& b = s.m_buffer[s.m_current];
    // The division drops a trailing partial frame, and an unloaded buffer counts as 0 frames.
    frames = b.m_loaded ? b.m_bytes / size : 0;
    return b.m_data;
  }
  frames = s.m_data ? s.m_bytes / size : 0;
  return s.m_data;
}

// The current data has been played to its end: loop, take the next queue
// buffer, or end. False when play ended.
bool next_pass(SAMPLE_STATE& s) {
  if (s.m_queued) {
    // The played buffer is released before the switch, so free_buffer can offer it for refilling
    // while the other plays.
    s.m_buffer[s.m_current].m_loaded = false;
    ++s.m_buffers_wanted;
    s.m_current ^= 1;
    if (s.m_buffer[s.m_current].m_loaded) return true;
  } else if (s.m_loops == 0 || --s.m_loops_left > 0) {
    // m_loops_left counts the current pass: 3 falls to 2, then 1, and the third end makes it 0 and
    // stops play.
    return true;
  }
  s.m_status = STATUS_DONE;
  s.m_ended = true;
  s.m_position = 0;
  return false;
}

}  // namespace

// Replacing the whole state also discards pending events and any delay.
void reset_sample(SAMPLE_STATE& s) { s = SAMPLE_STATE{}; }

void set_sample_type(SAMPLE_STATE& s, int32_t type, uint32_t flags) {
  s.m_16bit = (type & 1) != 0;
  s.m_stereo = (type & 2) != 0;
  s.m_signed = (flags & 1) != 0;
}

void set_sample_data(SAMPLE_STATE& s, const void* data, uint32_t bytes) {
  s.m_data = static_cast<const uint8_t*>(data);
  s.m_bytes = data ? bytes : 0;
  // Plain data and the queue exclude each other, so setting one drops the other; load_buffer does
  // the reverse.
  s.m_queued = false;
  s.m_buffer[0] = s.m_buffer[1] = {};
  s.m_position = 0;
}

// The lower bound keeps the step in mix_sample above 0, where it is a divisor.
void set_sample_rate(SAMPLE_STATE& s, int32_t hertz) { s.m_rate = std::clamp(hertz, 1, MAX_RATE); }
void set_sample_volume(SAMPLE_STATE& s, int32_t volume) { s.m_volume = std::clamp(volume, 0, 127); }
void set_sample_pan(SAMPLE_STATE& s, int32_t pan) { s.m_pan = std::clamp(pan, 0, 127); }

void set_sample_loops(SAMPLE_STATE& s, int32_t loops) {
  // A negative count becomes 0 and so loops for ever.
  s.m_loops = std::max(loops, 0);
  s.m_loops_left = s.m_loops;
}

void start_sample(SAMPLE_STATE& s) {
  s.m_position = 0;
  s.m_loops_left = s.m_loops;
  if (s.m_queued) {
    // The queue may hold data only in the other buffer, so play starts from whichever is loaded.
    if (!s.m_buffer[s.m_current].m_loaded) s.m_current ^= 1;
    s.m_status = s.m_buffer[s.m_current].m_loaded ? STATUS_PLAYING : STATUS_DONE;
  } else {
    s.m_status = s.m_data ? STATUS_PLAYING : STATUS_DONE;
  }
}

void stop_sample(SAMPLE_STATE& s) {
  if (s.m_status == STATUS_PLAYING) s.m_status = STATUS_STOPPED;
}

void resume_sample(SAMPLE_STATE& s) {
  if (s.m_status == STATUS_STOPPED) s.m_status = STATUS_PLAYING;
}

void end_sample(SAMPLE_STATE& s) {
  s.m_status = STATUS_DONE;
  s.m_position = 0;
  // Both buffers are given up, but m_ended is not set: only play that runs out in mix_sample
  // reports an end.
  s.m_buffer[0].m_loaded = s.m_buffer[1].m_loaded = false;
}

void delay_start(SAMPLE_STATE& s, int32_t frames) {
  if (s.m_status == STATUS_PLAYING) s.m_delay = std::max(frames, 0);
}

int32_t free_buffer(const SAMPLE_STATE& s) {
  if (!s.m_queued) return 0;
  const int other = s.m_current ^ 1;
  if (!s.m_buffer[s.m_current].m_loaded) return s.m_current;
  if (!s.m_buffer[other].m_loaded) return other;
  return -1;
}

void load_buffer(SAMPLE_STATE& s, uint32_t buffer, const void* data, uint32_t bytes) {
  // A buffer shorter than one frame would give nothing to play, so it is refused.
  if (buffer > 1 || !data || bytes < frame_bytes(s)) return;
  if (!s.m_queued) {
    s.m_queued = true;
    s.m_data = nullptr;
    s.m_bytes = 0;
    s.m_buffer[0] = s.m_buffer[1] = {};
  }
  s.m_buffer[buffer] = {static_cast<const uint8_t*>(data), bytes, true};
  // Only a finished sample starts here; a stopped one keeps its place and just gains the buffer.
  if (s.m_status == STATUS_DONE) {
    s.m_current = static_cast<int>(buffer);
    s.m_position = 0;
    s.m_status = STATUS_PLAYING;
    // The next buffer is asked for as this one starts, not once it has run
    // dry, so that a stream fed in time never falls silent between buffers.
    if (!s.m_buffer[buffer ^ 1].m_loaded) ++s.m_buffers_wanted;
  }
}

uint32_t frame_bytes(const SAMPLE_STATE& s) { return (s.m_16bit ? 2 : 1) * (s.m_stereo ? 2 : 1); }

void mix_sample(SAMPLE_STATE& s, int32_t* out, int frames, int32_t out_rate) {
  if (s.m_status != STATUS_PLAYING || frames <= 0 || out_rate <= 0) return;
  // Source frames per output frame in 32.32 fixed point: 11025 Hz into 44100 gives 0.25, or 1 <<
  // 30.
  const uint64_t step = (static_cast<uint64_t>(s.m_rate) << 32) / static_cast<uint64_t>(out_rate);
  int32_t gain_l = 0;
  int32_t gain_r = 0;
  gains(s, gain_l, gain_r);
  const RUN run = run_for(s);
  uint64_t left = static_cast<uint64_t>(frames);
  if (s.m_delay > 0) {
    // A delay longer than this block is used up in part, and the rest carries into the next call.
    const int32_t skip = std::min(s.m_delay, frames);
    s.m_delay -= skip;
    out += 2 * skip;
    left -= static_cast<uint64_t>(skip);
  }
  // A pass shorter than one output step still moves the position on.
  int empty_passes = 0;
  while (left > 0) {
    uint32_t length = 0;
    const uint8_t* data = current_data(s, length);
    const uint64_t limit = static_cast<uint64_t>(length) << 32;
    if (s.m_position < limit) {
      // Rounded up to count the output frames that start before the limit: 10 source frames at a
      // step of 0.25 give 40.
      const uint64_t n = std::min(left, (limit - s.m_position + step - 1) / step);
      s.m_position = run(data, length, s.m_position, step, out, n, gain_l, gain_r);
      out += 2 * n;
      left -= n;
      empty_passes = 0;
    } else if (++empty_passes > 2) {
      // Nothing to play in this data and the next: stop rather than spin.
      s.m_status = STATUS_DONE;
      s.m_ended = true;
      return;
    }
    if (s.m_position >= limit) {
      // The overshoot carries into the next pass, so a loop or buffer change keeps its sub-frame
      // timing. This comes before next_pass because limit belongs to the data just played.
      s.m_position -= std::min(s.m_position, limit);
      if (!next_pass(s)) return;
    }
  }
}

void clamp_to_16(const int32_t* in, int16_t* out, int samples) {
  for (int i = 0; i < samples; ++i) out[i] = static_cast<int16_t>(std::clamp(in[i], -32768, 32767));
}

}  // namespace wail32

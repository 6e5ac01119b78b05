// Wave outputs and their samples. Samples are mixed on the output thread;
// their end-of-buffer and end-of-sample callbacks run there after the mix,
// never under the lock and never after their driver has been closed.
#include "platform/wail32/library.h"

#include "platform/os/thread.h"

#include <algorithm>
#include <utility>

using namespace wail32;

namespace {

std::mutex g_mutex;
// Never destroyed: the output thread may still run while the process ends.
std::vector<std::unique_ptr<AIL_DIGITAL_DRIVER>>& g_drivers =
    *new std::vector<std::unique_ptr<AIL_DIGITAL_DRIVER>>;

struct PENDING {
  AIL_SAMPLE* m_sample;
  bool m_end;  // end of sample, else end of buffer
};
std::vector<PENDING>& g_pending = *new std::vector<PENDING>;  // the output thread's own

// The driver whose callback runs now, and the signal each callback's end
// gives to a close waiting for it.
std::atomic<AIL_DIGITAL_DRIVER*> g_in_callback{nullptr};
ves::os::Signal& callback_done() {
  static auto* signal = new ves::os::Signal;  // outlives the library's threads
  return *signal;
}

bool live(const AIL_DIGITAL_DRIVER* d) {
  if (!d) return false;
  for (const auto& p : g_drivers)
    if (p.get() == d) return true;
  return false;
}

// Found among the open drivers' samples without touching it: a handle of a
// closed driver may be passed.
bool live(const AIL_SAMPLE* s) {
  for (const auto& d : g_drivers)
    for (const auto& p : d->m_samples)
      if (p.get() == s) return s != nullptr;
  return false;
}

// Runs f on a live sample's state under the lock; fail when it is no handle.
template <typename R, typename F>
R with_sample(AIL_SAMPLE* s, R fail, F f) {
  std::lock_guard lock(g_mutex);
  if (!live(s)) return fail;
  return f(*s);
}

// Applies a change that may set the sample playing: play that begins now
// starts where the output's block has got to (always on a start, which
// begins again; otherwise only when it was not playing already).
template <typename F>
void begin_play(AIL_SAMPLE* sample, bool restarts, F change) {
  const int32_t delay = output::frames_into_block();
  with_sample(sample, 0, [&](AIL_SAMPLE& s) {
    const bool was_playing = s.m_state.m_status == STATUS_PLAYING;
    change(s.m_state);
    if (restarts || !was_playing) delay_start(s.m_state, delay);
    return 0;
  });
}

bool format_playable(const AIL_PCM_FORMAT* f) {
  return f && f->format_tag == AIL_PCM_TAG && (f->channels == 1 || f->channels == 2) &&
         (f->bits_per_sample == 8 || f->bits_per_sample == 16) && f->samples_per_sec >= 4000 &&
         f->samples_per_sec <= 192000;
}

}  // namespace

namespace wail32::digital {

void mix(int32_t* out, int frames) {
  std::lock_guard lock(g_mutex);
  for (const auto& d : g_drivers) {
    for (const auto& s : d->m_samples) {
      SAMPLE_STATE& st = s->m_state;
      mix_sample(st, out, frames, OUTPUT_RATE);
      for (; st.m_buffers_wanted > 0; --st.m_buffers_wanted) g_pending.push_back({s.get(), false});
      if (st.m_ended) g_pending.push_back({s.get(), true});
      st.m_ended = false;
    }
  }
}

void run_callbacks() {
  for (const PENDING& p : g_pending) {
    AIL_SAMPLE_CALLBACK callback = nullptr;
    {
      std::lock_guard lock(g_mutex);
      if (!live(p.m_sample)) continue;
      callback = p.m_end ? p.m_sample->m_eos : p.m_sample->m_eob;
      if (!callback) continue;
      g_in_callback = p.m_sample->m_driver;
    }
    callback(p.m_sample);
    g_in_callback = nullptr;
    callback_done().notify();
  }
  g_pending.clear();
}

void close_all() {
  std::vector<AIL_DIGITAL_DRIVER*> open;
  {
    std::lock_guard lock(g_mutex);
    for (const auto& d : g_drivers) open.push_back(d.get());
  }
  for (AIL_DIGITAL_DRIVER* d : open) AIL_waveOutClose(d);
}

}  // namespace wail32::digital

extern "C" {

AIL_EXPORT int32_t AIL_waveOutOpen(AIL_DIGITAL_DRIVER** driver, void** wave_out, int32_t device,
                                   const AIL_PCM_FORMAT* format) {
  if (driver) *driver = nullptr;
  if (wave_out) *wave_out = nullptr;
  if (!driver || (device != AIL_ANY_DEVICE && device != 0) || !format_playable(format)) return 1;
  if (!output::hold()) return 2;
  auto d = std::make_unique<AIL_DIGITAL_DRIVER>();
  d->m_format = *format;
  *driver = d.get();
  if (wave_out) *wave_out = d.get();
  std::lock_guard lock(g_mutex);
  g_drivers.push_back(std::move(d));
  return 0;
}

AIL_EXPORT void AIL_waveOutClose(AIL_DIGITAL_DRIVER* driver) {
  std::unique_ptr<AIL_DIGITAL_DRIVER> closing;
  {
    std::lock_guard lock(g_mutex);
    auto it = std::find_if(g_drivers.begin(), g_drivers.end(),
                           [&](const auto& p) { return p.get() == driver; });
    if (it == g_drivers.end()) return;
    closing = std::move(*it);
    g_drivers.erase(it);
  }
  // A callback of this driver may be running on the output thread: wait for
  // its end, unless it is the caller.
  if (!output::on_output_thread())
    while (g_in_callback.load() == driver) callback_done().wait_us(1000);
  closing.reset();
  output::release();
}

AIL_EXPORT AIL_SAMPLE* AIL_allocate_sample_handle(AIL_DIGITAL_DRIVER* driver) {
  std::lock_guard lock(g_mutex);
  if (!live(driver)) return nullptr;
  const int32_t limit = std::clamp(preference(AIL_PREF_SAMPLE_HANDLES), 1, 256);
  if (static_cast<int32_t>(driver->m_samples.size()) >= limit) return nullptr;
  auto s = std::make_unique<AIL_SAMPLE>();
  s->m_driver = driver;
  driver->m_samples.push_back(std::move(s));
  return driver->m_samples.back().get();
}

AIL_EXPORT void AIL_init_sample(AIL_SAMPLE* sample) {
  with_sample(sample, 0, [](AIL_SAMPLE& s) {
    reset_sample(s.m_state);
    s.m_eob = s.m_eos = nullptr;
    return 0;
  });
}

AIL_EXPORT void AIL_set_sample_type(AIL_SAMPLE* sample, int32_t type, uint32_t flags) {
  with_sample(sample, 0, [&](AIL_SAMPLE& s) { return set_sample_type(s.m_state, type, flags), 0; });
}

AIL_EXPORT void AIL_set_sample_address(AIL_SAMPLE* sample, const void* data, uint32_t bytes) {
  with_sample(sample, 0, [&](AIL_SAMPLE& s) { return set_sample_data(s.m_state, data, bytes), 0; });
}

AIL_EXPORT void AIL_set_sample_playback_rate(AIL_SAMPLE* sample, int32_t hertz) {
  with_sample(sample, 0, [&](AIL_SAMPLE& s) { return set_sample_rate(s.m_state, hertz), 0; });
}

AIL_EXPORT void AIL_set_sample_volume(AIL_SAMPLE* sample, int32_t volume) {
  with_sample(sample, 0, [&](AIL_SAMPLE& s) { return set_sample_volume(s.m_state, volume), 0; });
}

AIL_EXPORT void AIL_set_sample_pan(AIL_SAMPLE* sample, int32_t pan) {
  with_sample(sample, 0, [&](AIL_SAMPLE& s) { return set_sample_pan(s.m_state, pan), 0; });
}

AIL_EXPORT void AIL_set_sample_loop_count(AIL_SAMPLE* sample, int32_t loops) {
  with_sample(sample, 0, [&](AIL_SAMPLE& s) { return set_sample_loops(s.m_state, loops), 0; });
}

AIL_EXPORT void AIL_start_sample(AIL_SAMPLE* sample) { begin_play(sample, true, start_sample); }

AIL_EXPORT void AIL_stop_sample(AIL_SAMPLE* sample) {
  with_sample(sample, 0, [](AIL_SAMPLE& s) { return stop_sample(s.m_state), 0; });
}

AIL_EXPORT void AIL_resume_sample(AIL_SAMPLE* sample) { begin_play(sample, false, resume_sample); }

AIL_EXPORT void AIL_end_sample(AIL_SAMPLE* sample) {
  with_sample(sample, 0, [](AIL_SAMPLE& s) { return end_sample(s.m_state), 0; });
}

AIL_EXPORT uint32_t AIL_sample_status(AIL_SAMPLE* sample) {
  return with_sample(sample, uint32_t(STATUS_DONE), [](AIL_SAMPLE& s) { return s.m_state.m_status; });
}

AIL_EXPORT int32_t AIL_sample_volume(AIL_SAMPLE* sample) {
  return with_sample(sample, 0, [](AIL_SAMPLE& s) { return s.m_state.m_volume; });
}

AIL_EXPORT AIL_SAMPLE_CALLBACK AIL_register_EOB_callback(AIL_SAMPLE* sample,
                                                         AIL_SAMPLE_CALLBACK callback) {
  return with_sample(sample, AIL_SAMPLE_CALLBACK(nullptr),
                     [&](AIL_SAMPLE& s) { return std::exchange(s.m_eob, callback); });
}

AIL_EXPORT AIL_SAMPLE_CALLBACK AIL_register_EOS_callback(AIL_SAMPLE* sample,
                                                         AIL_SAMPLE_CALLBACK callback) {
  return with_sample(sample, AIL_SAMPLE_CALLBACK(nullptr),
                     [&](AIL_SAMPLE& s) { return std::exchange(s.m_eos, callback); });
}

AIL_EXPORT int32_t AIL_sample_buffer_ready(AIL_SAMPLE* sample) {
  return with_sample(sample, -1, [](AIL_SAMPLE& s) { return free_buffer(s.m_state); });
}

AIL_EXPORT void AIL_load_sample_buffer(AIL_SAMPLE* sample, uint32_t buffer, const void* data,
                                       uint32_t bytes) {
  begin_play(sample, false, [&](SAMPLE_STATE& s) { load_buffer(s, buffer, data, bytes); });
}

AIL_EXPORT int32_t AIL_minimum_sample_buffer_size(AIL_DIGITAL_DRIVER* driver, int32_t hertz,
                                                  int32_t type) {
  {
    std::lock_guard lock(g_mutex);
    if (!live(driver)) return 0;
  }
  SAMPLE_STATE s;
  set_sample_type(s, type, 0);
  const int64_t rate = std::clamp(hertz, 1, 1 << 20);
  const int64_t frames = (int64_t{BLOCK_FRAMES} * rate + OUTPUT_RATE - 1) / OUTPUT_RATE;
  return static_cast<int32_t>((frames * frame_bytes(s) + 15) / 16 * 16);
}

}  // extern "C"

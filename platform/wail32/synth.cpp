#include "platform/wail32/synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace wail32 {

namespace {

// The SoundFont is loaded when the synthesiser is first needed (prepare(),
// or the first message), not when it is made: a run that plays no music
// never reads it. Until then the output is silence, and the frames rendered
// and the resets made meanwhile are recorded; the load plays them again on
// the new synthesiser, so that its block phase and its effects' modulation
// stand where they would stand had it been loaded at the start. The calls
// other than prepare() come under one lock of the caller's.
class FLUID_SYNTH final : public SYNTH {
 public:
  FLUID_SYNTH(int32_t rate, std::string font) : m_rate(rate), m_font(std::move(font)) {}
  ~FLUID_SYNTH() override {
    if (m_synth) delete_fluid_synth(m_synth);
    if (m_settings) delete_fluid_settings(m_settings);
  }

  bool prepare() override {
    std::call_once(m_load_once, [this] { load(); });
    if (m_loaded) catch_up();
    return m_loaded;
  }

  void send(uint8_t status, uint8_t data_1, uint8_t data_2) override {
    if (!ready()) return;
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
      case 0x80: fluid_synth_noteoff(m_synth, channel, data_1); break;
      case 0x90: fluid_synth_noteon(m_synth, channel, data_1, data_2); break;
      case 0xA0: fluid_synth_key_pressure(m_synth, channel, data_1, data_2); break;
      case 0xB0: fluid_synth_cc(m_synth, channel, data_1, data_2); break;
      case 0xC0: fluid_synth_program_change(m_synth, channel, data_1); break;
      case 0xD0: fluid_synth_channel_pressure(m_synth, channel, data_1); break;
      case 0xE0: fluid_synth_pitch_bend(m_synth, channel, data_1 | (data_2 << 7)); break;
      default: break;
    }
  }

  void render(int32_t* out, int frames) override {
    if (!m_live) {
      std::lock_guard lock(m_silence_mutex);
      m_silent_frames += frames;
      return;
    }
    while (frames > 0) {
      const int n = std::min(frames, CHUNK);
      fluid_synth_write_float(m_synth, n, m_buffer, 0, 2, m_buffer, 1, 2);
      for (int i = 0; i < 2 * n; ++i) {
        const float v = std::clamp(m_buffer[i], -1.0f, 1.0f);
        out[i] += static_cast<int32_t>(v * 32767.0f);
      }
      out += 2 * n;
      frames -= n;
    }
  }

  void reset() override {
    if (m_live) {
      fluid_synth_system_reset(m_synth);
      return;
    }
    std::lock_guard lock(m_silence_mutex);
    m_silent_resets.push_back(m_silent_frames);
  }

 private:
  static constexpr int CHUNK = 512;

  // Loads the SoundFont into a synthesiser of its own; touches nothing the
  // render reads, so that it may run beside it.
  void load() {
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return;
    fluid_settings_setnum(settings, "synth.sample-rate", m_rate);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_settings_setint(settings, "synth.polyphony", 128);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_synth_t* fs = new_fluid_synth(settings);
    if (!fs) {
      delete_fluid_settings(settings);
      return;
    }
    if (fluid_synth_sfload(fs, m_font.c_str(), 1) == FLUID_FAILED) {
      std::fprintf(stderr, "wail32: cannot load the SoundFont %s; music is off\n", m_font.c_str());
      delete_fluid_synth(fs);
      delete_fluid_settings(settings);
      return;
    }
    m_settings = settings;
    m_synth = fs;
    m_loaded = true;
  }

  // Plays the silence and resets recorded so far on the loaded synthesiser
  // (dropping its output), without the caller's lock: the render may record
  // more meanwhile, and is caught up with in turn.
  void catch_up() {
    std::lock_guard replay(m_replay_mutex);
    for (;;) {
      int64_t target;
      bool resets;
      {
        std::lock_guard lock(m_silence_mutex);
        resets = m_resets_replayed < m_silent_resets.size();
        target = resets ? m_silent_resets[m_resets_replayed] : m_silent_frames;
      }
      for (; m_replayed < target; m_replayed += CHUNK)
        fluid_synth_write_float(m_synth, int(std::min<int64_t>(target - m_replayed, CHUNK)), m_buffer, 0, 2,
                                m_buffer, 1, 2);
      m_replayed = target;
      if (!resets) return;
      fluid_synth_system_reset(m_synth);
      ++m_resets_replayed;
    }
  }

  // Loaded and caught up with the silence played so far; false when the
  // SoundFont cannot be loaded. Under the caller's lock: nothing renders
  // meanwhile.
  bool ready() {
    if (m_live) return true;
    if (!prepare()) return false;
    m_live = true;
    return true;
  }

  const int32_t m_rate;
  const std::string m_font;
  std::once_flag m_load_once;
  bool m_loaded = false;  // written once, inside m_load_once
  fluid_settings_t* m_settings = nullptr;
  fluid_synth_t* m_synth = nullptr;
  bool m_live = false;  // loaded and caught up: renders and sends directly
  // Recorded before that: frames rendered and the frame of each reset.
  std::mutex m_silence_mutex;
  int64_t m_silent_frames = 0;
  std::vector<int64_t> m_silent_resets;
  // How far the catching up has come.
  std::mutex m_replay_mutex;
  int64_t m_replayed = 0;
  size_t m_resets_replayed = 0;
  float m_buffer[2 * CHUNK] = {};
};

void quiet_log(int level, const char* message, void*) {
  if (level <= FLUID_ERR) std::fprintf(stderr, "wail32: fluidsynth: %s\n", message);
}

// A RIFF file of form "sfbk": music is off at once for anything else, not
// only when the SoundFont is first loaded.
bool looks_like_soundfont(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char head[12] = {};
  const bool read = std::fread(head, 1, sizeof head, f) == sizeof head;
  std::fclose(f);
  return read && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "sfbk", 4) == 0;
}

}  // namespace

void render_sequences(SYNTH& synth, SEQUENCE_STATE* const* sequences, size_t count, int32_t* out,
                      int frames) {
  int done = 0;
  int idle_steps = 0;
  while (done < frames) {
    int64_t step = frames - done;
    for (size_t i = 0; i < count; ++i) step = std::min(step, frames_to_next(*sequences[i]));
    // A sequence that cannot move on is given a frame, so the block ends.
    if (step == 0 && ++idle_steps > 64) step = 1;
    if (step > 0) idle_steps = 0;
    synth.render(out + 2 * done, static_cast<int>(step));
    for (size_t i = 0; i < count; ++i) advance_sequence(*sequences[i], synth, step);
    done += static_cast<int>(step);
  }
}

std::string find_soundfont() {
  static const char* const candidates[] = {
      "/usr/share/sounds/sf2/default-GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/soundfonts/default.sf2",
  };
  for (const char* path : candidates) {
    struct stat st {};
    if (::stat(path, &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return {};
}

std::unique_ptr<SYNTH> make_synth(int32_t rate, const std::string& font) {
  static std::once_flag logs;
  std::call_once(logs, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, quiet_log, nullptr);
  });
  return std::make_unique<FLUID_SYNTH>(rate, font);
}

SYNTH* process_synth(int32_t rate) {
  static std::once_flag once;
  static SYNTH* synth = nullptr;
  std::call_once(once, [rate] {
    const std::string font = find_soundfont();
    if (font.empty()) {
      std::fprintf(stderr, "wail32: no General MIDI SoundFont found; music is off\n");
      return;
    }
    if (!looks_like_soundfont(font)) {
      std::fprintf(stderr, "wail32: cannot load the SoundFont %s; music is off\n", font.c_str());
      return;
    }
    // Kept for the life of the process.
    synth = make_synth(rate, font).release();
  });
  return synth;
}

}  // namespace wail32

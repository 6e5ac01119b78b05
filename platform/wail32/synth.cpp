#include "platform/wail32/synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace wail32 {

namespace {

class FLUID_SYNTH final : public SYNTH {
 public:
  FLUID_SYNTH(fluid_settings_t* settings, fluid_synth_t* synth) : m_settings(settings), m_synth(synth) {}
  ~FLUID_SYNTH() override {
    delete_fluid_synth(m_synth);
    delete_fluid_settings(m_settings);
  }

  void send(uint8_t status, uint8_t data_1, uint8_t data_2) override {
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

  void reset() override { fluid_synth_system_reset(m_synth); }

 private:
  static constexpr int CHUNK = 512;
  fluid_settings_t* m_settings;
  fluid_synth_t* m_synth;
  float m_buffer[2 * CHUNK] = {};
};

void quiet_log(int level, const char* message, void*) {
  if (level <= FLUID_ERR) std::fprintf(stderr, "wail32: fluidsynth: %s\n", message);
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

SYNTH* process_synth(int32_t rate) {
  static std::once_flag once;
  static SYNTH* synth = nullptr;
  std::call_once(once, [rate] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, quiet_log, nullptr);
    const std::string font = find_soundfont();
    if (font.empty()) {
      std::fprintf(stderr, "wail32: no General MIDI SoundFont found; music is off\n");
      return;
    }
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return;
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    fluid_settings_setint(settings, "synth.polyphony", 128);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_synth_t* fs = new_fluid_synth(settings);
    if (!fs) {
      delete_fluid_settings(settings);
      return;
    }
    if (fluid_synth_sfload(fs, font.c_str(), 1) == FLUID_FAILED) {
      std::fprintf(stderr, "wail32: cannot load the SoundFont %s; music is off\n", font.c_str());
      delete_fluid_synth(fs);
      delete_fluid_settings(settings);
      return;
    }
    // Kept for the life of the process.
    synth = new FLUID_SYNTH(settings, fs);
  });
  return synth;
}

}  // namespace wail32

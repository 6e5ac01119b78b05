// The voices: choosing one for a new sound, starting PCM and ADPCM entries,
// the ADPCM buffer callbacks, pitch, fades, stop, pause and resume.
#include <algorithm>
#include <cmath>

#include "engine/sound/sound.h"
#include "engine/sound/sound_state.h"

namespace {

using Lock = std::lock_guard<std::mutex>;

constexpr int MAX_PITCH_STEPS = 96;
constexpr int32_t UNSTEALABLE_PRIORITY = 9999;

struct PITCH_TABLES {
  float m_Up[MAX_PITCH_STEPS];    // 2^(n/24) for n = 1..96
  float m_Down[MAX_PITCH_STEPS];  // 2^(-n/24)
  PITCH_TABLES() {
    for (int i = 0; i < MAX_PITCH_STEPS; ++i) {
      m_Up[i] = float(std::exp2(double(i + 1) / 24.0));
      m_Down[i] = float(std::exp2(-double(i + 1) / 24.0));
    }
  }
};
const PITCH_TABLES PITCH;

bool voice_valid(int v) {
  return g_audio.m_DigitalReady && v >= 0 && v < int(g_audio.m_Voices.size());
}

// The voices' samples and their statuses. The library's status call gives up
// the thread's time slice (a gate point on the game thread), so it is never
// made with the lock held: the handles are taken under it, the statuses after.
struct VOICE_STATUSES {
  int m_Count = 0;
  AIL_SAMPLE* m_hSample[MAX_VOICES] = {};
  uint32_t m_Status[MAX_VOICES] = {};
};

VOICE_STATUSES voice_statuses() {
  VOICE_STATUSES st;
  {
    Lock hold(audio_lock());
    if (!g_audio.m_DigitalReady) return st;
    st.m_Count = int(std::min(g_audio.m_Voices.size(), size_t(MAX_VOICES)));
    for (int v = 0; v < st.m_Count; ++v) st.m_hSample[v] = g_audio.m_Voices[size_t(v)].m_hSample;
  }
  for (int v = 0; v < st.m_Count; ++v) st.m_Status[v] = AIL_sample_status(st.m_hSample[v]);
  return st;
}

// True when the statuses were read from the voice table as it is now.
bool statuses_current(const VOICE_STATUSES& st) {
  if (!g_audio.m_DigitalReady || st.m_Count != int(g_audio.m_Voices.size())) return false;
  for (int v = 0; v < st.m_Count; ++v)
    if (st.m_hSample[v] != g_audio.m_Voices[size_t(v)].m_hSample) return false;
  return true;
}

int32_t pitched_rate(int32_t base, int pitch) {
  return int32_t(double(base) * double(pitch_factor(pitch)));
}

// Drops a stream that is still hooked to a voice: idle, both callbacks off and
// the loop record reset.
void unhook_stream(int v) {
  ADPCM_STREAM& st = g_audio.m_Streams[size_t(v)];
  if (st.m_State != STREAM_IDLE) {
    st.m_State = STREAM_IDLE;
    AIL_register_EOB_callback(st.m_hSample, nullptr);
    AIL_register_EOS_callback(st.m_hSample, nullptr);
  }
  g_audio.m_Loops[size_t(v)] = VOICE_LOOP{};
}

void start_pcm(const SOUND_BANK& bank, const SOUND_ENTRY& e, int v, int volume, int loops,
               int pan, int pitch) {
  VOICE& voice = g_audio.m_Voices[size_t(v)];
  unhook_stream(v);
  voice.m_Fading = 0;
  voice.m_Adpcm = 0;
  voice.m_BaseRate = SAMPLE_RATES[e.m_RateIndex];
  AIL_SAMPLE* s = voice.m_hSample;
  AIL_init_sample(s);
  AIL_set_sample_type(s, (e.m_Stereo == 1 ? 2 : 0) + (e.m_16Bit == 1 ? 1 : 0),
                      e.m_Signed == 1 ? AIL_FLAG_SIGNED : 0);
  AIL_set_sample_address(s, bank.m_pData + e.m_Offset, e.sample_bytes());
  AIL_set_sample_playback_rate(s, pitched_rate(voice.m_BaseRate, pitch));
  AIL_set_sample_volume(s, volume);
  AIL_set_sample_loop_count(s, loops);
  AIL_set_sample_pan(s, pan);
  AIL_start_sample(s);
  voice.m_Priority = e.m_Priority;
}

void adpcm_buffer_callback(AIL_SAMPLE* sample);
void adpcm_end_callback(AIL_SAMPLE* sample);
void fill_adpcm_buffer(int v);

void start_adpcm(const SOUND_BANK& bank, const SOUND_ENTRY& e, int v, int volume, int loops,
                 int pan, int pitch) {
  VOICE& voice = g_audio.m_Voices[size_t(v)];
  ADPCM_STREAM& st = g_audio.m_Streams[size_t(v)];
  VOICE_LOOP& loop = g_audio.m_Loops[size_t(v)];
  voice.m_Fading = 0;
  voice.m_BaseRate = SAMPLE_RATES[e.m_RateIndex];
  AIL_SAMPLE* s = voice.m_hSample;
  AIL_init_sample(s);
  AIL_set_sample_type(s, e.m_Stereo == 1 ? AIL_TYPE_STEREO_16 : AIL_TYPE_MONO_16, AIL_FLAG_SIGNED);
  AIL_set_sample_playback_rate(s, pitched_rate(voice.m_BaseRate, pitch));
  AIL_set_sample_volume(s, volume);
  AIL_set_sample_pan(s, pan);
  voice.m_Adpcm = 1;
  voice.m_Priority = e.m_Priority;
  loop = VOICE_LOOP{};
  loop.m_LoopCount = loops;
  loop.m_pData = bank.m_pData + e.m_Offset;
  st.m_Stereo = e.m_Stereo == 1;
  st.m_Position = 0;
  st.m_PackedBytes = e.data_bytes();
  if (st.m_PackedBytes == 0) {
    // Nothing to decode: the sound ends at once, whatever its loop count.
    voice.m_Adpcm = 0;
    loop = VOICE_LOOP{};
    AIL_end_sample(s);
    return;
  }
  st.m_State = STREAM_RUNNING;
  AIL_register_EOB_callback(s, adpcm_buffer_callback);
  AIL_register_EOS_callback(s, adpcm_end_callback);
  fill_adpcm_buffer(v);
}

// Decodes packed bytes of a voice's sound from the stream position on.
void decode_into(int v, int16_t* out, uint32_t packed) {
  ADPCM_STREAM& st = g_audio.m_Streams[size_t(v)];
  VOICE_LOOP& loop = g_audio.m_Loops[size_t(v)];
  const uint8_t* in = loop.m_pData + st.m_Position;
  if (st.m_Stereo)
    decode_ima_stereo(in, packed, out, loop.m_Left, loop.m_Right);
  else
    decode_ima_mono(in, packed, out, loop.m_Left);
  st.m_Position += packed;
}

void fill_adpcm_buffer(int v) {
  ADPCM_STREAM& st = g_audio.m_Streams[size_t(v)];
  VOICE_LOOP& loop = g_audio.m_Loops[size_t(v)];
  const int32_t buffer = AIL_sample_buffer_ready(st.m_hSample);
  if (buffer != 0 && buffer != 1) return;
  int16_t* out = st.m_Buffer[buffer];
  uint32_t done = std::min(ADPCM_PACKED_CHUNK, st.m_PackedBytes - st.m_Position);
  decode_into(v, out, done);
  // Looping: start the sound over and keep filling, as many whole passes as fit.
  while (loop.m_LoopCount != 1 && st.m_Position >= st.m_PackedBytes && done < ADPCM_PACKED_CHUNK) {
    st.m_Position = 0;
    loop.m_Left = IMA_STATE{};
    loop.m_Right = IMA_STATE{};
    if (loop.m_LoopCount > 1) --loop.m_LoopCount;
    const uint32_t n = std::min(ADPCM_PACKED_CHUNK - done, st.m_PackedBytes);
    decode_into(v, out + done * 2, n);
    done += n;
  }
  if (st.m_State == STREAM_RUNNING) AIL_load_sample_buffer(st.m_hSample, uint32_t(buffer), out, done * 4);
}

int voice_of_sample(AIL_SAMPLE* sample) {
  if (!g_audio.m_DigitalReady) return -1;
  for (size_t v = 0; v < g_audio.m_Voices.size(); ++v)
    if (g_audio.m_Voices[v].m_hSample == sample) return int(v);
  return -1;
}

void adpcm_buffer_callback(AIL_SAMPLE* sample) {
  Lock hold(audio_lock());
  const int v = voice_of_sample(sample);
  // A stream stopped meanwhile has nothing left to decode.
  if (v >= 0 && g_audio.m_Streams[size_t(v)].m_State == STREAM_RUNNING) fill_adpcm_buffer(v);
}

void adpcm_end_callback(AIL_SAMPLE* sample) {
  const uint32_t status = AIL_sample_status(sample);
  Lock hold(audio_lock());
  const int v = voice_of_sample(sample);
  if (v < 0) return;
  ADPCM_STREAM& st = g_audio.m_Streams[size_t(v)];
  if (st.m_Position < st.m_PackedBytes || status == AIL_SAMPLE_PLAYING) return;
  AIL_end_sample(sample);
  g_audio.m_Loops[size_t(v)].m_LoopCount = 1;
  unhook_stream(v);
}

// Checks an entry before any voice is touched: it must lie inside the bank
// with a known rate, and ADPCM data must be 16-bit signed.
bool usable_entry(const SOUND_BANK* bank, int n, SOUND_ENTRY& e) {
  if (!bank || !read_sound_entry(*bank, n, e)) return false;
  return !e.adpcm() || (e.m_16Bit == 1 && e.m_Signed == 1);
}

}  // namespace

void stop_voice_locked(int v) {
  VOICE& voice = g_audio.m_Voices[size_t(v)];
  unhook_stream(v);
  voice.m_Adpcm = 0;
  voice.m_BaseRate = 0;
  voice.m_Priority = 0;
  voice.m_Fading = 0;
  AIL_end_sample(voice.m_hSample);
}

void step_fades() {
  struct FADE {
    int m_Voice;
    AIL_SAMPLE* m_hSample;
    uint32_t m_Status;
  };
  FADE fades[MAX_VOICES];
  int n = 0;
  {
    Lock hold(audio_lock());
    if (!g_audio.m_DigitalReady) return;
    for (size_t v = 0; v < g_audio.m_Voices.size() && n < MAX_VOICES; ++v)
      if (g_audio.m_Voices[v].m_Fading) fades[n++] = {int(v), g_audio.m_Voices[v].m_hSample, 0};
  }
  for (int i = 0; i < n; ++i) fades[i].m_Status = AIL_sample_status(fades[i].m_hSample);
  Lock hold(audio_lock());
  if (!g_audio.m_DigitalReady) return;
  for (int i = 0; i < n; ++i) {
    const int v = fades[i].m_Voice;
    if (size_t(v) >= g_audio.m_Voices.size()) continue;
    VOICE& voice = g_audio.m_Voices[size_t(v)];
    if (!voice.m_Fading || voice.m_hSample != fades[i].m_hSample) continue;
    if (fades[i].m_Status == AIL_SAMPLE_DONE) {
      voice.m_Fading = 0;
      continue;
    }
    int32_t volume = AIL_sample_volume(voice.m_hSample) - voice.m_FadeStep;
    if (volume <= 0) {
      // Ended like stop_voice, so that an ADPCM voice's stream goes idle too.
      stop_voice_locked(v);
      volume = 0;
    }
    AIL_set_sample_volume(voice.m_hSample, volume);
  }
}

int play_sound(const SOUND_BANK* bank, int n, int volume, int loops, int pan, int pitch) {
  SOUND_ENTRY e;
  if (!usable_entry(bank, n, e)) return -1;
  const VOICE_STATUSES status = voice_statuses();
  Lock hold(audio_lock());
  if (!statuses_current(status)) return -1;
  const int count = int(g_audio.m_Voices.size());
  auto start = [&](int v) {
    if (e.adpcm())
      start_adpcm(*bank, e, v, volume, loops, pan, pitch);
    else
      start_pcm(*bank, e, v, volume, loops, pan, pitch);
    return v;
  };
  for (const uint32_t free_status : {uint32_t(AIL_SAMPLE_DONE), uint32_t(AIL_SAMPLE_STOPPED)}) {
    for (int v = 0; v < count; ++v) {
      if (status.m_Status[v] != free_status) continue;
      if (e.adpcm() && g_audio.m_Streams[size_t(v)].m_State != STREAM_IDLE) continue;
      return start(v);
    }
  }
  int lowest = -1;
  for (int v = 0; v < count; ++v) {
    const int32_t p = g_audio.m_Voices[size_t(v)].m_Priority;
    if (p < UNSTEALABLE_PRIORITY && (lowest < 0 || p < g_audio.m_Voices[size_t(lowest)].m_Priority))
      lowest = v;
  }
  if (lowest < 0 || g_audio.m_Voices[size_t(lowest)].m_Priority >= e.m_Priority) return -1;
  stop_voice_locked(lowest);
  return start(lowest);
}

int play_sound_on_voice(const SOUND_BANK* bank, int v, int n, int volume, int loops, int pan,
                        int pitch) {
  SOUND_ENTRY e;
  if (!usable_entry(bank, n, e)) return -1;
  const VOICE_STATUSES status = voice_statuses();
  Lock hold(audio_lock());
  if (!statuses_current(status) || !voice_valid(v)) return -1;
  // An ADPCM entry always starts on a stopped voice, so it never plays as PCM.
  if (e.adpcm() || status.m_Status[v] != AIL_SAMPLE_DONE) stop_voice_locked(v);
  if (e.adpcm())
    start_adpcm(*bank, e, v, volume, loops, pan, pitch);
  else
    start_pcm(*bank, e, v, volume, loops, pan, pitch);
  return v;
}

int voice_is_playing(int v) {
  AIL_SAMPLE* sample;
  {
    Lock hold(audio_lock());
    if (!voice_valid(v)) return 0;
    if (g_audio.m_Voices[size_t(v)].m_Adpcm)
      return g_audio.m_Streams[size_t(v)].m_State == STREAM_RUNNING ? 1 : 0;
    sample = g_audio.m_Voices[size_t(v)].m_hSample;
  }
  return AIL_sample_status(sample) == AIL_SAMPLE_PLAYING ? 1 : 0;
}

void set_voice_pitch(int v, int pitch) {
  Lock hold(audio_lock());
  if (!voice_valid(v) || pitch == 0) return;
  const VOICE& voice = g_audio.m_Voices[size_t(v)];
  AIL_set_sample_playback_rate(voice.m_hSample, pitched_rate(voice.m_BaseRate, pitch));
}

void fade_voice(int v, int step) {
  Lock hold(audio_lock());
  if (!voice_valid(v)) return;
  VOICE& voice = g_audio.m_Voices[size_t(v)];
  voice.m_Priority = 0;
  voice.m_Fading = 1;
  voice.m_FadeStep = step;
}

void stop_voice(int v) {
  Lock hold(audio_lock());
  if (voice_valid(v)) stop_voice_locked(v);
}

void stop_all_voices() {
  Lock hold(audio_lock());
  if (!g_audio.m_DigitalReady) return;
  for (size_t v = 0; v < g_audio.m_Voices.size(); ++v) stop_voice_locked(int(v));
}

AIL_SAMPLE* voice_sample(int v) {
  Lock hold(audio_lock());
  return voice_valid(v) ? g_audio.m_Voices[size_t(v)].m_hSample : nullptr;
}

// Pause and resume run on the main thread; the library checks every handle,
// so one that a close on the game thread has just freed does nothing.
void pause_voices() {
  const VOICE_STATUSES status = voice_statuses();
  for (int v = 0; v < status.m_Count; ++v)
    if (status.m_Status[v] == AIL_SAMPLE_PLAYING) AIL_stop_sample(status.m_hSample[v]);
}

void resume_voices() {
  const VOICE_STATUSES status = voice_statuses();
  for (int v = 0; v < status.m_Count; ++v)
    if (status.m_Status[v] == AIL_SAMPLE_STOPPED) AIL_resume_sample(status.m_hSample[v]);
}

int no_pitch_shift() { return 0; }

float pitch_factor(int steps) {
  steps = std::clamp(steps, -MAX_PITCH_STEPS, MAX_PITCH_STEPS);
  if (steps > 0) return PITCH.m_Up[steps - 1];
  if (steps < 0) return PITCH.m_Down[-steps - 1];
  return 1.0f;
}

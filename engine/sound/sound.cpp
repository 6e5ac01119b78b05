// Opening and closing the sound outputs, and the 100 Hz timer.
#include "engine/sound/sound.h"

#include "engine/sound/midi_device.h"
#include "engine/sound/sound_state.h"
#include "platform/os/files.h"

AUDIO_STATE g_audio;

// Built on first use, so it is ready even for code that runs during static initialisation. The
// mutex is not recursive: a function that takes it must not be called with it held.
std::mutex& audio_lock() {
  static std::mutex lock;
  return lock;
}

void audio_startup() {
  AIL_startup();
  AIL_set_preference(15, 1);
}

void audio_shutdown() { AIL_shutdown(); }

static AIL_PCM_FORMAT pcm_format(uint32_t rate, uint16_t bits, uint16_t channels) {
  AIL_PCM_FORMAT f = {};
  f.format_tag = AIL_PCM_TAG;
  f.channels = channels;
  f.samples_per_sec = rate;
  // Bytes in one frame: 2 channels of 16 bits give 4, so 22050 Hz needs 88200 bytes a second.
  f.block_align = uint16_t(channels * bits / 8);
  f.avg_bytes_per_sec = rate * f.block_align;
  f.bits_per_sample = bits;
  return f;
}

// Opens a wave output in the first format that works.
static AIL_DIGITAL_DRIVER* open_wave_output(AIL_PCM_FORMAT& format) {
  static const AIL_PCM_FORMAT formats[] = {
      pcm_format(22050, 16, 2), pcm_format(11025, 16, 2), pcm_format(11025, 8, 2),
      pcm_format(11025, 8, 2),  pcm_format(11025, 8, 1),  pcm_format(11025, 8, 1),
  };
  // Tried from the best quality down. The format is written only on success, so the caller's value
  // survives when every open fails.
  for (const AIL_PCM_FORMAT& f : formats) {
    AIL_DIGITAL_DRIVER* driver = nullptr;
    if (AIL_waveOutOpen(&driver, nullptr, AIL_ANY_DEVICE, &f) == 0 && driver) {
      format = f;
      return driver;
    }
  }
  return nullptr;
}

static void free_voice_tables() {
  // Clearing alone would keep the capacity, so shrink_to_fit asks for it to be given back. The
  // streams are the bulk: two 8192-byte buffers each, about 128 KB for 8 voices. The caller holds
  // the lock.
  g_audio.m_Voices.clear();
  g_audio.m_Streams.clear();
  g_audio.m_Loops.clear();
  g_audio.m_Voices.shrink_to_fit();
  g_audio.m_Streams.shrink_to_fit();
  g_audio.m_Loops.shrink_to_fit();
}

// A voice table with a sample handle for each voice; empty when one cannot
// be had.
static std::vector<VOICE> allocate_voices(AIL_DIGITAL_DRIVER* driver, int count) {
  std::vector<VOICE> voices(static_cast<size_t>(count));
  for (VOICE& v : voices) {
    v.m_hSample = AIL_allocate_sample_handle(driver);
    if (!v.m_hSample) return {};
  }
  return voices;
}

// Opening runs on the game thread, the only one that opens or closes. The
// library's opens may wait on the platform, so they are made without the
// lock, and what they give is published under it.
int audio_open(const char* /*path*/, int midi, int voices, int streams) {
  {
    std::lock_guard<std::mutex> hold(audio_lock());
    if (g_audio.m_OpenCount) return AUDIO_ALREADY_OPEN;
    g_audio.m_DigitalReady = false;
    g_audio.m_MidiReady = false;
  }
  int code = AUDIO_OK;
  if (voices < 0 || voices > MAX_VOICES) voices = MAX_VOICES;

  AIL_DIGITAL_DRIVER* wave = g_audio.m_pWave;
  AIL_PCM_FORMAT format = g_audio.m_Format;
  if (!wave) wave = open_wave_output(format);

  AIL_set_preference(0, voices + streams);
  AIL_set_preference(1, 120);
  AIL_set_preference(19, 1);
  AIL_set_preference(5, 8);
  AIL_set_preference(6, 70);

  std::string music_dir = g_audio.m_MusicDir;
  AIL_MIDI_DRIVER* midi_driver = nullptr;
  bool no_volume = false;
  if (midi) {
    music_dir = ves::files::current_dir();
    // With no device the open is not tried. A failure leaves the driver null and so m_MidiReady
    // false, but does not change the result code.
    if (midi_output_device_count() <= 0 ||
        AIL_midiOutOpen(&midi_driver, nullptr, AIL_ANY_DEVICE) != 0)
      midi_driver = nullptr;
    else
      no_volume = !midi_output_has_volume(0);
  }

  bool digital = false;
  if (voices || streams) {
    if (wave)
      digital = true;
    else
      code = AUDIO_NO_WAVE_OUTPUT;
  }
  std::vector<VOICE> table;
  if (digital) {
    table = allocate_voices(wave, voices);
    // With 0 voices the empty table still passes, since 0 equals 0; with 8, an empty table means
    // that a handle could not be had.
    if (table.size() != size_t(voices)) {
      digital = false;
      code = AUDIO_NO_MEMORY;
    }
  }

  {
    std::lock_guard<std::mutex> hold(audio_lock());
    // The wave driver is published even when the voices failed, so that audio_close can close it.
    g_audio.m_pWave = wave;
    g_audio.m_Format = format;
    g_audio.m_VoiceCount = voices;
    g_audio.m_pMidi = midi_driver;
    g_audio.m_MidiReady = midi_driver != nullptr;
    g_audio.m_MidiNoVolume = no_volume;
    g_audio.m_MusicDir = music_dir;
    if (digital) {
      g_audio.m_Voices = std::move(table);
      g_audio.m_Streams = std::vector<ADPCM_STREAM>(size_t(voices));
      g_audio.m_Loops.assign(size_t(voices), VOICE_LOOP{});
      for (int i = 0; i < voices; ++i)
        g_audio.m_Streams[size_t(i)].m_hSample = g_audio.m_Voices[size_t(i)].m_hSample;
      g_audio.m_DigitalReady = true;
    }
  }

  if (digital) {
    // Registered after the tables are published, because the callback steps no fades until
    // m_DigitalReady is set. Without a timer, digital output still stays ready.
    const AIL_TIMER timer = AIL_register_timer(audio_timer_callback);
    if (timer < 0) {
      code = AUDIO_NO_TIMER;
    } else {
      {
        std::lock_guard<std::mutex> hold(audio_lock());
        g_audio.m_Timer = timer;
        // Both counters restart together before the timer runs; a stale m_LastFadeTick would hold
        // fades back until the ticks passed it.
        timer_ticks.store(0);
        g_audio.m_LastFadeTick = 0;
      }
      AIL_set_timer_frequency(timer, 100);
      AIL_start_timer(timer);
    }
  }

  std::lock_guard<std::mutex> hold(audio_lock());
  if (g_audio.m_MidiReady && !open_music_slots(g_audio.m_pMidi)) code = AUDIO_NO_SEQUENCES;
  // Counts as open even after a failure, so the caller must still close; a retry without closing
  // gets AUDIO_ALREADY_OPEN.
  g_audio.m_OpenCount = 1;
  return code;
}

int audio_close() {
  AIL_TIMER timer;
  AIL_DIGITAL_DRIVER* wave;
  AIL_MIDI_DRIVER* midi;
  {
    std::lock_guard<std::mutex> hold(audio_lock());
    if (!g_audio.m_OpenCount) return 1;
    // The handles are taken and cleared in one locked step, so other threads see the outputs as
    // gone before they are closed.
    timer = g_audio.m_Timer;
    wave = g_audio.m_pWave;
    midi = g_audio.m_pMidi;
    g_audio.m_Timer = -1;
    g_audio.m_pWave = nullptr;
    g_audio.m_pMidi = nullptr;
    g_audio.m_DigitalReady = false;
    g_audio.m_MidiReady = false;
    close_music_slots();
  }
  // Closing waits for the library's callbacks, which take the lock: it is not
  // held here. The tables stay until no callback can run.
  if (timer >= 0) {
    AIL_stop_timer(timer);
    AIL_release_timer_handle(timer);
  }
  if (wave) AIL_waveOutClose(wave);
  if (midi) AIL_midiOutClose(midi);
  std::lock_guard<std::mutex> hold(audio_lock());
  free_voice_tables();
  g_audio.m_OpenCount = 0;
  return 0;
}

void audio_timer_callback() {
  advance_game_clock();
  {
    std::lock_guard<std::mutex> hold(audio_lock());
    if (!g_audio.m_DigitalReady) return;
    // Lets a fade step through every 6 ticks, 60 ms at 100 Hz: from 0, tick 5 gives 0 and returns,
    // tick 6 gives 1 and goes on.
    if (timer_ticks.load() - 5 <= g_audio.m_LastFadeTick) return;
    g_audio.m_LastFadeTick = timer_ticks.load();
  }
  step_fades();
}

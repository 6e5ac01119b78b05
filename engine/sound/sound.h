// Digital sound: the outputs of the sound library, a small table of voices on
// which sound banks play their entries, volume fades, IMA ADPCM entries decoded
// on the fly, and the 100 Hz timer that drives the game clock.
#pragma once

#include <cstdint>

#include "engine/sound/game_clock.h"
#include "engine/sound/sound_bank.h"

typedef struct AIL_SAMPLE AIL_SAMPLE;

constexpr int MAX_VOICES = 8;

// Result codes of audio_open: the last failure met.
enum : int {
  AUDIO_OK = 0,
  AUDIO_ALREADY_OPEN = 1,
  AUDIO_NO_WAVE_OUTPUT = 3,
  AUDIO_NO_MEMORY = 4,
  AUDIO_NO_SEQUENCES = 5,
  AUDIO_NO_TIMER = 6,
};

// Once at program start and end.
void audio_startup();
void audio_shutdown();

// Opens the wave output (and the MIDI output when midi is set), the voices and
// the timer. The path is not used; voices outside 0-8 become 8.
int audio_open(const char* path, int midi, int voices, int streams);
// Closes everything audio_open opened: 0, or 1 when not open.
int audio_close();

// Plays entry n of a bank on a voice chosen here: a finished voice, else a
// stopped one, else the one of lowest priority when that is below the entry's.
// Volume 0-127 (128 is accepted), loops 0 for ever, pan 64 centre, pitch in
// quarter tones. The voice, or -1 when not played or the entry is refused.
int play_sound(const SOUND_BANK* bank, int n, int volume, int loops, int pan, int pitch);
// The same on the given voice, ending what it played.
int play_sound_on_voice(const SOUND_BANK* bank, int voice, int n, int volume, int loops, int pan,
                        int pitch);

int voice_is_playing(int voice);
void set_voice_pitch(int voice, int pitch);
// Priority 0 and the volume falls by step every 6 timer ticks.
void fade_voice(int voice, int step);
void stop_voice(int voice);
void stop_all_voices();
// The library's sample of a voice, for callers that read its status and set
// its pan and volume themselves; null while digital output is not ready and
// for no such voice. Valid until audio_close.
AIL_SAMPLE* voice_sample(int voice);
void pause_voices();
void resume_voices();

// The pitch argument for an unchanged pitch.
int no_pitch_shift();
// 2^(steps/24) for -96..96 steps (clamped beyond).
float pitch_factor(int steps);

// The timer function: 100 times a second while digital output is open.
void audio_timer_callback();

// MIDI music: a bank of up to 8 tracks and 8 cue scripts from music.iff. A cue
// picks a track, sets its volume and sends controller messages; controllers
// may be bound to game variables and are re-sent by update_music whenever the
// bound value changes. Each cue exists in two versions: script 2n for devices
// with volume control, 2n + 1 for devices without.
#pragma once

#include <cstdint>

constexpr int MUSIC_MAX_SCRIPTS = 8;
constexpr int MUSIC_MAX_TRACKS = 8;
constexpr int MUSIC_SLOT_COUNT = 8;
constexpr int MUSIC_VARIABLE_COUNT = 40;

// Cue script commands.
enum : int32_t {
  CUE_TRACK = 1,    // track
  CUE_VOLUME = 2,   // volume
  CUE_CONTROL = 3,  // channel, controller, value, variable, mode
  CUE_MESSAGE = 4,  // status, data 1, data 2
  CUE_START = 666,  // start the sequence; the script ends
};
// Modes of a bound controller: the variable as it is, or 127 minus it.
enum : int32_t { CUE_MODE_DIRECT = 10, CUE_MODE_INVERTED = 11 };

// Music slot states: a cue that sets up a track makes its slot 11; bit 3 means
// the slot plays.
constexpr uint32_t MUSIC_SLOT_SET_UP = 11;
constexpr uint32_t MUSIC_SLOT_PLAYING = 8;

// Loads the bank (volume 0-255 scales every cue's volume by volume / 128).
void load_music(const char* name, int volume);
void unload_music();
void play_music_cue(int cue);
void stop_music();
// Once a frame: re-sends the current cue's bound controllers that changed.
void update_music();
void bind_music_variable(int variable, const int32_t* value);
int music_has_volume();
void pause_music();
void resume_music();

/* The sound library interface: the 44 AIL_ and FILE_ functions the game
 * imports from sndmux, which forwards them to the wail32 library.
 *
 * Handles are opaque pointers owned by the library; a null handle means
 * failure. Volumes and pans run 0-127 (pan 64 is the centre). Every callback
 * runs on a thread of the library, never inside the audio device's own
 * callback, and never after the driver that owns its sample or timer has been
 * closed. */
#ifndef SNDMUX_SOUND_API_H
#define SNDMUX_SOUND_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AIL_EXPORT __attribute__((visibility("default")))

typedef struct AIL_DIGITAL_DRIVER AIL_DIGITAL_DRIVER; /* a wave output */
typedef struct AIL_MIDI_DRIVER AIL_MIDI_DRIVER;       /* a MIDI output */
typedef struct AIL_SAMPLE AIL_SAMPLE;                 /* one voice of a wave output */
typedef struct AIL_SEQUENCE AIL_SEQUENCE;             /* one MIDI sequence player */
typedef int32_t AIL_TIMER;                            /* 0 or more; -1 when none */

/* Runs at the timer's frequency on the library's timer thread. */
typedef void (*AIL_TIMER_CALLBACK)(void);
/* Gets the sample: end-of-buffer (a queue buffer is free) or end-of-sample. */
typedef void (*AIL_SAMPLE_CALLBACK)(AIL_SAMPLE* sample);

/* The PCM format a wave output is opened with. */
typedef struct AIL_PCM_FORMAT {
  uint16_t format_tag;        /* 1: PCM */
  uint16_t channels;          /* 1 or 2 */
  uint32_t samples_per_sec;   /* frames a second */
  uint32_t avg_bytes_per_sec; /* samples_per_sec * block_align */
  uint16_t block_align;       /* bytes a frame */
  uint16_t bits_per_sample;   /* 8 or 16 */
} AIL_PCM_FORMAT;

enum {
  AIL_PCM_TAG = 1,
  AIL_ANY_DEVICE = -1,

  /* Sample types, with the signed flag of AIL_set_sample_type. */
  AIL_TYPE_MONO_8 = 0,
  AIL_TYPE_MONO_16 = 1,
  AIL_TYPE_STEREO_8 = 2,
  AIL_TYPE_STEREO_16 = 3,
  AIL_FLAG_SIGNED = 1,

  /* AIL_sample_status */
  AIL_SAMPLE_DONE = 2,
  AIL_SAMPLE_PLAYING = 4,
  AIL_SAMPLE_STOPPED = 8,

  /* Preferences the library gives meaning to; others are only kept. */
  AIL_PREF_SAMPLE_HANDLES = 0, /* sample handles a wave output hands out */

  AIL_MAX_VOLUME = 127,
  AIL_CENTRE_PAN = 64
};

/* Library start and end, once each per process. */
AIL_EXPORT void AIL_startup(void);
AIL_EXPORT void AIL_shutdown(void);
/* Sets a preference; returns its previous value. */
AIL_EXPORT int32_t AIL_set_preference(uint32_t number, int32_t value);

/* Timers: a function run at a frequency on the library's timer thread. */
AIL_EXPORT AIL_TIMER AIL_register_timer(AIL_TIMER_CALLBACK callback);
AIL_EXPORT void AIL_set_timer_frequency(AIL_TIMER timer, uint32_t hertz);
AIL_EXPORT void AIL_start_timer(AIL_TIMER timer);
AIL_EXPORT void AIL_stop_timer(AIL_TIMER timer);
AIL_EXPORT void AIL_release_timer_handle(AIL_TIMER timer);

/* Wave output: 0 and *driver set on success, non-zero and *driver null on
 * failure. wave_out may be null. Closing frees the driver's samples. */
AIL_EXPORT int32_t AIL_waveOutOpen(AIL_DIGITAL_DRIVER** driver, void** wave_out, int32_t device,
                                   const AIL_PCM_FORMAT* format);
AIL_EXPORT void AIL_waveOutClose(AIL_DIGITAL_DRIVER* driver);

/* Samples. */
AIL_EXPORT AIL_SAMPLE* AIL_allocate_sample_handle(AIL_DIGITAL_DRIVER* driver);
AIL_EXPORT void AIL_init_sample(AIL_SAMPLE* sample);
AIL_EXPORT void AIL_set_sample_type(AIL_SAMPLE* sample, int32_t type, uint32_t flags);
AIL_EXPORT void AIL_set_sample_address(AIL_SAMPLE* sample, const void* data, uint32_t bytes);
AIL_EXPORT void AIL_set_sample_playback_rate(AIL_SAMPLE* sample, int32_t hertz);
AIL_EXPORT void AIL_set_sample_volume(AIL_SAMPLE* sample, int32_t volume);
AIL_EXPORT void AIL_set_sample_pan(AIL_SAMPLE* sample, int32_t pan);
/* 0 loops for ever, n plays n times. */
AIL_EXPORT void AIL_set_sample_loop_count(AIL_SAMPLE* sample, int32_t loops);
AIL_EXPORT void AIL_start_sample(AIL_SAMPLE* sample);
AIL_EXPORT void AIL_stop_sample(AIL_SAMPLE* sample);   /* pause */
AIL_EXPORT void AIL_resume_sample(AIL_SAMPLE* sample); /* continue where paused */
AIL_EXPORT void AIL_end_sample(AIL_SAMPLE* sample);
AIL_EXPORT uint32_t AIL_sample_status(AIL_SAMPLE* sample);
AIL_EXPORT int32_t AIL_sample_volume(AIL_SAMPLE* sample);
/* The previous callback is returned; null removes it. */
AIL_EXPORT AIL_SAMPLE_CALLBACK AIL_register_EOB_callback(AIL_SAMPLE* sample,
                                                         AIL_SAMPLE_CALLBACK callback);
AIL_EXPORT AIL_SAMPLE_CALLBACK AIL_register_EOS_callback(AIL_SAMPLE* sample,
                                                         AIL_SAMPLE_CALLBACK callback);
/* Double-buffered queue: the free buffer (0 or 1) or -1; loading queues the
 * bytes, and the first load starts play. The end-of-buffer callback asks for
 * a buffer as play starts from a load and each time a buffer has been
 * played, so a queue refilled from it holds the next buffer while the
 * current one plays. */
AIL_EXPORT int32_t AIL_sample_buffer_ready(AIL_SAMPLE* sample);
AIL_EXPORT void AIL_load_sample_buffer(AIL_SAMPLE* sample, uint32_t buffer, const void* data,
                                       uint32_t bytes);
/* Bytes a queue buffer should hold for a rate and sample type. */
AIL_EXPORT int32_t AIL_minimum_sample_buffer_size(AIL_DIGITAL_DRIVER* driver, int32_t hertz,
                                                  int32_t type);

/* MIDI output and sequences (Standard MIDI File data). Closing the driver
 * frees its sequences. */
AIL_EXPORT int32_t AIL_midiOutOpen(AIL_MIDI_DRIVER** driver, void** midi_out, int32_t device);
AIL_EXPORT void AIL_midiOutClose(AIL_MIDI_DRIVER* driver);
AIL_EXPORT AIL_SEQUENCE* AIL_allocate_sequence_handle(AIL_MIDI_DRIVER* driver);
/* Non-zero when the data is a playable sequence; number picks the track of a
 * format-2 file (0 for the others). */
AIL_EXPORT int32_t AIL_init_sequence(AIL_SEQUENCE* sequence, const void* data, int32_t number);
AIL_EXPORT void AIL_set_sequence_loop_count(AIL_SEQUENCE* sequence, int32_t loops);
/* Volume 0-127, reached over ms milliseconds (0: at once). */
AIL_EXPORT void AIL_set_sequence_volume(AIL_SEQUENCE* sequence, int32_t volume, int32_t ms);
AIL_EXPORT void AIL_start_sequence(AIL_SEQUENCE* sequence);
AIL_EXPORT void AIL_stop_sequence(AIL_SEQUENCE* sequence);   /* pause */
AIL_EXPORT void AIL_resume_sequence(AIL_SEQUENCE* sequence); /* continue where paused */
AIL_EXPORT int32_t AIL_active_sequence_count(AIL_MIDI_DRIVER* driver);
/* Channel 1-16. */
AIL_EXPORT int32_t AIL_controller_value(AIL_SEQUENCE* sequence, int32_t channel, int32_t controller);
AIL_EXPORT void AIL_send_channel_voice_message(AIL_MIDI_DRIVER* driver, AIL_SEQUENCE* sequence,
                                               int32_t status, int32_t data_1, int32_t data_2);

/* Files, by name relative to the game's current directory. */
AIL_EXPORT int32_t FILE_size(const char* name);               /* -1 when it cannot be read */
AIL_EXPORT void* FILE_read(const char* name, void* destination); /* destination, or null */
AIL_EXPORT int32_t FILE_write(const char* name, const void* data, uint32_t bytes); /* 1 or 0 */

#ifdef __cplusplus
}
#endif

#endif

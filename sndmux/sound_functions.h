// The 44 functions sndmux exports and looks up in wail32, in the order of
// their decorated names on the original platform (the AIL_ functions first).
#pragma once

// Applies the macro X to each name in turn, so that one list yields both the members of
// FUNCTION_TABLE and the lookups in fill_table(). With SOUND_ENTRY, X(FILE_size) becomes a null
// pointer member called FILE_size. Nothing is put between the entries, so X must bring its own
// semicolon. The forwarders are not generated: a new name also needs its declaration in
// sound_api.h and a function written by hand in sndmux.cpp. A name that wail32 does not export
// still builds, but its entry stays null and its forwarder gives the failure result.
#define SOUND_FUNCTIONS(X)              \
  X(AIL_active_sequence_count)          \
  X(AIL_allocate_sample_handle)         \
  X(AIL_allocate_sequence_handle)       \
  X(AIL_controller_value)               \
  X(AIL_end_sample)                     \
  X(AIL_init_sample)                    \
  X(AIL_init_sequence)                  \
  X(AIL_load_sample_buffer)             \
  X(AIL_midiOutClose)                   \
  X(AIL_midiOutOpen)                    \
  X(AIL_minimum_sample_buffer_size)     \
  X(AIL_register_EOB_callback)          \
  X(AIL_register_EOS_callback)          \
  X(AIL_register_timer)                 \
  X(AIL_release_timer_handle)           \
  X(AIL_resume_sample)                  \
  X(AIL_resume_sequence)                \
  X(AIL_sample_buffer_ready)            \
  X(AIL_sample_status)                  \
  X(AIL_sample_volume)                  \
  X(AIL_send_channel_voice_message)     \
  X(AIL_set_preference)                 \
  X(AIL_set_sample_address)             \
  X(AIL_set_sample_loop_count)          \
  X(AIL_set_sample_pan)                 \
  X(AIL_set_sample_playback_rate)       \
  X(AIL_set_sample_type)                \
  X(AIL_set_sample_volume)              \
  X(AIL_set_sequence_loop_count)        \
  X(AIL_set_sequence_volume)            \
  X(AIL_set_timer_frequency)            \
  X(AIL_shutdown)                       \
  X(AIL_start_sample)                   \
  X(AIL_start_sequence)                 \
  X(AIL_start_timer)                    \
  X(AIL_startup)                        \
  X(AIL_stop_sample)                    \
  X(AIL_stop_sequence)                  \
  X(AIL_stop_timer)                     \
  X(AIL_waveOutClose)                   \
  X(AIL_waveOutOpen)                    \
  X(FILE_read)                          \
  X(FILE_size)                          \
  X(FILE_write)

// A stand-in for wail32 that records every call it receives, for the sndmux
// tests. Built twice: whole, and (FAKE_PARTIAL) without the two opens.
#include "platform/wail32/sound_api.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Holds one line per call, each ended by a newline, so a test compares a whole run of calls as one
// string. fake_record hands out a pointer into this buffer, so the text must be copied before the
// next recorded call or fake_clear.
std::string g_record;
// Indexed by g_wave_opens; opens past the end of the list succeed with 0, which is also what an
// empty list gives.
std::vector<int32_t> g_wave_results;
// Counts failed opens as well as successful ones, and only fake_clear sets it back to 0.
int g_wave_opens = 0;

// The attribute has the compiler check the arguments against the format string, as it does for
// printf.
void record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void record(const char* format, ...) {
  // vsnprintf cuts a longer line at 255 characters, so a very long file name loses its tail in the
  // record instead of overrunning the buffer.
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  g_record += line;
  g_record += '\n';
}

// Makes an opaque handle out of a plain number. Nothing here ever dereferences it, so it needs no
// object behind it, and the tests can expect fixed values.
template <typename T>
T* handle(uintptr_t n) {
  return reinterpret_cast<T*>(n);
}
// The way back from handle to number, for printing with %#lx. A null pointer prints as "0",
// without the 0x prefix.
unsigned long id(const void* p) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

extern "C" {

// Test control: the calls so far (one a line), cleared by fake_clear.
AIL_EXPORT const char* fake_record() { return g_record.c_str(); }
// The results and the open count go together with the text, so the next wave open is number 0
// again and gives handle 0x100. Results set before a clear are lost.
AIL_EXPORT void fake_clear() {
  g_record.clear();
  g_wave_results.clear();
  g_wave_opens = 0;
}
// The results the next wave opens give, in order (0 gives a driver).
AIL_EXPORT void fake_wave_results(int32_t first, int32_t second) { g_wave_results = {first, second}; }

AIL_EXPORT void AIL_startup(void) { record("startup"); }
AIL_EXPORT void AIL_shutdown(void) { record("shutdown"); }
AIL_EXPORT int32_t AIL_set_preference(uint32_t number, int32_t value) {
  record("set_preference %u %d", number, value);
  // Depends on the number and not the value, so a caller that makes several calls shows which
  // one's result it returned: 15 gives 115, 11 gives 111.
  return 100 + static_cast<int32_t>(number);
}
// The callback is neither kept, called nor recorded, so a null one will do.
AIL_EXPORT AIL_TIMER AIL_register_timer(AIL_TIMER_CALLBACK) {
  record("register_timer");
  return 3;
}
AIL_EXPORT void AIL_set_timer_frequency(AIL_TIMER t, uint32_t hz) { record("set_timer_frequency %d %u", t, hz); }
AIL_EXPORT void AIL_start_timer(AIL_TIMER t) { record("start_timer %d", t); }
AIL_EXPORT void AIL_stop_timer(AIL_TIMER t) { record("stop_timer %d", t); }
AIL_EXPORT void AIL_release_timer_handle(AIL_TIMER t) { record("release_timer_handle %d", t); }

#ifndef FAKE_PARTIAL
// The partial build lacks this name and AIL_midiOutOpen, so looking them up there finds nothing
// while the other names still resolve.
AIL_EXPORT int32_t AIL_waveOutOpen(AIL_DIGITAL_DRIVER** driver, void** wave_out, int32_t device,
                                   const AIL_PCM_FORMAT* format) {
  // Taken before the increment. With results {5, 0} the first open is n = 0 and fails with a null
  // driver; the second is n = 1 and gives 0x101, not 0x100.
  const int n = g_wave_opens++;
  const int32_t result = n < static_cast<int>(g_wave_results.size()) ? g_wave_results[n] : 0;
  record("waveOutOpen %d %u -> %d", device, format ? format->samples_per_sec : 0, result);
  *driver = result == 0 ? handle<AIL_DIGITAL_DRIVER>(0x100 + n) : nullptr;
  if (wave_out) *wave_out = nullptr;
  return result;
}
// The unnamed second argument does not reach the record, so a test cannot tell from it what was
// passed there.
AIL_EXPORT int32_t AIL_midiOutOpen(AIL_MIDI_DRIVER** driver, void**, int32_t device) {
  record("midiOutOpen %d", device);
  *driver = handle<AIL_MIDI_DRIVER>(0x200);
  return 0;
}
#endif
AIL_EXPORT void AIL_waveOutClose(AIL_DIGITAL_DRIVER* d) { record("waveOutClose %#lx", id(d)); }
AIL_EXPORT AIL_SAMPLE* AIL_allocate_sample_handle(AIL_DIGITAL_DRIVER* d) {
  record("allocate_sample_handle %#lx", id(d));
  return handle<AIL_SAMPLE>(0x300);
}
AIL_EXPORT void AIL_init_sample(AIL_SAMPLE* s) { record("init_sample %#lx", id(s)); }
AIL_EXPORT void AIL_set_sample_type(AIL_SAMPLE* s, int32_t type, uint32_t flags) {
  record("set_sample_type %#lx %d %u", id(s), type, flags);
}
AIL_EXPORT void AIL_set_sample_address(AIL_SAMPLE* s, const void* p, uint32_t n) {
  record("set_sample_address %#lx %#lx %u", id(s), id(p), n);
}
AIL_EXPORT void AIL_set_sample_playback_rate(AIL_SAMPLE* s, int32_t v) { record("set_sample_playback_rate %#lx %d", id(s), v); }
AIL_EXPORT void AIL_set_sample_volume(AIL_SAMPLE* s, int32_t v) { record("set_sample_volume %#lx %d", id(s), v); }
AIL_EXPORT void AIL_set_sample_pan(AIL_SAMPLE* s, int32_t v) { record("set_sample_pan %#lx %d", id(s), v); }
AIL_EXPORT void AIL_set_sample_loop_count(AIL_SAMPLE* s, int32_t v) { record("set_sample_loop_count %#lx %d", id(s), v); }
AIL_EXPORT void AIL_start_sample(AIL_SAMPLE* s) { record("start_sample %#lx", id(s)); }
AIL_EXPORT void AIL_stop_sample(AIL_SAMPLE* s) { record("stop_sample %#lx", id(s)); }
AIL_EXPORT void AIL_resume_sample(AIL_SAMPLE* s) { record("resume_sample %#lx", id(s)); }
AIL_EXPORT void AIL_end_sample(AIL_SAMPLE* s) { record("end_sample %#lx", id(s)); }
// No playing state is kept: the answer is the same before a start and after a stop or end. Like
// the other fixed results here, it only shows that the value came back through the caller.
AIL_EXPORT uint32_t AIL_sample_status(AIL_SAMPLE* s) {
  record("sample_status %#lx", id(s));
  return AIL_SAMPLE_PLAYING;
}
AIL_EXPORT int32_t AIL_sample_volume(AIL_SAMPLE* s) {
  record("sample_volume %#lx", id(s));
  return 99;
}
// Only the sample is recorded, and null stands for "no earlier callback".
AIL_EXPORT AIL_SAMPLE_CALLBACK AIL_register_EOB_callback(AIL_SAMPLE* s, AIL_SAMPLE_CALLBACK) {
  record("register_EOB_callback %#lx", id(s));
  return nullptr;
}
AIL_EXPORT AIL_SAMPLE_CALLBACK AIL_register_EOS_callback(AIL_SAMPLE* s, AIL_SAMPLE_CALLBACK) {
  record("register_EOS_callback %#lx", id(s));
  return nullptr;
}
AIL_EXPORT int32_t AIL_sample_buffer_ready(AIL_SAMPLE* s) {
  record("sample_buffer_ready %#lx", id(s));
  return 1;
}
AIL_EXPORT void AIL_load_sample_buffer(AIL_SAMPLE* s, uint32_t b, const void* p, uint32_t n) {
  record("load_sample_buffer %#lx %u %#lx %u", id(s), b, id(p), n);
}
AIL_EXPORT int32_t AIL_minimum_sample_buffer_size(AIL_DIGITAL_DRIVER* d, int32_t hz, int32_t type) {
  record("minimum_sample_buffer_size %#lx %d %d", id(d), hz, type);
  return 4096;
}
AIL_EXPORT void AIL_midiOutClose(AIL_MIDI_DRIVER* d) { record("midiOutClose %#lx", id(d)); }
AIL_EXPORT AIL_SEQUENCE* AIL_allocate_sequence_handle(AIL_MIDI_DRIVER* d) {
  record("allocate_sequence_handle %#lx", id(d));
  return handle<AIL_SEQUENCE>(0x400);
}
AIL_EXPORT int32_t AIL_init_sequence(AIL_SEQUENCE* s, const void* p, int32_t n) {
  record("init_sequence %#lx %#lx %d", id(s), id(p), n);
  return 1;
}
AIL_EXPORT void AIL_set_sequence_loop_count(AIL_SEQUENCE* s, int32_t v) { record("set_sequence_loop_count %#lx %d", id(s), v); }
AIL_EXPORT void AIL_set_sequence_volume(AIL_SEQUENCE* s, int32_t v, int32_t ms) {
  record("set_sequence_volume %#lx %d %d", id(s), v, ms);
}
AIL_EXPORT void AIL_start_sequence(AIL_SEQUENCE* s) { record("start_sequence %#lx", id(s)); }
AIL_EXPORT void AIL_stop_sequence(AIL_SEQUENCE* s) { record("stop_sequence %#lx", id(s)); }
AIL_EXPORT void AIL_resume_sequence(AIL_SEQUENCE* s) { record("resume_sequence %#lx", id(s)); }
AIL_EXPORT int32_t AIL_active_sequence_count(AIL_MIDI_DRIVER* d) {
  record("active_sequence_count %#lx", id(d));
  return 1;
}
AIL_EXPORT int32_t AIL_controller_value(AIL_SEQUENCE* s, int32_t channel, int32_t controller) {
  record("controller_value %#lx %d %d", id(s), channel, controller);
  return 42;
}
// The status is written in hexadecimal and the two data values in decimal: 0xB3, 7, 100 ends the
// line as "0xb3 7 100".
AIL_EXPORT void AIL_send_channel_voice_message(AIL_MIDI_DRIVER* d, AIL_SEQUENCE* s, int32_t status,
                                               int32_t a, int32_t b) {
  record("send_channel_voice_message %#lx %#lx %#x %d %d", id(d), id(s), status, a, b);
}
AIL_EXPORT int32_t FILE_size(const char* name) {
  record("FILE_size %s", name);
  return 1234;
}
// Leaves the destination untouched and returns it, so a made-up address can be passed.
AIL_EXPORT void* FILE_read(const char* name, void* destination) {
  record("FILE_read %s %#lx", name, id(destination));
  return destination;
}
AIL_EXPORT int32_t FILE_write(const char* name, const void* p, uint32_t n) {
  record("FILE_write %s %#lx %u", name, id(p), n);
  return 1;
}

}  // extern "C"

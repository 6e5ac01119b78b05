/*
 * Fakes the sound library's C functions and the MIDI output queries: calls set or read fields of
 * one shared STATE or of a sample or sequence handle, and nothing is heard. Time moves when a test
 * calls tick for the timer or consume_buffer for a stream, and callbacks then run at once on the
 * test's own thread. STATE owns the handles, so reset must come after the code under test has let
 * go of them.
 */
#include <cstring>

#include "engine/sound/midi_device.h"
#include "tests/engine/sound/fake_ail.h"

// The drivers are opaque to callers. The fakes hand out their addresses and read nothing from
// them.
struct AIL_DIGITAL_DRIVER {
  int unused = 0;
};
struct AIL_MIDI_DRIVER {
  int unused = 0;
};

namespace fake_ail {

static AIL_DIGITAL_DRIVER wave_driver;
static AIL_MIDI_DRIVER midi_driver;

STATE& state() {
  static STATE s;
  return s;
}

// The lists hold raw pointers, so the handles are deleted before the state is replaced. A pointer
// kept from before a reset dangles.
void reset() {
  for (AIL_SAMPLE* s : state().samples) delete s;
  for (AIL_SEQUENCE* s : state().sequences) delete s;
  state() = STATE{};
}

// The callback and the running flag are read again on each round, so a callback that stops the
// timer ends the ticks. The set frequency plays no part.
void tick(int n) {
  for (int i = 0; i < n; ++i)
    if (state().timer && state().timer_running) state().timer();
}

// Plays the oldest queued buffer whole. If the EOB callback queues another one the sample goes on;
// if the queue is then empty, the sample finishes.
void consume_buffer(AIL_SAMPLE* s) {
  if (s->queue.empty()) return;
  const int b = s->queue.front();
  s->queue.erase(s->queue.begin());
  s->played.insert(s->played.end(), s->buffer[b].begin(), s->buffer[b].end());
  // Freed before the callback runs, so that the callback can find this buffer ready for new data.
  s->loaded[b] = false;
  // An empty buffer marks the end of the data.
  if (!s->buffer[b].empty() && s->eob) s->eob(s);
  if (s->buffer[b].empty() || s->queue.empty()) finish(s);
}

// The status changes first, so the EOS callback already sees a finished sample. AIL_end_sample, in
// contrast, calls no callback.
void finish(AIL_SAMPLE* s) {
  s->status = AIL_SAMPLE_DONE;
  if (s->eos) s->eos(s);
}

}  // namespace fake_ail

using fake_ail::state;

int midi_output_device_count() { return 1; }
bool midi_output_has_volume(int) { return state().midi_has_volume; }

extern "C" {

void AIL_startup(void) { ++state().startups; }
void AIL_shutdown(void) { ++state().shutdowns; }
int32_t AIL_set_preference(uint32_t number, int32_t value) {
  state().preferences.emplace_back(number, value);
  return 0;
}

// There is one timer slot: a second registration replaces the first, and the handle is ignored
// everywhere.
AIL_TIMER AIL_register_timer(AIL_TIMER_CALLBACK callback) {
  state().timer = callback;
  return 0;
}
void AIL_set_timer_frequency(AIL_TIMER, uint32_t hertz) { state().timer_hertz = hertz; }
void AIL_start_timer(AIL_TIMER) { state().timer_running = true; }
void AIL_stop_timer(AIL_TIMER) { state().timer_running = false; }
void AIL_release_timer_handle(AIL_TIMER) { state().timer = nullptr; }

int32_t AIL_waveOutOpen(AIL_DIGITAL_DRIVER** driver, void**, int32_t, const AIL_PCM_FORMAT* format) {
  // Recorded before the failure check, so a test can list the formats that were refused too.
  state().wave_opens.push_back(*format);
  if (state().wave_fails) {
    *driver = nullptr;
    return 1;
  }
  state().wave_open = true;
  *driver = &fake_ail::wave_driver;
  return 0;
}
void AIL_waveOutClose(AIL_DIGITAL_DRIVER*) { state().wave_open = false; }

AIL_SAMPLE* AIL_allocate_sample_handle(AIL_DIGITAL_DRIVER*) {
  // With n handles left, exactly n calls succeed and later ones return null.
  if (state().sample_handles_left-- <= 0) return nullptr;
  state().samples.push_back(new AIL_SAMPLE);
  return state().samples.back();
}
// Clears the sample but keeps callbacks, counters and played bytes, so tests can count across
// several sounds. Callbacks stay until the caller replaces them.
void AIL_init_sample(AIL_SAMPLE* s) {
  const AIL_SAMPLE_CALLBACK eob = s->eob, eos = s->eos;
  const int starts = s->starts, ends = s->ends;
  std::vector<uint8_t> played = std::move(s->played);
  *s = AIL_SAMPLE{};
  s->eob = eob;
  s->eos = eos;
  s->starts = starts;
  s->ends = ends;
  s->played = std::move(played);
}
void AIL_set_sample_type(AIL_SAMPLE* s, int32_t type, uint32_t flags) {
  s->type = type;
  s->flags = flags;
}
void AIL_set_sample_address(AIL_SAMPLE* s, const void* data, uint32_t bytes) {
  s->address = data;
  s->bytes = bytes;
}
void AIL_set_sample_playback_rate(AIL_SAMPLE* s, int32_t hertz) { s->rate = hertz; }
void AIL_set_sample_volume(AIL_SAMPLE* s, int32_t volume) { s->volume = volume; }
void AIL_set_sample_pan(AIL_SAMPLE* s, int32_t pan) { s->pan = pan; }
void AIL_set_sample_loop_count(AIL_SAMPLE* s, int32_t loops) { s->loops = loops; }
void AIL_start_sample(AIL_SAMPLE* s) {
  s->status = AIL_SAMPLE_PLAYING;
  ++s->starts;
}
// Stop and resume act on a playing and a stopped sample respectively, so a finished one cannot be
// revived by a pause and resume.
void AIL_stop_sample(AIL_SAMPLE* s) {
  if (s->status == AIL_SAMPLE_PLAYING) s->status = AIL_SAMPLE_STOPPED;
}
void AIL_resume_sample(AIL_SAMPLE* s) {
  if (s->status == AIL_SAMPLE_STOPPED) s->status = AIL_SAMPLE_PLAYING;
}
void AIL_end_sample(AIL_SAMPLE* s) {
  s->status = AIL_SAMPLE_DONE;
  s->queue.clear();
  s->loaded[0] = s->loaded[1] = false;
  ++s->ends;
}
uint32_t AIL_sample_status(AIL_SAMPLE* s) { return s->status; }
int32_t AIL_sample_volume(AIL_SAMPLE* s) { return s->volume; }
AIL_SAMPLE_CALLBACK AIL_register_EOB_callback(AIL_SAMPLE* s, AIL_SAMPLE_CALLBACK callback) {
  const AIL_SAMPLE_CALLBACK old = s->eob;
  s->eob = callback;
  return old;
}
AIL_SAMPLE_CALLBACK AIL_register_EOS_callback(AIL_SAMPLE* s, AIL_SAMPLE_CALLBACK callback) {
  const AIL_SAMPLE_CALLBACK old = s->eos;
  s->eos = callback;
  return old;
}
// Gives the index of the buffer to fill next, or -1 while that one still waits to be played.
int32_t AIL_sample_buffer_ready(AIL_SAMPLE* s) { return s->loaded[s->next] ? -1 : s->next; }
// Copies the data, so the caller may reuse its memory. Zero bytes make the empty buffer that ends
// a stream. Loading also sets the sample playing, without counting a start.
void AIL_load_sample_buffer(AIL_SAMPLE* s, uint32_t buffer, const void* data, uint32_t bytes) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  s->buffer[buffer].assign(p, p + bytes);
  s->loaded[buffer] = true;
  s->queue.push_back(int(buffer));
  // The two buffers take turns: after 0 comes 1, after 1 comes 0.
  s->next = int(buffer) ^ 1;
  s->status = AIL_SAMPLE_PLAYING;
}
// The same size for any format; the streaming tests count on 8192.
int32_t AIL_minimum_sample_buffer_size(AIL_DIGITAL_DRIVER*, int32_t, int32_t) { return 8192; }

int32_t AIL_midiOutOpen(AIL_MIDI_DRIVER** driver, void**, int32_t) {
  if (state().midi_fails) {
    *driver = nullptr;
    return 1;
  }
  state().midi_open = true;
  *driver = &fake_ail::midi_driver;
  return 0;
}
void AIL_midiOutClose(AIL_MIDI_DRIVER*) { state().midi_open = false; }
AIL_SEQUENCE* AIL_allocate_sequence_handle(AIL_MIDI_DRIVER*) {
  state().sequences.push_back(new AIL_SEQUENCE);
  return state().sequences.back();
}
int32_t AIL_init_sequence(AIL_SEQUENCE* s, const void* data, int32_t) {
  s->data = data;
  s->playing = false;
  return 1;
}
void AIL_set_sequence_loop_count(AIL_SEQUENCE* s, int32_t loops) { s->loops = loops; }
void AIL_set_sequence_volume(AIL_SEQUENCE* s, int32_t volume, int32_t) { s->volume = volume; }
void AIL_start_sequence(AIL_SEQUENCE* s) {
  s->playing = true;
  ++s->starts;
}
void AIL_stop_sequence(AIL_SEQUENCE* s) {
  s->playing = false;
  ++s->stops;
}
void AIL_resume_sequence(AIL_SEQUENCE* s) {
  s->playing = true;
  ++s->resumes;
}
int32_t AIL_active_sequence_count(AIL_MIDI_DRIVER*) {
  int n = 0;
  for (AIL_SEQUENCE* s : state().sequences) n += s->playing;
  return n;
}
// Channels count from 1 here but from 0 in a status byte: a value sent with status 0xB0 is read
// back as channel 1. The masks keep both indexes inside the table.
int32_t AIL_controller_value(AIL_SEQUENCE* s, int32_t channel, int32_t controller) {
  return s->controllers[(channel - 1) & 15][controller & 127];
}
void AIL_send_channel_voice_message(AIL_MIDI_DRIVER*, AIL_SEQUENCE* s, int32_t status,
                                    int32_t data_1, int32_t data_2) {
  state().messages.push_back({s, status, data_1, data_2});
  // Controller changes are remembered per sequence; a message without a sequence is just logged.
  if (s && (status & 0xF0) == 0xB0) s->controllers[status & 15][data_1 & 127] = data_2;
}

int32_t FILE_size(const char*) { return -1; }
void* FILE_read(const char*, void*) { return nullptr; }
int32_t FILE_write(const char*, const void*, uint32_t) { return 0; }

}  // extern "C"

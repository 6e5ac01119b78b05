// sndmux: the library the game links against for its sound calls. It loads
// wail32 from its own directory when it is loaded, fills its table once and
// forwards every call; four calls change what reaches wail32.
#include "sndmux/debug_log.h"
#include "platform/wail32/sound_api.h"
#include "sndmux/sound_functions.h"

#include "platform/os/clock.h"
#include "platform/os/files.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace {

// One pointer for each name in SOUND_FUNCTIONS, typed from that function's own declaration, so a
// signature changed in sound_api.h changes the entry with it and a forwarder that no longer fits
// fails to compile.
struct FUNCTION_TABLE {
#define SOUND_ENTRY(name) decltype(&::name) name = nullptr;
  SOUND_FUNCTIONS(SOUND_ENTRY)
#undef SOUND_ENTRY
};

// The null entries are constant initialisation, so they are in place before fill_table() runs as
// the library loads, and no later initialiser wipes what it stored.
FUNCTION_TABLE table;
bool loaded = false;

// The directory this library was loaded from, with a trailing '/'.
std::string own_directory() {
  // dladdr() names the loaded object that contains this very function, which gives the library's
  // path and not the executable's. An empty result makes fill_table() stop with the table still
  // null.
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&own_directory), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  const auto slash = path.rfind('/');
  // "/opt/game/libsndmux.so" gives "/opt/game/". A bare file name gives "./", so the path handed
  // to dlopen() still holds a slash and the system's library search is not used.
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Loads wail32 beside this library and looks up every function. A missing
// library or name leaves its entry empty; the forwarders then fail.
__attribute__((constructor)) void fill_table() {
  if (loaded) return;
  const std::string dir = own_directory();
  if (dir.empty()) return;
  // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a call. RTLD_LOCAL
  // keeps wail32's functions, which bear the same names as the forwarders below, out of the global
  // scope. The handle is not closed, because the table's pointers lead into the library.
  void* library = ::dlopen((dir + "libwail32.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "sndmux: %s\n", ::dlerror());
    return;
  }
// The name serves both as the table member and, as a string, as the symbol to find. Looking it up
// through the library's handle finds wail32's function and not the forwarder of the same name
// here.
#define SOUND_LOOKUP(name) \
  table.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name));
  SOUND_FUNCTIONS(SOUND_LOOKUP)
#undef SOUND_LOOKUP
  loaded = true;
}

// Calls an entry, or gives the failure result when it is missing.
template <typename F, typename R, typename... A>
R call(F entry, R failure, A... args) {
  // R is deduced from the failure value as well as being the return type, so callers cast that
  // value to the entry's exact result type, as with AIL_TIMER(-1) or a typed null pointer.
  return entry ? entry(args...) : failure;
}
template <typename F, typename... A>
void call_void(F entry, A... args) {
  // With no result to give, a missing entry makes the call do nothing.
  if (entry) entry(args...);
}

// The device number midi.cfg gives, or the caller's when it gives none.
int32_t midi_device(int32_t device) {
  if (std::FILE* f = ves::files::open("midi.cfg", "r")) {
    int number = 0;
    // Only the first number counts: a file that starts with "2" gives device 2, while an empty
    // file or one that starts with a word leaves the caller's device as it was.
    if (std::fscanf(f, "%d", &number) == 1) device = number;
    std::fclose(f);
  }
  return device;
}

}  // namespace

extern "C" {

void AIL_startup(void) { call_void(table.AIL_startup); }
void AIL_shutdown(void) { call_void(table.AIL_shutdown); }

// Preference 15 becomes the five settings below and itself set to 0.
int32_t AIL_set_preference(uint32_t number, int32_t value) {
  // A call with (15, 1) sends (11, 1), (3, 8192), (14, 8192), (17, 0), (19, 1) and then (15, 0).
  // The caller's value is dropped, and only the result of the last call is returned. The five go
  // straight to the table, so they are not expanded again.
  if (number == 15) {
    static constexpr int32_t expansion[][2] = {{11, 1}, {3, 8192}, {14, 8192}, {17, 0}, {19, 1}};
    for (const auto& [n, v] : expansion) call(table.AIL_set_preference, 0, uint32_t(n), v);
    value = 0;
  }
  return call(table.AIL_set_preference, 0, number, value);
}

AIL_TIMER AIL_register_timer(AIL_TIMER_CALLBACK callback) {
  // The failure value is the same -1 that wail32 gives when its timers are used up, so a caller
  // needs one check for both.
  return call(table.AIL_register_timer, AIL_TIMER(-1), callback);
}
void AIL_set_timer_frequency(AIL_TIMER timer, uint32_t hertz) {
  // wail32 ignores a frequency of 0, caps it at 100000 and restarts the timer's count from now, so
  // the next callback comes a full new period later.
  call_void(table.AIL_set_timer_frequency, timer, hertz);
}
void AIL_start_timer(AIL_TIMER timer) { call_void(table.AIL_start_timer, timer); }
// wail32 waits here for this timer's callback if it is running, so a caller holding a lock that
// the callback takes would deadlock. Called on the timer thread itself, it returns without
// waiting. Releasing the handle behaves the same way.
void AIL_stop_timer(AIL_TIMER timer) { call_void(table.AIL_stop_timer, timer); }
void AIL_release_timer_handle(AIL_TIMER timer) { call_void(table.AIL_release_timer_handle, timer); }

// Opens, closes what opened, and opens again: the second open's result and
// out values reach the caller.
int32_t AIL_waveOutOpen(AIL_DIGITAL_DRIVER** driver, void** wave_out, int32_t device,
                        const AIL_PCM_FORMAT* format) {
  if (!table.AIL_waveOutOpen) {
    if (driver) *driver = nullptr;
    return -1;
  }
  // Cleared first so that the test after the open sees only what this open stored; a stale pointer
  // from the caller would otherwise be closed when the open fails.
  if (driver) *driver = nullptr;
  table.AIL_waveOutOpen(driver, wave_out, device, format);
  if (driver && *driver) call_void(table.AIL_waveOutClose, *driver);
  return table.AIL_waveOutOpen(driver, wave_out, device, format);
}
void AIL_waveOutClose(AIL_DIGITAL_DRIVER* driver) { call_void(table.AIL_waveOutClose, driver); }

AIL_SAMPLE* AIL_allocate_sample_handle(AIL_DIGITAL_DRIVER* driver) {
  return call(table.AIL_allocate_sample_handle, static_cast<AIL_SAMPLE*>(nullptr), driver);
}
void AIL_init_sample(AIL_SAMPLE* sample) { call_void(table.AIL_init_sample, sample); }
void AIL_set_sample_type(AIL_SAMPLE* sample, int32_t type, uint32_t flags) {
  call_void(table.AIL_set_sample_type, sample, type, flags);
}
void AIL_set_sample_address(AIL_SAMPLE* sample, const void* data, uint32_t bytes) {
  call_void(table.AIL_set_sample_address, sample, data, bytes);
}
void AIL_set_sample_playback_rate(AIL_SAMPLE* sample, int32_t hertz) {
  call_void(table.AIL_set_sample_playback_rate, sample, hertz);
}
void AIL_set_sample_volume(AIL_SAMPLE* sample, int32_t volume) {
  call_void(table.AIL_set_sample_volume, sample, volume);
}
void AIL_set_sample_pan(AIL_SAMPLE* sample, int32_t pan) {
  call_void(table.AIL_set_sample_pan, sample, pan);
}
void AIL_set_sample_loop_count(AIL_SAMPLE* sample, int32_t loops) {
  call_void(table.AIL_set_sample_loop_count, sample, loops);
}
void AIL_start_sample(AIL_SAMPLE* sample) { call_void(table.AIL_start_sample, sample); }
void AIL_stop_sample(AIL_SAMPLE* sample) { call_void(table.AIL_stop_sample, sample); }
void AIL_resume_sample(AIL_SAMPLE* sample) { call_void(table.AIL_resume_sample, sample); }
void AIL_end_sample(AIL_SAMPLE* sample) { call_void(table.AIL_end_sample, sample); }

// Gives up the rest of the time slice before asking.
uint32_t AIL_sample_status(AIL_SAMPLE* sample) {
  ves::os::sleep_ms(0);
  // Without wail32 the sample counts as done, so a caller that polls until the end does not wait
  // for ever.
  return call(table.AIL_sample_status, uint32_t(AIL_SAMPLE_DONE), sample);
}
int32_t AIL_sample_volume(AIL_SAMPLE* sample) {
  return call(table.AIL_sample_volume, 0, sample);
}
AIL_SAMPLE_CALLBACK AIL_register_EOB_callback(AIL_SAMPLE* sample, AIL_SAMPLE_CALLBACK callback) {
  return call(table.AIL_register_EOB_callback, AIL_SAMPLE_CALLBACK(nullptr), sample, callback);
}
AIL_SAMPLE_CALLBACK AIL_register_EOS_callback(AIL_SAMPLE* sample, AIL_SAMPLE_CALLBACK callback) {
  return call(table.AIL_register_EOS_callback, AIL_SAMPLE_CALLBACK(nullptr), sample, callback);
}
int32_t AIL_sample_buffer_ready(AIL_SAMPLE* sample) {
  return call(table.AIL_sample_buffer_ready, -1, sample);
}
void AIL_load_sample_buffer(AIL_SAMPLE* sample, uint32_t buffer, const void* data, uint32_t bytes) {
  call_void(table.AIL_load_sample_buffer, sample, buffer, data, bytes);
}
int32_t AIL_minimum_sample_buffer_size(AIL_DIGITAL_DRIVER* driver, int32_t hertz, int32_t type) {
  return call(table.AIL_minimum_sample_buffer_size, 0, driver, hertz, type);
}

// The device comes from midi.cfg when it names one, and is logged.
int32_t AIL_midiOutOpen(AIL_MIDI_DRIVER** driver, void** midi_out, int32_t device) {
  // Replaced before the log line is written, so debug.txt shows the device really asked for, even
  // when wail32 is missing and the open fails.
  device = midi_device(device);
  sndmux::log_message("opening midi device %d\r\n", device);
  if (!table.AIL_midiOutOpen) {
    // Cleared so that a caller that looks at the driver instead of the result also sees the
    // failure.
    if (driver) *driver = nullptr;
    return -1;
  }
  return table.AIL_midiOutOpen(driver, midi_out, device);
}
void AIL_midiOutClose(AIL_MIDI_DRIVER* driver) { call_void(table.AIL_midiOutClose, driver); }
AIL_SEQUENCE* AIL_allocate_sequence_handle(AIL_MIDI_DRIVER* driver) {
  return call(table.AIL_allocate_sequence_handle, static_cast<AIL_SEQUENCE*>(nullptr), driver);
}
int32_t AIL_init_sequence(AIL_SEQUENCE* sequence, const void* data, int32_t number) {
  return call(table.AIL_init_sequence, 0, sequence, data, number);
}
void AIL_set_sequence_loop_count(AIL_SEQUENCE* sequence, int32_t loops) {
  call_void(table.AIL_set_sequence_loop_count, sequence, loops);
}
void AIL_set_sequence_volume(AIL_SEQUENCE* sequence, int32_t volume, int32_t ms) {
  call_void(table.AIL_set_sequence_volume, sequence, volume, ms);
}
void AIL_start_sequence(AIL_SEQUENCE* sequence) { call_void(table.AIL_start_sequence, sequence); }
void AIL_stop_sequence(AIL_SEQUENCE* sequence) { call_void(table.AIL_stop_sequence, sequence); }
void AIL_resume_sequence(AIL_SEQUENCE* sequence) { call_void(table.AIL_resume_sequence, sequence); }
int32_t AIL_active_sequence_count(AIL_MIDI_DRIVER* driver) {
  // Zero reads as nothing playing when the entry is missing.
  return call(table.AIL_active_sequence_count, 0, driver);
}
int32_t AIL_controller_value(AIL_SEQUENCE* sequence, int32_t channel, int32_t controller) {
  return call(table.AIL_controller_value, 0, sequence, channel, controller);
}
void AIL_send_channel_voice_message(AIL_MIDI_DRIVER* driver, AIL_SEQUENCE* sequence, int32_t status,
                                    int32_t data_1, int32_t data_2) {
  call_void(table.AIL_send_channel_voice_message, driver, sequence, status, data_1, data_2);
}

// Missing gives -1 and not 0, which keeps it apart from the size of an empty file.
int32_t FILE_size(const char* name) { return call(table.FILE_size, -1, name); }
void* FILE_read(const char* name, void* destination) {
  return call(table.FILE_read, static_cast<void*>(nullptr), name, destination);
}
int32_t FILE_write(const char* name, const void* data, uint32_t bytes) {
  return call(table.FILE_write, 0, name, data, bytes);
}

}  // extern "C"

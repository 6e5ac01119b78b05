// MIDI outputs and their sequences, played by our sequencer into the
// process's synthesiser on the output thread.
#include "platform/wail32/library.h"
#include "platform/wail32/synth.h"

#include <algorithm>

using namespace wail32;

namespace {

constexpr size_t MAX_SEQUENCES = 16;
// No Standard MIDI File the game plays comes near this.
constexpr size_t MAX_FILE_BYTES = size_t(64) << 20;

std::mutex g_mutex;
// Never destroyed: the output thread may still run while the process ends.
std::vector<std::unique_ptr<AIL_MIDI_DRIVER>>& g_drivers = *new std::vector<std::unique_ptr<AIL_MIDI_DRIVER>>;
SYNTH* g_synth = nullptr;  // while a MIDI output is open

bool live(const AIL_MIDI_DRIVER* d) {
  return d && std::any_of(g_drivers.begin(), g_drivers.end(),
                          [&](const auto& p) { return p.get() == d; });
}

// Found among the open drivers' sequences without touching it: a handle of
// a closed driver may be passed.
bool live(const AIL_SEQUENCE* s) {
  for (const auto& d : g_drivers)
    for (const auto& p : d->m_sequences)
      if (p.get() == s) return s != nullptr;
  return false;
}

template <typename R, typename F>
R with_sequence(AIL_SEQUENCE* s, R fail, F f) {
  std::lock_guard lock(g_mutex);
  if (!live(s) || !g_synth) return fail;
  return f(s->m_state, *g_synth);
}

}  // namespace

namespace wail32::midi {

void render(int32_t* out, int frames) {
  std::lock_guard lock(g_mutex);
  if (!g_synth) return;
  std::vector<SEQUENCE_STATE*> sequences;
  for (const auto& d : g_drivers)
    for (const auto& s : d->m_sequences) sequences.push_back(&s->m_state);
  render_sequences(*g_synth, sequences.data(), sequences.size(), out, frames);
}

void close_all() {
  std::vector<AIL_MIDI_DRIVER*> open;
  {
    std::lock_guard lock(g_mutex);
    for (const auto& d : g_drivers) open.push_back(d.get());
  }
  for (AIL_MIDI_DRIVER* d : open) AIL_midiOutClose(d);
}

}  // namespace wail32::midi

extern "C" {

AIL_EXPORT int32_t AIL_midiOutOpen(AIL_MIDI_DRIVER** driver, void** midi_out, int32_t device) {
  if (driver) *driver = nullptr;
  if (midi_out) *midi_out = nullptr;
  if (!driver || (device != AIL_ANY_DEVICE && device != 0)) return 1;
  SYNTH* synth = process_synth(OUTPUT_RATE);
  if (!synth) return 3;
  if (!output::hold()) return 2;
  auto d = std::make_unique<AIL_MIDI_DRIVER>();
  *driver = d.get();
  if (midi_out) *midi_out = d.get();
  std::lock_guard lock(g_mutex);
  if (g_drivers.empty()) synth->reset();
  g_synth = synth;
  g_drivers.push_back(std::move(d));
  return 0;
}

AIL_EXPORT void AIL_midiOutClose(AIL_MIDI_DRIVER* driver) {
  {
    std::lock_guard lock(g_mutex);
    auto it = std::find_if(g_drivers.begin(), g_drivers.end(),
                           [&](const auto& p) { return p.get() == driver; });
    if (it == g_drivers.end()) return;
    for (const auto& s : driver->m_sequences) end_sequence(s->m_state, *g_synth);
    g_drivers.erase(it);
    if (g_drivers.empty()) {
      g_synth->reset();
      g_synth = nullptr;
    }
  }
  // Sequences run only inside the output's mix, under the lock: none can act
  // after this point.
  output::release();
}

AIL_EXPORT AIL_SEQUENCE* AIL_allocate_sequence_handle(AIL_MIDI_DRIVER* driver) {
  std::lock_guard lock(g_mutex);
  if (!live(driver) || driver->m_sequences.size() >= MAX_SEQUENCES) return nullptr;
  auto s = std::make_unique<AIL_SEQUENCE>();
  s->m_driver = driver;
  init_sequence(s->m_state, nullptr);
  driver->m_sequences.push_back(std::move(s));
  return driver->m_sequences.back().get();
}

AIL_EXPORT int32_t AIL_init_sequence(AIL_SEQUENCE* sequence, const void* data, int32_t number) {
  // The data comes without its size: the file's own chunk headers bound it.
  const auto* bytes = static_cast<const uint8_t*>(data);
  const size_t size = midi_file_size(bytes, MAX_FILE_BYTES);
  auto song = read_midi_file(bytes, size, number, OUTPUT_RATE);
  // The SoundFont is loaded here, before the first note, outside the lock
  // that the output's mix takes.
  if (song)
    if (SYNTH* synth = process_synth(OUTPUT_RATE)) synth->prepare();
  return with_sequence(sequence, 0, [&](SEQUENCE_STATE& s, SYNTH& synth) {
    end_sequence(s, synth);
    init_sequence(s, song ? std::make_shared<const MIDI_SONG>(std::move(*song)) : nullptr);
    return song ? 1 : 0;
  });
}

AIL_EXPORT void AIL_set_sequence_loop_count(AIL_SEQUENCE* sequence, int32_t loops) {
  with_sequence(sequence, 0, [&](SEQUENCE_STATE& s, SYNTH&) { return set_sequence_loops(s, loops), 0; });
}

AIL_EXPORT void AIL_set_sequence_volume(AIL_SEQUENCE* sequence, int32_t volume, int32_t ms) {
  const int64_t frames = int64_t{std::max(ms, 0)} * OUTPUT_RATE / 1000;
  with_sequence(sequence, 0, [&](SEQUENCE_STATE& s, SYNTH& synth) {
    return set_sequence_volume(s, synth, volume, frames), 0;
  });
}

AIL_EXPORT void AIL_start_sequence(AIL_SEQUENCE* sequence) {
  with_sequence(sequence, 0, [](SEQUENCE_STATE& s, SYNTH& synth) { return start_sequence(s, synth), 0; });
}

AIL_EXPORT void AIL_stop_sequence(AIL_SEQUENCE* sequence) {
  with_sequence(sequence, 0, [](SEQUENCE_STATE& s, SYNTH& synth) { return stop_sequence(s, synth), 0; });
}

AIL_EXPORT void AIL_resume_sequence(AIL_SEQUENCE* sequence) {
  with_sequence(sequence, 0, [](SEQUENCE_STATE& s, SYNTH&) { return resume_sequence(s), 0; });
}

AIL_EXPORT int32_t AIL_active_sequence_count(AIL_MIDI_DRIVER* driver) {
  std::lock_guard lock(g_mutex);
  if (!live(driver)) return 0;
  return static_cast<int32_t>(std::count_if(
      driver->m_sequences.begin(), driver->m_sequences.end(),
      [](const auto& s) { return s->m_state.m_status == STATUS_PLAYING; }));
}

AIL_EXPORT int32_t AIL_controller_value(AIL_SEQUENCE* sequence, int32_t channel, int32_t controller) {
  return with_sequence(sequence, 0, [&](SEQUENCE_STATE& s, SYNTH&) {
    return controller_value(s, channel, controller);
  });
}

AIL_EXPORT void AIL_send_channel_voice_message(AIL_MIDI_DRIVER* driver, AIL_SEQUENCE* sequence,
                                               int32_t status, int32_t data_1, int32_t data_2) {
  std::lock_guard lock(g_mutex);
  if (!g_synth) return;
  const bool own = live(sequence);
  if (!own && !live(driver)) return;
  send_message(own ? &sequence->m_state : nullptr, *g_synth, static_cast<uint8_t>(status),
               static_cast<uint8_t>(data_1), static_cast<uint8_t>(data_2));
}

}  // extern "C"

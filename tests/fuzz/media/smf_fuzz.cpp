// The Standard MIDI File reader and the sequencer over what it reads.
#include "platform/wail32/sequencer.h"
#include "platform/wail32/smf.h"

#include <cstddef>
#include <cstdint>

namespace {

// Parses the input as MIDI and plays song numbers 0 and 1, where they read, into a sink that drops
// every message.
struct NULL_SINK : wail32::MIDI_SINK {
  void send(uint8_t, uint8_t, uint8_t) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t claimed = wail32::midi_file_size(data, size);
  // The size taken from the data may not exceed the bytes given.
  if (claimed > size) __builtin_trap();
  for (int32_t number : {0, 1}) {
    auto song = wail32::read_midi_file(data, size, number, 44100);
    if (!song) continue;
    NULL_SINK sink;
    wail32::SEQUENCE_STATE s;
    wail32::init_sequence(s, std::make_shared<const wail32::MIDI_SONG>(std::move(*song)));
    wail32::set_sequence_loops(s, 2);
    wail32::start_sequence(s, sink);
    // Bounded to 64 steps, since a looping song could run on; each step advances at least one
    // frame, even when the next event is due now.
    for (int i = 0; i < 64 && s.m_status == wail32::STATUS_PLAYING; ++i)
      wail32::advance_sequence(s, sink, std::max<int64_t>(1, wail32::frames_to_next(s)));
  }
  return 0;
}

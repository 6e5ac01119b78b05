// A small Standard MIDI File writer (and a summary reader for vdata).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ves::tools {

// The events of one track, added in any order; written sorted by tick. At one
// tick, note-offs come first, then the other messages, then note-ons.
class MIDI_TRACK {
 public:
  void note(uint32_t tick, int channel, int key, int velocity, uint32_t length);
  void program(uint32_t tick, int channel, int program);
  void control(uint32_t tick, int channel, int controller, int value);
  void tempo(uint32_t tick, uint32_t us_per_quarter);
  void name(const std::string& text);
  // Any channel message of two or three bytes.
  void message(uint32_t tick, std::vector<uint8_t> bytes);

  struct EVENT {
    uint32_t tick;
    int rank;  // 0 note-off, 1 other, 2 note-on
    size_t sequence;
    std::vector<uint8_t> bytes;  // status and data, or 0xFF meta
  };
  const std::vector<EVENT>& events() const { return m_Events; }

 private:
  void add(uint32_t tick, int rank, std::vector<uint8_t> bytes);
  std::vector<EVENT> m_Events;
};

// Format 0 for one track, format 1 for more; division in ticks a quarter note.
std::vector<uint8_t> write_midi_file(const std::vector<MIDI_TRACK>& tracks, uint16_t division);

struct MIDI_SUMMARY {
  bool valid = false;
  std::string error;
  int format = 0;
  int tracks = 0;
  int division = 0;
  int notes = 0;           // note-ons with a velocity above 0
  uint32_t last_tick = 0;  // of the longest track
};

// Walks a Standard MIDI File; never reads past the bytes given.
MIDI_SUMMARY summarise_midi_file(const uint8_t* data, size_t size);

}  // namespace ves::tools

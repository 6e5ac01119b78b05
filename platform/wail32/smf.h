// Standard MIDI File reading: the channel messages of a song, merged from its
// tracks in time order, with their times in output frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace wail32 {

struct MIDI_EVENT {
  int64_t m_frame = 0;  // output frames from the start of the song
  uint8_t m_status = 0;
  uint8_t m_data_1 = 0;
  uint8_t m_data_2 = 0;
};

struct MIDI_SONG {
  std::vector<MIDI_EVENT> m_events;  // channel messages in play order
  int64_t m_length = 0;              // frames, to the end of the longest track
};

// Reads a song from the bytes of a Standard MIDI File (formats 0, 1 and 2;
// number picks the track of a format-2 file). Empty when the bytes are not
// a file this reader accepts.
std::optional<MIDI_SONG> read_midi_file(const uint8_t* data, size_t size, int32_t number,
                                        int32_t frame_rate);

// The size a Standard MIDI File claims from its chunk headers, reading no
// further than limit bytes; 0 when the header is not one.
size_t midi_file_size(const uint8_t* data, size_t limit);

}  // namespace wail32

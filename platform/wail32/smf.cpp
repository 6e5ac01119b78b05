/*
 * Turns Standard MIDI File bytes into one time-ordered list of channel messages stamped in output
 * frames. midi_file_size first walks the chunk headers to prove that they fit; read_midi_file
 * relies on that to step through the chunks, and read_track decodes the wanted ones into a shared
 * list of RAW_EVENTs. The list is sorted by tick, then walked once, with tempo events changing the
 * tick length on the way and channel messages going into the song.
 */
#include "platform/wail32/smf.h"

#include <algorithm>
#include <cstring>

namespace wail32 {

namespace {

uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// An event while reading: its tick, the track it came from (for a stable
// order) and either a channel message or a tempo.
struct RAW_EVENT {
  uint64_t m_tick;
  uint32_t m_order;
  uint32_t m_tempo;  // microseconds a quarter; 0 for a channel message
  uint8_t m_status, m_data_1, m_data_2;
};

// A cursor over one track's bytes that checks the end before each read. A false return means the
// data ran out or a length was malformed, and read_track then gives up.
class TRACK_READER {
 public:
  TRACK_READER(const uint8_t* p, size_t n) : m_p(p), m_end(p + n) {}
  bool at_end() const { return m_p >= m_end; }
  bool byte(uint8_t& out) {
    if (m_p >= m_end) return false;
    out = *m_p++;
    return true;
  }
  // Seven bits a byte, high group first, the top bit meaning more follow: 0x81 0x48 is 1 * 128 +
  // 72 = 200. A fourth byte that still asks for more is refused.
  bool variable(uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b = 0;
      if (!byte(b)) return false;
      out = (out << 7) | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool skip(uint32_t n, const uint8_t** start = nullptr) {
    // Compares with what remains rather than moving the pointer first, so a huge length cannot
    // carry it past the end.
    if (static_cast<size_t>(m_end - m_p) < n) return false;
    if (start) *start = m_p;
    m_p += n;
    return true;
  }

 private:
  const uint8_t* m_p;
  const uint8_t* m_end;
};

// Ticks up to this bound convert to double exactly.
constexpr uint64_t MAX_TICK = uint64_t(1) << 40;

// Reads one track's events; false on a malformed track.
bool read_track(const uint8_t* p, size_t n, uint32_t track, std::vector<RAW_EVENT>& out,
                uint64_t& end_tick) {
  TRACK_READER r(p, n);
  uint64_t tick = 0;
  uint8_t running = 0;
  uint32_t order = 0;
  while (!r.at_end()) {
    uint32_t delta = 0;
    if (!r.variable(delta)) return false;
    tick += delta;
    if (tick > MAX_TICK) return false;
    uint8_t status = 0;
    if (!r.byte(status)) return false;
    if (status == 0xFF) {
      uint8_t type = 0;
      uint32_t length = 0;
      const uint8_t* body = nullptr;
      if (!r.byte(type) || !r.variable(length) || !r.skip(length, &body)) return false;
      // The end-of-track event's own delta is already in tick, so silence after the last note
      // counts towards the length.
      if (type == 0x2F) break;
      if (type == 0x51 && length == 3) {
        const uint32_t tempo = (uint32_t(body[0]) << 16) | (uint32_t(body[1]) << 8) | body[2];
        // A zero tempo is dropped because m_tempo 0 marks a channel message.
        if (tempo) out.push_back({tick, (track << 20) | order++, tempo, 0, 0, 0});
      }
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {
      uint32_t length = 0;
      if (!r.variable(length) || !r.skip(length)) return false;
      continue;
    }
    uint8_t first = 0;
    if (status & 0x80) {
      if (status >= 0xF0) return false;  // system messages have no place in a file
      running = status;
      if (!r.byte(first)) return false;
    } else {
      if (!running) return false;
      // Running status: a byte without the top bit is already the first data byte of a message
      // that repeats the last status. After 0x90 0x3C 0x64, a delta and then 0x3C 0x00 is another
      // 0x90 message.
      first = status;
      status = running;
    }
    uint8_t second = 0;
    const uint8_t kind = status & 0xF0;
    // Program change (0xC0) and channel pressure (0xD0) carry one data byte; reading a second
    // would eat the next delta.
    if (kind != 0xC0 && kind != 0xD0 && !r.byte(second)) return false;
    out.push_back({tick, (track << 20) | order++, 0, status, uint8_t(first & 0x7F),
                   uint8_t(second & 0x7F)});
    if (order >= (1u << 20)) return false;
  }
  end_tick = std::max(end_tick, tick);
  return true;
}

}  // namespace

size_t midi_file_size(const uint8_t* data, size_t limit) {
  if (!data || limit < 14 || std::memcmp(data, "MThd", 4) != 0) return 0;
  const uint32_t header = be32(data + 4);
  // The limit is at least 14 here, so the subtraction cannot wrap.
  if (header < 6 || header > limit - 8) return 0;
  const uint16_t tracks = be16(data + 10);
  size_t at = 8 + header;
  for (uint16_t t = 0; t < tracks; ++t) {
    // at never passes limit, which keeps these subtractions from wrapping. A 6-byte header and one
    // 20-byte track end at 14 + 8 + 20 = 42.
    if (limit - at < 8) return 0;
    const uint32_t length = be32(data + at + 4);
    if (length > limit - at - 8) return 0;
    at += 8 + length;
  }
  return at;
}

std::optional<MIDI_SONG> read_midi_file(const uint8_t* data, size_t size, int32_t number,
                                        int32_t frame_rate) {
  // The chunk walk below reads headers without bounds checks and depends on this call having
  // passed.
  if (midi_file_size(data, size) == 0 || frame_rate <= 0) return std::nullopt;
  const uint16_t format = be16(data + 8);
  const uint16_t tracks = be16(data + 10);
  const uint16_t division = be16(data + 12);
  if (format > 2 || tracks == 0 || division == 0) return std::nullopt;
  if (format == 2 && (number < 0 || number >= tracks)) return std::nullopt;

  std::vector<RAW_EVENT> events;
  uint64_t end_tick = 0;
  size_t at = 8 + be32(data + 4);
  for (uint16_t t = 0; t < tracks; ++t) {
    const uint32_t length = be32(data + at + 4);
    const bool wanted = format != 2 || t == number;
    // Chunks other than tracks are skipped, as the format asks.
    if (wanted && std::memcmp(data + at, "MTrk", 4) == 0 &&
        !read_track(data + at + 8, length, t, events, end_tick))
      return std::nullopt;
    at += 8 + length;
  }
  // std::sort may reorder equal elements, so m_order settles events on the same tick.
  std::sort(events.begin(), events.end(), [](const RAW_EVENT& a, const RAW_EVENT& b) {
    if (a.m_tick != b.m_tick) return a.m_tick < b.m_tick;
    return a.m_order < b.m_order;
  });

  // Ticks to seconds: a tempo map for metrical time, a fixed rate for SMPTE.
  double seconds_per_tick = 0;
  const bool smpte = (division & 0x8000) != 0;
  if (smpte) {
    // The high byte holds the frame rate negated: 0xE728 is 25 frames of 40 ticks, or 1 ms a tick.
    const int fps = -static_cast<int8_t>(division >> 8);
    const int per_frame = division & 0xFF;
    if (fps <= 0 || per_frame == 0) return std::nullopt;
    seconds_per_tick = 1.0 / ((fps == 29 ? 29.97 : fps) * per_frame);
  } else {
    seconds_per_tick = 0.5 / division;  // 120 beats a minute until a tempo says otherwise
  }
  MIDI_SONG song;
  double seconds = 0;
  uint64_t last_tick = 0;
  // Measured from the last tempo change, where seconds is the time at last_tick, and rounded to
  // the nearest frame. With 480 ticks a quarter at the default tempo and 44100 Hz, tick 480 is 0.5
  // s, frame 22050.
  auto frame_at = [&](uint64_t tick) {
    return static_cast<int64_t>((seconds + double(tick - last_tick) * seconds_per_tick) * frame_rate +
                                0.5);
  };
  for (const RAW_EVENT& e : events) {
    if (e.m_tempo) {
      if (!smpte) {
        // Time up to the change is added at the old rate before the rate is replaced. If tick 480
        // above sets 250000 microseconds a quarter, tick 960 falls at 0.5 + 0.25 s, frame 33075.
        seconds += double(e.m_tick - last_tick) * seconds_per_tick;
        last_tick = e.m_tick;
        seconds_per_tick = e.m_tempo / 1e6 / division;
      }
      continue;
    }
    song.m_events.push_back({frame_at(e.m_tick), e.m_status, e.m_data_1, e.m_data_2});
  }
  // The song never ends before its last event, as frames_to_next stops at the earlier of the two.
  song.m_length = std::max<int64_t>(frame_at(std::max(end_tick, last_tick)),
                                    song.m_events.empty() ? 0 : song.m_events.back().m_frame);
  return song;
}

}  // namespace wail32

/*
 * Builds Standard MIDI Files from events collected in MIDI_TRACK objects, and counts what a
 * finished file holds. The MIDI_TRACK methods turn their arguments into raw message bytes and
 * store them through add(), unsorted and with absolute ticks. Sorting and the change to delta
 * times happen in track_bytes(), which works on a copy, so a track can be extended and written
 * again. summarise_midi_file() goes the other way, chunk by chunk, and stops at the first error.
 */
#include "tools/writers/sound/midi_writer.h"

#include <algorithm>

#include "engine/data/byte_order.h"

namespace ves::tools {

void MIDI_TRACK::add(uint32_t tick, int rank, std::vector<uint8_t> bytes) {
  m_Events.push_back({tick, rank, m_Events.size(), std::move(bytes)});
}

void MIDI_TRACK::note(uint32_t tick, int channel, int key, int velocity, uint32_t length) {
  const uint8_t ch = uint8_t(channel & 15);
  add(tick, 2, {uint8_t(0x90 | ch), uint8_t(key & 127), uint8_t(velocity & 127)});
  add(tick + length, 0, {uint8_t(0x80 | ch), uint8_t(key & 127), 0});
}

void MIDI_TRACK::program(uint32_t tick, int channel, int program) {
  add(tick, 1, {uint8_t(0xC0 | (channel & 15)), uint8_t(program & 127)});
}

void MIDI_TRACK::control(uint32_t tick, int channel, int controller, int value) {
  add(tick, 1, {uint8_t(0xB0 | (channel & 15)), uint8_t(controller & 127), uint8_t(value & 127)});
}

void MIDI_TRACK::tempo(uint32_t tick, uint32_t us) {
  // Big-endian in three bytes, so 500000 (0x07A120) becomes 07 A1 20; bits above 24 are dropped.
  add(tick, 1, {0xFF, 0x51, 3, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)});
}

void MIDI_TRACK::name(const std::string& text) {
  // At most 127 bytes, so the length fits one byte without a continuation bit.
  std::vector<uint8_t> b = {0xFF, 0x03, uint8_t(std::min<size_t>(text.size(), 127))};
  b.insert(b.end(), text.begin(), text.begin() + b[2]);
  add(0, 1, std::move(b));
}

void MIDI_TRACK::message(uint32_t tick, std::vector<uint8_t> bytes) { add(tick, 1, std::move(bytes)); }

// Variable-length quantity, seven bits a byte, high group first: 200 becomes 81 48. Groups are
// produced low first, hence the reversal; five bytes hold all 32 bits.
static void put_var(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t tmp[5];
  int n = 0;
  tmp[n++] = uint8_t(v & 0x7F);
  while (v >>= 7) tmp[n++] = uint8_t(0x80 | (v & 0x7F));
  while (n) out.push_back(tmp[--n]);
}

static std::vector<uint8_t> track_bytes(const MIDI_TRACK& track) {
  std::vector<MIDI_TRACK::EVENT> ev = track.events();
  // std::sort is not stable, so the sequence number keeps events of equal tick and rank in call
  // order.
  std::sort(ev.begin(), ev.end(), [](const auto& a, const auto& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.sequence < b.sequence;
  });
  std::vector<uint8_t> body;
  uint32_t now = 0;
  for (const auto& e : ev) {
    put_var(body, e.tick - now);
    now = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  put_var(body, 0);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> out = {'M', 'T', 'r', 'k', 0, 0, 0, 0};
  write_be32(&out[4], uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> write_midi_file(const std::vector<MIDI_TRACK>& tracks, uint16_t division) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 0, 0, 0};
  out[9] = tracks.size() > 1 ? 1 : 0;
  out[10] = uint8_t(tracks.size() >> 8);
  out[11] = uint8_t(tracks.size());
  out[12] = uint8_t(division >> 8);
  out[13] = uint8_t(division);
  for (const auto& t : tracks) {
    std::vector<uint8_t> b = track_bytes(t);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

namespace {

struct Reader {
  const uint8_t* p;
  size_t size;
  size_t at = 0;
  bool fail = false;
  uint8_t byte() {
    if (at >= size) {
      fail = true;
      return 0;
    }
    return p[at++];
  }
  uint32_t var() {
    uint32_t v = 0;
    // MIDI limits these quantities to four bytes; a fourth byte with its high bit set is an error.
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = byte();
      v = (v << 7) | (b & 0x7F);
      if (!(b & 0x80)) return v;
    }
    fail = true;
    return v;
  }
  void skip(size_t n) {
    // Compares with what is left rather than adding to at, which could wrap; at never passes size.
    if (n > size - at) {
      fail = true;
      at = size;
    } else {
      at += n;
    }
  }
};

}  // namespace

MIDI_SUMMARY summarise_midi_file(const uint8_t* data, size_t size) {
  MIDI_SUMMARY s;
  if (size < 14 || read_be32(data) != make_id("MThd") || read_be32(data + 4) < 6) {
    s.error = "no MThd header";
    return s;
  }
  s.format = read_be16(data + 8);
  s.tracks = read_be16(data + 10);
  s.division = read_be16(data + 12);
  size_t at = 8 + size_t(read_be32(data + 4));
  for (int t = 0; t < s.tracks; ++t) {
    // at > size is tested first, because size - at is unsigned and would wrap.
    if (at > size || size - at < 8 || read_be32(data + at) != make_id("MTrk")) {
      s.error = "track " + std::to_string(t) + ": no MTrk chunk";
      return s;
    }
    const uint32_t len = read_be32(data + at + 4);
    if (len > size - at - 8) {
      s.error = "track " + std::to_string(t) + ": chunk runs past the end";
      return s;
    }
    Reader r{data + at + 8, len};
    uint32_t tick = 0;
    uint8_t running = 0;
    bool ended = false;
    while (!r.fail && !ended && r.at < r.size) {
      tick += r.var();
      uint8_t status = r.byte();
      if (status == 0xFF) {
        const uint8_t type = r.byte();
        r.skip(r.var());
        ended = type == 0x2F;
      } else if (status == 0xF0 || status == 0xF7) {
        r.skip(r.var());
      } else {
        uint8_t d1;
        if (status & 0x80) {
          running = status;
          d1 = r.byte();
        } else if (running) {
          // Running status: a byte below 0x80 in the status place is the first data byte of
          // another message with the last status.
          d1 = status;
          status = running;
        } else {
          r.fail = true;
          break;
        }
        const uint8_t kind = status & 0xF0;
        uint8_t d2 = 0;
        // Program change and channel pressure carry a single data byte.
        if (kind != 0xC0 && kind != 0xD0) d2 = r.byte();
        if (kind == 0x90 && d2 > 0) ++s.notes;
        (void)d1;
      }
    }
    if (r.fail) {
      s.error = "track " + std::to_string(t) + ": bad event data";
      return s;
    }
    s.last_tick = std::max(s.last_tick, tick);
    // The declared length decides where the next track starts, even if end-of-track came earlier.
    at += 8 + size_t(len);
  }
  s.valid = true;
  return s;
}

}  // namespace ves::tools

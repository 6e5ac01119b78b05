#include "movie/movie_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/data/byte_order.h"
#include "movie/movie_dct.h"
#include "movie/movie_sound.h"

namespace {

void* zeroed(size_t bytes) { return std::calloc(bytes, 1); }

ves::os::Thread start_platform_thread(std::function<void()> body, size_t stack, const char* name) {
  return ves::os::start_thread(std::move(body), stack, name);
}

struct TAG_ROW {
  char m_Tag[5];
  MOVIE_TAG m_Meaning;
};

// Every tag the reader knows, with its aliases, in file byte order.
constexpr TAG_ROW TAGS[] = {
    {"SCHl", {MOVIE_TAG_KIND::SoundHeader, 0}}, {"1SNh", {MOVIE_TAG_KIND::SoundHeader, 0}},
    {"lHCS", {MOVIE_TAG_KIND::SoundHeader, 0}}, {"SEAD", {MOVIE_TAG_KIND::FixedSound, 0}},
    {"SCDl", {MOVIE_TAG_KIND::SoundData, 0}},   {"1SNd", {MOVIE_TAG_KIND::SoundData, 0}},
    {"SNDC", {MOVIE_TAG_KIND::SoundData, 0}},   {"CDNS", {MOVIE_TAG_KIND::SoundData, 0}},
    {"SCCl", {MOVIE_TAG_KIND::OtherSound, 0}},  {"SCLl", {MOVIE_TAG_KIND::OtherSound, 0}},
    {"lCCS", {MOVIE_TAG_KIND::OtherSound, 0}},  {"lLCS", {MOVIE_TAG_KIND::OtherSound, 0}},
    {"SCEl", {MOVIE_TAG_KIND::End, 0}},         {"1SNe", {MOVIE_TAG_KIND::End, 0}},
    {"SEND", {MOVIE_TAG_KIND::End, 0}},         {"TGVk", {MOVIE_TAG_KIND::Video, 1}},
    {"kVGT", {MOVIE_TAG_KIND::Video, 1}},       {"TGVf", {MOVIE_TAG_KIND::Video, 2}},
    {"fVGT", {MOVIE_TAG_KIND::Video, 2}},       {"DCTf", {MOVIE_TAG_KIND::Video, 3}},
    {"pQGT", {MOVIE_TAG_KIND::Video, 3}},       {"DC2f", {MOVIE_TAG_KIND::Video, 4}},
    {"pIQT", {MOVIE_TAG_KIND::Video, 4}},
};

// Tags whose presence as the first chunk means the file has sound.
constexpr const char* SOUND_PROBE_TAGS[] = {"SEAD", "SCHl", "1SNh"};

HMMIO file_of(const MOVIE_STREAM* s) { return s->m_pControl->m_hFile; }

// Moves past len payload bytes. False when the file cannot move there.
bool skip_payload(MOVIE_STREAM* s, uint32_t len) {
  while (len > 0) {
    const int32_t step = int32_t(std::min<uint32_t>(len, uint32_t(std::numeric_limits<int32_t>::max())));
    if (mmioSeek(file_of(s), step, MMIO_SEEK_CUR) < 0) return false;
    len -= uint32_t(step);
  }
  return true;
}

// A payload that cannot be taken is passed over by its size, never read as
// chunk headers.
uint8_t skip_chunk(MOVIE_STREAM* s, uint32_t len) {
  return skip_payload(s, len) ? MOVIE_CHUNK_ERROR : MOVIE_CHUNK_END;
}

// Puts the chunk header back: the chunk waits for a later pass.
uint8_t leave_unread(MOVIE_STREAM* s) {
  return mmioSeek(file_of(s), -8, MMIO_SEEK_CUR) < 0 ? MOVIE_CHUNK_ERROR : MOVIE_CHUNK_WAIT;
}

// Reads a payload. 0 when read (a short read is accepted, *got tells how
// much), else the code the chunk ends with.
uint8_t read_payload(MOVIE_STREAM* s, uint8_t* out, uint32_t len, uint32_t* got) {
  *got = 0;
  if (len == 0) return 0;
  const int32_t n = mmioRead(file_of(s), reinterpret_cast<char*>(out), int32_t(len));
  if (n == 0) return MOVIE_CHUNK_END;
  if (n < 0) return MOVIE_CHUNK_ERROR;
  *got = uint32_t(n);
  return 0;
}

// Where a block of len bytes goes in a ring whose oldest unconsumed entry
// starts at oldest (or none): at the write position, or wrapped to the ring
// start when it would reach or pass the ring's end. -1 while the place is
// still in use.
int64_t ring_place(uint32_t ring_bytes, uint32_t write, uint32_t len, const uint8_t* ring, const uint8_t* oldest) {
  const uint32_t start = uint64_t(write) + len >= ring_bytes ? 0 : write;
  // A sound chunk of no frames takes no room. (One that waits oldest at the
  // write position makes the next chunk wait until it has been taken.)
  if (!oldest || len == 0) return start;
  const uint32_t r = uint32_t(oldest - ring);
  if (r < write) {
    // In use: [r, write). Free: [write, end) and [0, r).
    if (start == write) return start;
    return len <= r ? 0 : -1;
  }
  if (r > write) {
    // In use: [r, where the writer wrapped) and [0, write); free: [write, r).
    if (start != write) return -1;
    return uint64_t(write) + len <= r ? int64_t(start) : -1;
  }
  return -1;  // r == write with entries waiting: the ring is full
}

uint8_t queue_video(MOVIE_STREAM* s, uint8_t kind, uint32_t len) {
  if (len > MOVIE_VIDEO_RING_BYTES) return skip_chunk(s, len);
  const int32_t count = s->m_VideoCount.load();
  if (count >= MOVIE_QUEUE_SLOTS) return leave_unread(s);
  uint8_t* ring = s->m_pVideoRing.get();
  const uint8_t* oldest = count > 0 ? s->m_VideoQueue[s->m_VideoReadIndex % MOVIE_QUEUE_SLOTS].m_pData.load() : nullptr;
  const int64_t at = ring_place(MOVIE_VIDEO_RING_BYTES, s->m_VideoWrite, len, ring, oldest);
  if (at < 0) return leave_unread(s);
  uint32_t got = 0;
  if (const uint8_t code = read_payload(s, ring + at, len, &got)) return code;
  MOVIE_QUEUE_ENTRY& e = s->m_VideoQueue[s->m_VideoWriteIndex % MOVIE_QUEUE_SLOTS];
  e.m_Size = got;
  e.m_Kind = kind;
  e.m_VideoSeq = s->m_VideoSeq.load();
  e.m_pData.store(ring + at);
  s->m_VideoWrite = uint32_t(at) + len;
  ++s->m_VideoWriteIndex;
  s->m_VideoCount.fetch_add(1);
  s->m_VideoSeq.fetch_add(1);
  return MOVIE_CHUNK_VIDEO;
}

// The oldest sound entry the sound thread has not finished with, or null.
const uint8_t* oldest_sound(const MOVIE_STREAM* s) {
  if (s->m_SoundCount.load() == 0) return nullptr;
  // The sound thread moves the read index on only after it has copied an
  // entry, so the entry found here is still to be copied or being copied
  // (or, when the queue has just emptied, an empty slot).
  const int32_t read = s->m_SoundReadIndex.load();
  return s->m_SoundQueue[read % MOVIE_QUEUE_SLOTS].m_pData.load();
}

uint8_t queue_sound(MOVIE_STREAM* s, uint32_t len) {
  if (len > MOVIE_SCRATCH_BYTES) return skip_chunk(s, len);
  // A chunk of a codec not decoded has no size to queue: it is dropped. One
  // of a known codec is queued even without frames.
  if (!movie_sound_codec_known(s)) return skip_payload(s, len) ? MOVIE_CHUNK_SKIPPED : MOVIE_CHUNK_END;
  const uint32_t decoded = movie_sound_decoded_bound(s, len);
  if (s->m_SoundCount.load() >= MOVIE_QUEUE_SLOTS) return leave_unread(s);
  uint8_t* ring = s->m_pSoundRing.get();
  const int64_t at = ring_place(MOVIE_SOUND_RING_BYTES, s->m_SoundWrite, decoded, ring, oldest_sound(s));
  if (at < 0) return leave_unread(s);
  uint32_t got = 0;
  if (const uint8_t code = read_payload(s, s->m_pScratch.get(), len, &got)) return code;
  const uint32_t bytes = movie_decode_sound(s, s->m_pScratch.get(), got, ring + at);
  MOVIE_CONTROL* c = s->m_pControl;
  if (s->m_LastCode == MOVIE_CHUNK_SOUND) c->m_SoundOnly = 1;
  // In sound-only mode every sound chunk counts as one frame time.
  if (c->m_SoundOnly) s->m_VideoSeq.fetch_add(1);
  MOVIE_QUEUE_ENTRY& e = s->m_SoundQueue[s->m_SoundWriteIndex % MOVIE_QUEUE_SLOTS];
  e.m_Size = bytes;
  e.m_VideoSeq = s->m_VideoSeq.load();
  e.m_SoundSeq = s->m_SoundSeq;
  e.m_pData.store(ring + at);
  s->m_SoundWrite = uint32_t(at) + bytes;
  ++s->m_SoundWriteIndex;
  s->m_SoundCount.fetch_add(1);
  ++s->m_SoundSeq;
  return MOVIE_CHUNK_SOUND;
}

// "SCHl" and "SEAD" payloads, and the other sound chunks: read whole into
// the scratch buffer.
uint8_t read_into_scratch(MOVIE_STREAM* s, uint32_t len, uint32_t* got) {
  if (len > MOVIE_SCRATCH_BYTES) return skip_chunk(s, len);
  return read_payload(s, s->m_pScratch.get(), len, got);
}

void probe_sound(MOVIE_STREAM* s) {
  uint8_t tag[4] = {};
  const int32_t n = mmioRead(file_of(s), reinterpret_cast<char*>(tag), 4);
  mmioSeek(file_of(s), -std::max(n, 0), MMIO_SEEK_CUR);
  s->m_pControl->m_SoundPresent = 0;
  if (n != 4) return;
  for (const char* t : SOUND_PROBE_TAGS)
    if (std::memcmp(tag, t, 4) == 0) s->m_pControl->m_SoundPresent = 1;
}

void prefill(MOVIE_STREAM* s) {
  if (s->m_pControl->m_SoundPresent) {
    // Also bounded by the video queue: a run of video chunks must not
    // overrun it.
    auto room = [s] { return s->m_VideoCount.load() < 22; };
    while (s->m_SoundCount.load() < 21 && room()) {
      uint8_t code = movie_read_chunk(s);
      if (code == MOVIE_CHUNK_END || code == MOVIE_CHUNK_WAIT || !room()) break;
      code = movie_read_chunk(s);
      if (code == MOVIE_CHUNK_END || code == MOVIE_CHUNK_WAIT) break;
    }
  } else {
    while (s->m_VideoCount.load() < 20) {
      const uint8_t code = movie_read_chunk(s);
      if (code == MOVIE_CHUNK_END || code == MOVIE_CHUNK_WAIT) break;
    }
  }
}

}  // namespace

MOVIE_ALLOC movie_alloc_hook = zeroed;
MOVIE_THREAD_START movie_thread_start_hook = start_platform_thread;

MOVIE_TAG movie_tag(const uint8_t* tag) {
  for (const TAG_ROW& row : TAGS)
    if (std::memcmp(tag, row.m_Tag, 4) == 0) return row.m_Meaning;
  return {};
}

void movie_parse_sound_header(const uint8_t* p, uint32_t size, MOVIE_SOUND_FORMAT& format) {
  uint32_t at = 4;
  // The first part's records are skipped up to its 0xFD.
  while (at < size) {
    const uint8_t tag = p[at++];
    if (tag == 0xFD) break;
    if (at >= size) return;
    at += 1u + p[at];
  }
  // The second part's records set the format up to its 0x8A.
  while (at < size) {
    const uint8_t tag = p[at++];
    if (tag == 0x8A || at >= size) return;
    const uint32_t n = p[at++];
    if (n > size - at) return;
    uint32_t value = 0;
    for (uint32_t i = 0; i < n; ++i) value = (value << 8) | p[at + i];
    at += n;
    int32_t v = int32_t(value);
    if (n >= 1 && n <= 3 && (value >> (8 * n - 1)) & 1) v = int32_t(value) - int32_t(1u << (8 * n));
    switch (tag) {
      case 0x81: format.m_Bits = v; break;
      case 0x82: format.m_Channels = v; break;
      case 0x83: format.m_Codec = v; break;
      case 0x84: format.m_SampleRate = v; break;
      default: break;
    }
  }
}

int32_t movie_stream_open(const char* name, MOVIE_STREAM* s) {
  MOVIE_CONTROL* c = s->m_pControl;
  const bool own_file = !(c->m_Flags & MOVIE_FLAG_CALLER_FILE);
  if (own_file) {
    c->m_hFile = mmioOpenA(name, nullptr, MMIO_READ);
    if (!c->m_hFile) return 1;
    if (mmioSetBuffer(c->m_hFile, nullptr, MOVIE_FILE_BUFFER_BYTES, 0) != MMSYSERR_NOERROR) {
      // Closed here: the caller frees the state without closing the stream.
      mmioClose(c->m_hFile, 0);
      c->m_hFile = nullptr;
      return 1;
    }
  }
  probe_sound(s);
  for (MOVIE_QUEUE_ENTRY& e : s->m_VideoQueue) e.m_pData = nullptr;
  for (MOVIE_QUEUE_ENTRY& e : s->m_SoundQueue) e.m_pData = nullptr;
  s->m_pVideoRing = {static_cast<uint8_t*>(movie_alloc_hook(MOVIE_VIDEO_RING_BYTES)), std::free};
  s->m_pSoundRing = {static_cast<uint8_t*>(movie_alloc_hook(MOVIE_SOUND_RING_BYTES)), std::free};
  s->m_pScratch.reset(new (std::nothrow) uint8_t[MOVIE_SCRATCH_BYTES]);
  if (!s->m_pVideoRing || !s->m_pSoundRing || !s->m_pScratch) {
    movie_stream_close(s);
    return 2;
  }
  s->m_VideoWrite = s->m_SoundWrite = 0;
  s->m_VideoSeq = 0;
  s->m_SoundSeq = 0;
  s->m_VideoReadIndex = s->m_VideoWriteIndex = 0;
  s->m_VideoCount = 0;
  s->m_SoundCount = 0;
  s->m_LastCode = MOVIE_CHUNK_SKIPPED;
  prefill(s);
  c->m_SoundOnly = s->m_VideoSeq.load() == 0 ? 1 : 0;
  return 0;
}

uint8_t movie_read_chunk(MOVIE_STREAM* s) {
  uint8_t header[8];
  const int32_t n = mmioRead(file_of(s), reinterpret_cast<char*>(header), 8);
  if (n == 0) return MOVIE_CHUNK_END;
  if (n < 8) return MOVIE_CHUNK_ERROR;
  const uint32_t size = ves::read_le32(header + 4);
  // A size that does not even cover its header leaves nothing to go on.
  if (size < 8) return MOVIE_CHUNK_END;
  const uint32_t len = size - 8;
  const MOVIE_TAG tag = movie_tag(header);
  uint32_t got = 0;
  switch (tag.m_Kind) {
    case MOVIE_TAG_KIND::SoundHeader:
      if (const uint8_t code = read_into_scratch(s, len, &got)) return code;
      movie_parse_sound_header(s->m_pScratch.get(), got, s->m_Format);
      return MOVIE_CHUNK_HEADER;
    case MOVIE_TAG_KIND::FixedSound:
      if (const uint8_t code = read_into_scratch(s, len, &got)) return code;
      s->m_Format = MOVIE_SOUND_FORMAT{16, 2, MOVIE_CODEC_IMA, 22050};
      return MOVIE_CHUNK_HEADER;
    case MOVIE_TAG_KIND::SoundData:
      if (!s->m_pControl->m_SoundPresent) return skip_chunk(s, len);
      return queue_sound(s, len);
    case MOVIE_TAG_KIND::OtherSound:
      if (const uint8_t code = read_into_scratch(s, len, &got)) return code;
      return MOVIE_CHUNK_SKIPPED;
    case MOVIE_TAG_KIND::End: return MOVIE_CHUNK_END;
    case MOVIE_TAG_KIND::Video: return queue_video(s, tag.m_FrameKind, len);
    case MOVIE_TAG_KIND::Unknown: break;
  }
  return skip_chunk(s, len);
}

void movie_fill_step(MOVIE_STREAM* s) {
  if (s->m_LastCode == MOVIE_CHUNK_END || s->m_SoundCount.load() >= 22 || s->m_VideoCount.load() >= 22) return;
  MOVIE_CONTROL* c = s->m_pControl;
  s->m_CurrentCode = movie_read_chunk(s);
  switch (s->m_CurrentCode) {
    case MOVIE_CHUNK_END: s->m_LastCode = MOVIE_CHUNK_END; break;
    case MOVIE_CHUNK_VIDEO:
      if (c->m_SoundPresent) {
        s->m_LastCode = movie_read_chunk(s);
        // Two video chunks in a row: the movie runs on without sound pacing.
        if (s->m_LastCode == MOVIE_CHUNK_VIDEO) c->m_SoundPresent = 0;
      }
      break;
    case MOVIE_CHUNK_SOUND:
      if (!(c->m_SoundOnly && s->m_SoundCount.load() >= 22)) s->m_LastCode = movie_read_chunk(s);
      break;
    default: break;
  }
}

void movie_stream_close(MOVIE_STREAM* s) {
  MOVIE_CONTROL* c = s->m_pControl;
  if (!(c->m_Flags & MOVIE_FLAG_CALLER_FILE) && c->m_hFile) {
    mmioClose(c->m_hFile, 0);
    c->m_hFile = nullptr;
  }
  s->m_pVideoRing.reset();
  s->m_pSoundRing.reset();
  for (MOVIE_QUEUE_ENTRY& e : s->m_VideoQueue) e.m_pData = nullptr;
  if (c->m_SoundPresent)
    for (MOVIE_QUEUE_ENTRY& e : s->m_SoundQueue) e.m_pData = nullptr;
}

MOVIE_STREAM::~MOVIE_STREAM() { movie_free_colour_tables(this); }

// The library's stream state behind a control record, and the reading of a
// movie file into it.
//
// A movie file is a flat sequence of chunks from its first byte to its end:
//   offset 0  4 bytes  tag, compared as written in the file
//   offset 4  4 bytes  size, u32 little-endian, the whole chunk with these 8
//   offset 8           payload
// Video payloads are copied into a 700,000-byte video ring, sound payloads
// decoded at once into 16-bit stereo frames in a 350,000-byte sound ring;
// both are listed in queues of 24 entries that the player thread (video) and
// the sound thread (sound) take from.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/sound/adpcm.h"
#include "movie/movie_control.h"

constexpr uint32_t MOVIE_VIDEO_RING_BYTES = 700000;
constexpr uint32_t MOVIE_SOUND_RING_BYTES = 350000;
constexpr uint32_t MOVIE_SCRATCH_BYTES = 52000;  // header, skipped and sound payloads
constexpr int32_t MOVIE_FILE_BUFFER_BYTES = 16384;
constexpr int32_t MOVIE_QUEUE_SLOTS = 24;

// Chunk codes of movie_read_chunk.
enum MOVIE_CHUNK : uint8_t {
  MOVIE_CHUNK_HEADER = 0,   // a sound header
  MOVIE_CHUNK_VIDEO = 1,    // a video frame queued
  MOVIE_CHUNK_SOUND = 2,    // sound queued
  MOVIE_CHUNK_WAIT = 3,     // left unread: its ring bytes or queue slot are still in use
  MOVIE_CHUNK_SKIPPED = 4,  // read and dropped
  MOVIE_CHUNK_ERROR = 0xFE, // a read error, an unrecognised tag or a payload too large
  MOVIE_CHUNK_END = 0xFF,   // the end of the stream
};

// What a tag stands for.
enum class MOVIE_TAG_KIND { Unknown, SoundHeader, FixedSound, SoundData, OtherSound, End, Video };
struct MOVIE_TAG {
  MOVIE_TAG_KIND m_Kind = MOVIE_TAG_KIND::Unknown;
  uint8_t m_FrameKind = 0;  // video: 1 key frame, 2 delta frame, 3 and 4 the DCT kinds
};
// The meaning of a tag as the file holds it (4 bytes).
MOVIE_TAG movie_tag(const uint8_t* tag);

// Sound codecs.
constexpr int32_t MOVIE_CODEC_PCM = 0;
constexpr int32_t MOVIE_CODEC_PREDICTIVE = 7;
constexpr int32_t MOVIE_CODEC_IMA = 10;

struct MOVIE_SOUND_FORMAT {
  int32_t m_Bits = 16;
  int32_t m_Channels = 1;
  int32_t m_Codec = MOVIE_CODEC_PCM;
  int32_t m_SampleRate = 22050;
};
// Reads the records of a sound header payload into format (records of other
// tags are skipped). A payload without its end marks ends with its bytes.
void movie_parse_sound_header(const uint8_t* payload, uint32_t size, MOVIE_SOUND_FORMAT& format);

struct MOVIE_COLOUR_TABLES;

struct MOVIE_QUEUE_ENTRY {
  std::atomic<uint8_t*> m_pData{nullptr};  // null: the slot is empty
  uint32_t m_Size = 0;                      // payload or decoded bytes
  int32_t m_VideoSeq = 0;                   // video chunks queued before it
  int32_t m_SoundSeq = 0;                   // sound entries: sound chunks queued before it
  uint8_t m_Kind = 0;                       // video entries: the frame kind
};

struct MOVIE_STREAM {
  MOVIE_STREAM() = default;
  MOVIE_STREAM(const MOVIE_STREAM&) = delete;
  MOVIE_STREAM& operator=(const MOVIE_STREAM&) = delete;
  ~MOVIE_STREAM();  // frees the colour tables

  MOVIE_CONTROL* m_pControl = nullptr;
  std::unique_ptr<uint8_t, void (*)(void*)> m_pVideoRing{nullptr, nullptr};
  std::unique_ptr<uint8_t, void (*)(void*)> m_pSoundRing{nullptr, nullptr};
  uint32_t m_VideoWrite = 0;  // next free byte of the video ring
  uint32_t m_SoundWrite = 0;  // next free byte of the sound ring
  MOVIE_SOUND_FORMAT m_Format;
  MOVIE_QUEUE_ENTRY m_SoundQueue[MOVIE_QUEUE_SLOTS];
  MOVIE_QUEUE_ENTRY m_VideoQueue[MOVIE_QUEUE_SLOTS];
  std::atomic<int32_t> m_SoundReadIndex{0};  // taken modulo 24
  int32_t m_SoundWriteIndex = 0;
  int32_t m_VideoReadIndex = 0;
  int32_t m_VideoWriteIndex = 0;
  std::atomic<int32_t> m_VideoCount{0};
  std::atomic<int32_t> m_SoundCount{0};
  std::atomic<int32_t> m_VideoSeq{0};  // video chunks queued (and sound chunks in sound-only mode)
  int32_t m_SoundSeq = 0;
  uint8_t m_LastCode = MOVIE_CHUNK_SKIPPED;
  uint8_t m_CurrentCode = 0;
  std::unique_ptr<uint8_t[]> m_pScratch;

  // Sound.
  std::atomic<int32_t> m_SoundStarted{0};
  int32_t m_BufferBytes = 0;
  int32_t m_WriteOffset = 0;  // next byte of the sound buffer to fill
  std::atomic<int32_t> m_AudioClock{0};
  std::atomic<int32_t> m_RunWord{0};
  ves::os::Thread m_SoundThread;
  int32_t m_EmulatedCursor = 0;
  int32_t m_Emulated = 0;
  int32_t m_BufferBytesWanted = 0;
  int32_t m_OwnDirectSound = 0;
  int32_t m_PredictiveState[4] = {};  // left current, right current, left previous, right previous
  IMA_STATE m_Ima[2];                 // left, right
  uint32_t m_StartTick = 0, m_EndTick = 0;
  // The emulated cursor's clock: microseconds played and bytes they make.
  int64_t m_EmulatedLastUs = 0;
  int64_t m_EmulatedPlayedUs = 0;
  int64_t m_EmulatedBytes = 0;

  // Pictures.
  int32_t m_ScreenWidth = 0, m_ScreenHeight = 0;
  int32_t m_VideoReady = 0;
  int32_t m_PaletteCount = 0;  // of the last key frame
  int32_t m_DeltaCounts[4] = {};  // m, r, p, b of the last delta header
  int32_t m_VectorCapacity = 0, m_BlockCapacity = 0;
  int32_t m_IndexWidth = 0, m_IndexHeight = 0;  // size of the index pictures
  std::unique_ptr<uint8_t[]> m_pCurrentIndex, m_pPreviousIndex;
  std::unique_ptr<int32_t[]> m_pRowOffsets;    // 2 x height: entry k = (k - height) x width
  std::unique_ptr<int32_t[]> m_pBlockVectors;  // one per 4x4 block
  std::unique_ptr<uint8_t[]> m_pBlockTable;    // 16 indexes per raw or packed block
  std::unique_ptr<int32_t[]> m_pMotionVectors; // dx, dy per vector
  std::unique_ptr<int32_t[]> m_pMotionOffsets; // dy x width + dx per vector
  std::unique_ptr<ves::dd::PALETTE_ENTRY[]> m_pOwnPaletteEntries;

  // DCT frames: the colour tables in use, sets replaced while the player
  // may still hold them, and the DC predictors of kind 4.
  std::atomic<MOVIE_COLOUR_TABLES*> m_pColourTables{nullptr};
  std::mutex m_RetiredLock;
  std::vector<MOVIE_COLOUR_TABLES*> m_RetiredTables;
  int32_t m_DcPredictor[3] = {};
};

// Opens the file and reads ahead: 0 opened; 1 the file cannot be opened or
// its buffer set; 2 a ring cannot be allocated.
int32_t movie_stream_open(const char* name, MOVIE_STREAM* stream);
// Reads one chunk: a MOVIE_CHUNK code.
uint8_t movie_read_chunk(MOVIE_STREAM* stream);
// One pass of reading for the player loop: at most two chunks, none while
// either queue holds 22 entries or once the stream has ended.
void movie_fill_step(MOVIE_STREAM* stream);
// Closes the file (unless the caller's) and frees both rings.
void movie_stream_close(MOVIE_STREAM* stream);

// Test seams: how the library allocates its rings (zero-filled, freed with
// std::free) and starts its threads.
using MOVIE_ALLOC = void* (*)(size_t bytes);
extern MOVIE_ALLOC movie_alloc_hook;
using MOVIE_THREAD_START = ves::os::Thread (*)(std::function<void()> body, size_t stack, const char* name);
extern MOVIE_THREAD_START movie_thread_start_hook;

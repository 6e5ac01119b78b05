// The movie library's public side: the control record through which a
// caller plays one movie file, its option flags and states, and the calls.
//
// The caller fills in the record's display objects and options and hands it
// to every call; the library keeps its stream state behind it, runs a player
// thread that reads, decodes and shows the frames in step with the sound, and
// a sound thread that keeps the audio clock. Calls return 0 on success (the
// open returns the record or null), never show a message and never end the
// program: bad data is skipped.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/core/display.h"
#include "platform/display/ddraw.h"
#include "platform/mmio/mmio.h"
#include "platform/os/thread.h"
#include "platform/os/window.h"

class IDirectSound;
class IDirectSoundBuffer;
struct MOVIE_STREAM;
struct MOVIE_CONTROL;

// MOVIE_FLAGS: the bits the library reads.
constexpr uint32_t MOVIE_FLAG_X_OFFSET = 0x1;            // add the x offset to the picture's screen x
constexpr uint32_t MOVIE_FLAG_Y_OFFSET = 0x2;            // add the y offset to its screen y
constexpr uint32_t MOVIE_FLAG_CENTRE_X = 0x4;            // centre the picture horizontally
constexpr uint32_t MOVIE_FLAG_CENTRE_Y = 0x8;            // centre it vertically
constexpr uint32_t MOVIE_FLAG_DOUBLE_ROWS = 0x10;        // every picture row on two screen rows
constexpr uint32_t MOVIE_FLAG_SCAN_LINES = 0x20;         // every picture row on every other screen row
constexpr uint32_t MOVIE_FLAG_DOUBLE_WIDTH = 0x40;       // every pixel written twice
constexpr uint32_t MOVIE_FLAG_OUTPUT_WIDTH = 0x80;       // the output width field gives the screen width
constexpr uint32_t MOVIE_FLAG_OUTPUT_HEIGHT = 0x100;     // the output height field gives the screen height
constexpr uint32_t MOVIE_FLAG_NO_DISPLAY = 0x800;        // decode into the caller's two picture buffers
constexpr uint32_t MOVIE_FLAG_OWN_THREAD = 0x10000;      // the player runs on a thread of its own
constexpr uint32_t MOVIE_FLAG_THREAD_PRIORITY = 0x20000; // with 0x10000: the thread takes the priority field
constexpr uint32_t MOVIE_FLAG_FRAME_CALLBACK = 0x40000;  // call the frame callback after each frame
constexpr uint32_t MOVIE_FLAG_CALLER_FILE = 0x80000;     // the caller opened the file and closes it
constexpr uint32_t MOVIE_FLAG_KEEP_BRIGHTNESS = 0x100000;
constexpr uint32_t MOVIE_FLAG_CALLER_BUFFER_SIZE = 0x400000;  // size the sound buffer like the caller's
constexpr uint32_t MOVIE_FLAG_SOUND = 0x800000;          // set up the sound device at open
constexpr uint32_t MOVIE_FLAG_CALLER_PALETTE = 0x4000000;  // 8-bit screens: the caller owns the palette object
constexpr uint32_t MOVIE_FLAG_FLIP = 0x8000000;          // blit to the back buffer and flip

// MOVIE_STATE: the record's state word.
enum MOVIE_STATE : int32_t {
  MOVIE_STATE_CREATED = 0,
  MOVIE_STATE_STARTING = 1,
  MOVIE_STATE_PLAYING = 2,
  MOVIE_STATE_PAUSED = 3,
  MOVIE_STATE_STOP_ASKED = 4,
  MOVIE_STATE_FINISHED = 5,
  MOVIE_STATE_CLOSED = 6,
};

// Stack size of the player and sound threads.
constexpr uint32_t MOVIE_THREAD_STACK = 104984;

// The screen's pixel format as the colour conversion needs it: the bit
// counts and shifts of red, green and blue, the union of their masks and the
// total bits (8 on a palette screen), as the game's display reads them.
using MOVIE_PIXEL_FORMAT = PIXEL_FORMAT;

using MOVIE_FRAME_CALLBACK = int32_t (*)(MOVIE_CONTROL* movie);

// The caller-owned control record. A fresh record (all zero) is the start of
// every movie; the fields the caller sets come before movie_create.
struct MOVIE_CONTROL {
  uint32_t m_Flags = 0;
  MOVIE_STREAM* m_pStream = nullptr;  // set by movie_create, cleared by movie_close
  ves::dd::Device* m_pDirectDraw = nullptr;
  ves::dd::Device* m_pDirectDraw2 = nullptr;  // kept for the caller
  ves::dd::Surface* m_pPrimary = nullptr;
  ves::dd::Surface* m_pBackBuffer = nullptr;
  ves::dd::Palette* m_pPalette = nullptr;               // 8-bit screens only
  ves::dd::PALETTE_ENTRY* m_pPaletteEntries = nullptr;  // 256 entries for the palette object
  ves::dd::Surface* m_pCurrentPicture = nullptr;        // decode target and blit source
  ves::dd::Surface* m_pPreviousPicture = nullptr;
  MOVIE_PIXEL_FORMAT m_Format;
  // With MOVIE_FLAG_NO_DISPLAY: the decode targets, each large enough for
  // the movie's largest frame (width x height x 2 bytes, x 4 with
  // MOVIE_FLAG_DOUBLE_WIDTH); they swap after every frame.
  uint8_t* m_pCallerPictures[2] = {};
  IDirectSound* m_pDirectSound = nullptr;
  IDirectSoundBuffer* m_pCallerSoundBuffer = nullptr;
  IDirectSoundBuffer* m_pSoundBuffer = nullptr;
  int32_t m_Height = 0, m_Width = 0;  // of the last frame header
  int32_t m_XOffset = 0, m_YOffset = 0;
  int32_t m_OutputWidth = 0, m_OutputHeight = 0;
  std::atomic<int32_t> m_Brightness{0};  // per cent; 100 is neutral
  int32_t m_SoundPresent = 0;  // the file starts with a sound header
  int32_t m_SoundOnly = 0;     // no video chunk met by the pre-fill, or set by the reader
  int32_t m_Elapsed = 0;       // ms of play, set by movie_close
  std::atomic<int32_t> m_FramesCounted{0};  // passes of the play loop: the picture clock
  int32_t m_Lag = 0;           // frames the picture is behind the audio clock
  std::atomic<int32_t> m_State{0};  // MOVIE_STATE
  ves::os::WINDOW m_Window = nullptr;
  HMMIO m_hFile = nullptr;  // supplied by the caller with MOVIE_FLAG_CALLER_FILE
  int32_t m_ThreadPriority = 0;  // -2 lowest .. 2 highest
  ves::os::Thread m_PlayerThread;
  MOVIE_FRAME_CALLBACK m_pFrameCallback = nullptr;
  uint8_t m_Palette[256][3] = {};      // 8-bit r, g, b, scaled by the brightness
  uint32_t m_PackedPixels[256] = {};   // the display pixel of each palette entry
  // Set by movie_play: the record closes itself when the movie ends. Kept
  // here rather than in the stream, which the player frees.
  int32_t m_AutoClose = 0;
  // Held for every change of the state word, and wherever another thread
  // reaches what the player releases: the stream (freed at close) and the
  // sound buffer (released at the end of the play). Never held across a
  // wait.
  std::mutex m_Lock;
};

// movie_create, then movie_start with auto-close set: the record once the
// movie plays, null when it cannot be opened or started, and null too after
// a movie played through on the calling thread (no MOVIE_FLAG_OWN_THREAD).
MOVIE_CONTROL* movie_play(const char* name, ves::os::WINDOW window, MOVIE_CONTROL* movie);
// Opens the file (a name relative to the current directory), allocates the
// stream state, reads ahead and sets up sound and video: the record, or null.
MOVIE_CONTROL* movie_create(const char* name, ves::os::WINDOW window, MOVIE_CONTROL* movie);
// Without MOVIE_FLAG_OWN_THREAD plays the whole movie and returns 1. With it
// starts the player thread and returns 0 once it plays (-1: no thread).
int32_t movie_start(MOVIE_CONTROL* movie);
// Closes the stream and releases the sound and video objects; state 6.
int32_t movie_close(MOVIE_CONTROL* movie);
// Asks the player to stop and returns once it has (and its thread has
// ended): at once when the movie has already finished or closed.
int32_t movie_stop(MOVIE_CONTROL* movie);
// Pauses a playing movie (1) or resumes a paused one (0); any other state is
// left alone (0).
int32_t movie_pause_toggle(MOVIE_CONTROL* movie);
int32_t movie_set_brightness(MOVIE_CONTROL* movie, int32_t percent);
// 1 while playing or paused.
int32_t movie_is_playing(MOVIE_CONTROL* movie);
int32_t movie_set_volume(MOVIE_CONTROL* movie, int32_t value);
int32_t movie_set_frequency(MOVIE_CONTROL* movie, int32_t value);
// Waits until the movie no longer plays.
int32_t movie_wait_end(MOVIE_CONTROL* movie);
// Waits until the player thread has ended (nothing when there is none). Not
// for the player thread itself.
void movie_join_player(MOVIE_CONTROL* movie);

// The state word.
int32_t movie_state(const MOVIE_CONTROL* movie);

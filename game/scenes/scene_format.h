// The members of SETS.IFF, one a location, and the checks their reader makes;
// shared by the scene loader and the tools that write and list members.
//
// Member (IFF; every number is a 16-bit little-endian word):
//   FORM ROOM
//     FATF        optional: the location's sound bank
//     FORM "%04u" a scene, named by its number (e.g. 0002):
//       FORM AMBI   optional: a CHAN chunk per ambient channel (at most 8):
//                   the start tick, then the channel script up to and
//                   including its -1 (at most 150 words with it)
//       INTR        optional: script run when the scene is entered
//       FILM        optional: the scene is only this script; nothing else
//                   of it is read
//       BASE        768 bytes of 6-bit palette, then an LZ picture of
//                   640 x 480
//       FORM OBJS
//         FORM SHAP
//           GRAF    the LZ-packed shape set of all objects
//           FORM OBJ_ per object:
//             CORD  x, y, depth [, hot width, hot height]
//             CBOX  optional: hit box x, y, width, height
//             TEXT  optional: label index into the label texts
//             _ID_  optional: presence flag, clickable flag (-1 none)
//             CODE  optional: click script
//             SPED  optional: frames to wait between animation steps
//             TYPE  type word [, pause when the type has OBJECT_PAUSE]
//             FRAM  frame words as the type needs them, or
//             TABL  frame numbers ending in -1 (type 1)
//             NOIS  0 to 3: sample, trigger frame, volume, pan, loop count,
//                   direction condition
//
// Channel script commands (the delay word is there only when the loop count
// is not 0):
//   n >= 0  pan, loops, pitch, delay                play sample n at volume 80
//   -2      n, pan, loops, pitch, delay             the same
//   -3      n, pan, loops, pitch, volume, delay     at the given volume
//   -4      as -3, then pan target, step, interval  with a pan fade
//   -5      as -3, then volume target, step, interval  with a volume fade
//   -6      as -3, then both fades (pan first)
//   -1      end: the next step starts again at the first command
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/data/iff_file.h"

constexpr IFF_ID ID_ROOM = ves::make_id("ROOM");
constexpr IFF_ID ID_FATF = ves::make_id("FATF");
constexpr IFF_ID ID_AMBI = ves::make_id("AMBI");
constexpr IFF_ID ID_CHAN = ves::make_id("CHAN");
constexpr IFF_ID ID_INTR = ves::make_id("INTR");
constexpr IFF_ID ID_FILM = ves::make_id("FILM");
constexpr IFF_ID ID_BASE = ves::make_id("BASE");
constexpr IFF_ID ID_OBJS = ves::make_id("OBJS");
constexpr IFF_ID ID_SHAP = ves::make_id("SHAP");
constexpr IFF_ID ID_GRAF = ves::make_id("GRAF");
constexpr IFF_ID ID_OBJ_ = ves::make_id("OBJ_");
constexpr IFF_ID ID_CORD = ves::make_id("CORD");
constexpr IFF_ID ID_CBOX = ves::make_id("CBOX");
constexpr IFF_ID ID_TEXT = ves::make_id("TEXT");
constexpr IFF_ID ID__ID_ = ves::make_id("_ID_");
constexpr IFF_ID ID_CODE = ves::make_id("CODE");
constexpr IFF_ID ID_SPED = ves::make_id("SPED");
constexpr IFF_ID ID_TYPE = ves::make_id("TYPE");
constexpr IFF_ID ID_FRAM = ves::make_id("FRAM");
constexpr IFF_ID ID_TABL = ves::make_id("TABL");
constexpr IFF_ID ID_NOIS = ves::make_id("NOIS");

constexpr int32_t SCENE_PALETTE_BYTES = 768;
constexpr int32_t SCENE_PICTURE_WIDTH = 640;
constexpr int32_t SCENE_PICTURE_HEIGHT = 480;

// Ambient channels, one a voice; object sounds take the voices after them.
constexpr int32_t AMBIENT_CHANNEL_COUNT = 8;
constexpr int32_t CHANNEL_SCRIPT_WORDS = 150;  // with the closing -1
constexpr int32_t OBJECT_SOUND_COUNT = 3;
// The free voice number reaching this ends the load.
constexpr int32_t SCENE_VOICE_LIMIT = 9;
constexpr int32_t SCENE_FLAG_COUNT = 544;  // gameflow flags an _ID_ may name

// The type word.
constexpr uint16_t OBJECT_TYPE_MASK = 0x1FFF;
constexpr uint16_t OBJECT_RANDOM = 0x2000;   // present by a coin toss; silent
constexpr uint16_t OBJECT_PAUSE = 0x4000;    // pause at the end of each cycle
constexpr uint16_t OBJECT_RESTORE = 0x8000;  // background restored under it each frame

enum SCENE_OBJECT_TYPE : int16_t {
  OBJECT_HOVER_PING_PONG = 0,  // FRAM first, last, hover first, hover last; clickable
  OBJECT_TABLE = 1,            // TABL
  OBJECT_STILL = 2,            // shape 0, not animated
  OBJECT_LOOP = 3,             // FRAM first, last
  OBJECT_HOVER_RUN = 4,        // FRAM first, last: forward while hovered; clickable
  OBJECT_HOT_SPOT = 5,         // invisible box of the CORD hot size; clickable
  OBJECT_PING_PONG = 6,        // FRAM first, last
  OBJECT_IDLE_HOVER = 7,       // FRAM first, idle end, hover end; clickable
};
constexpr int32_t SCENE_OBJECT_TYPE_COUNT = 8;

// FRAM words a type reads (0: none, or TABL for OBJECT_TABLE).
int32_t frame_words_of_type(int32_t type);
// Empty when the type's FRAM words (frame_words_of_type of them) keep its
// steps inside the frames they name: no first above its last, no idle or
// hover end below the first; else what is wrong with them.
const char* frame_order_problem(int32_t type, const int16_t* frames);
// Whether objects of the type are clickable (before any clickable flag).
bool type_is_clickable(int32_t type);

// Direction conditions of object sounds.
constexpr int16_t SOUND_FORWARD = 0;
constexpr int16_t SOUND_BACKWARD = 1;
constexpr int16_t SOUND_BOTH = 2;

enum CHANNEL_COMMAND_WORD : int16_t {
  CHANNEL_END = -1,
  CHANNEL_PLAY = -2,
  CHANNEL_PLAY_VOLUME = -3,
  CHANNEL_PAN_FADE = -4,
  CHANNEL_VOLUME_FADE = -5,
  CHANNEL_BOTH_FADES = -6,
};
constexpr int16_t CHANNEL_DEFAULT_VOLUME = 80;

struct CHANNEL_FADE {
  int16_t m_Target = 0;
  int16_t m_Step = 0;
  int16_t m_Interval = 0;
};

// One command of a channel script as it stands in the words.
struct CHANNEL_COMMAND {
  int16_t m_Command = 0;  // the command word: a sample number, or -2 to -6
  int16_t m_Sample = 0;
  int16_t m_Pan = 0;
  int16_t m_Loops = 0;
  int16_t m_Pitch = 0;
  int16_t m_Volume = CHANNEL_DEFAULT_VOLUME;
  int16_t m_Delay = 0;  // 0 when the loop count is 0 (no delay word)
  bool m_PanFade = false;
  bool m_VolumeFade = false;
  CHANNEL_FADE m_Pan2;     // the pan fade (-4, -6)
  CHANNEL_FADE m_Volume2;  // the volume fade (-5, -6)
  int32_t m_Words = 0;     // words the command takes, its own word included
};

// Decodes the command at words[at] of a script of count words. Returns the
// words it takes, or 0 when it is no command (-1, below -6) or runs past the
// end of the words.
int32_t decode_channel_command(const int16_t* words, int32_t count, int32_t at, CHANNEL_COMMAND* out);

// The text that ends a load refused for a problem of a scene of a member:
// the scene alone (part null), or its object or channel number index.
// Writes at most n bytes with the NUL.
void format_scene_problem(char* out, size_t n, const char* member, int32_t scene, const char* part, int32_t index,
                          const char* problem);

// Empty when a CHAN's script (the words after its start tick, count of them)
// ends in -1 within CHANNEL_SCRIPT_WORDS and its commands end exactly there;
// else what is wrong with it.
const char* channel_script_problem(const int16_t* words, int32_t count);
// The words of the script up to and including its -1 (count when it has
// none).
int32_t channel_script_length(const int16_t* words, int32_t count);

// Empty when a TABL (its bytes, little-endian words) holds at least one
// frame before its -1 and every entry before it is a frame of a set of
// frames shapes; else what is wrong with it.
const char* frame_table_problem(const uint8_t* bytes, int32_t size, int32_t frames);

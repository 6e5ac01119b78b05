// Reading the chunks of a scene's channels and objects as they are stored,
// with the checks that need nothing but the chunks; shared by the scene
// loader and the tools that list members. Problems are returned as text
// (empty: none) for the caller to end with, naming the member, the scene and
// the object.
#pragma once

#include <cstdint>

#include "engine/data/iff_file.h"
#include "game/scenes/scene_format.h"

// Reads the current chunk's 16-bit words into out, at most capacity of them;
// returns how many words the chunk holds (its size / 2).
int32_t read_chunk_words(IFF_FILE* file, int16_t* out, int32_t capacity);

// One CHAN chunk: the start tick and the script up to and including its -1.
struct CHANNEL_CHUNK {
  int16_t m_Start = 0;
  int16_t m_Script[CHANNEL_SCRIPT_WORDS] = {};
  int32_t m_Length = 0;  // words of the script, its -1 included
};
// Reads the CHAN chunk the file stands at.
const char* read_channel_chunk(IFF_FILE* file, CHANNEL_CHUNK* out);

// Where a chunk of variable size lies.
struct CHUNK_SPOT {
  bool m_Found = false;
  int64_t m_At = 0;  // position of its data
  int32_t m_Size = 0;
};

// One object sound (NOIS), in chunk order.
struct NOISE_WORDS {
  int16_t m_Sample = -1;
  int16_t m_Frame = 0;
  int16_t m_Volume = 0;
  int16_t m_Pan = 0;
  int16_t m_Loops = 0;
  int16_t m_When = 0;  // direction condition
};

// One FORM OBJ_ as stored.
struct OBJECT_CHUNKS {
  int16_t m_X = 0, m_Y = 0, m_Depth = 0;
  bool m_HasHot = false;  // CORD of five words
  int16_t m_HotWidth = -1, m_HotHeight = -1;
  bool m_HasBox = false;
  int16_t m_Box[4] = {};  // x, y, width, height
  bool m_HasLabel = false;
  int16_t m_Label = 0;
  bool m_HasFlags = false;
  int16_t m_PresenceFlag = -1, m_ClickableFlag = -1;
  bool m_HasSpeed = false;
  int16_t m_Speed = 0;
  uint16_t m_TypeWord = 0;
  bool m_HasPause = false;  // TYPE of two words with OBJECT_PAUSE
  int16_t m_Pause = 0;
  int16_t m_Frames[4] = {};  // FRAM words, as many as the type reads
  int32_t m_FrameWords = 0;
  NOISE_WORDS m_Sounds[OBJECT_SOUND_COUNT];
  int32_t m_SoundCount = 0;
  CHUNK_SPOT m_Code;
  CHUNK_SPOT m_Table;  // type 1
  int32_t type() const { return m_TypeWord & OBJECT_TYPE_MASK; }
};
// Reads the chunks of the FORM OBJ_ the file has entered: the fixed ones
// whole, CODE and TABL located. The position is then inside the form.
const char* read_object_chunks(IFF_FILE* file, OBJECT_CHUNKS* out);
// Checks the object's FRAM words against a set of frames shapes and their
// order (frame_order_problem), and its flags and label: label_count -1
// leaves the label unchecked.
const char* object_problem(const OBJECT_CHUNKS& object, int32_t frames, int32_t label_count);

// The number of entries of a shape set.
int32_t shape_set_count(const struct SHAPE_FILE* set);

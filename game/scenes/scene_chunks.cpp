/*
 * Turns the stored chunks of channels and objects into plain structs and reports the first problem
 * found as text. The readers fill the caller's struct only after their checks have passed.
 * object_problem comes afterwards, since it needs the shape and label counts that the chunks do
 * not hold.
 */
#include "game/scenes/scene_chunks.h"

#include <algorithm>

#include "engine/gfx/shapes/shapes.h"

namespace {

// Finds a chunk of the current form from its start; its words (at most
// capacity) read into out. -1 when there is none, else its word count.
int32_t find_words(IFF_FILE* file, IFF_ID id, int16_t* out, int32_t capacity) {
  // Each search starts at the beginning of the form, so the order of its chunks does not matter.
  if (!file->iff_find_chunk(id, iff_chunk_from_start())) return -1;
  return read_chunk_words(file, out, capacity);
}

CHUNK_SPOT find_spot(IFF_FILE* file, IFF_ID id) {
  CHUNK_SPOT spot;
  if (!file->iff_find_chunk(id, iff_chunk_from_start())) return spot;
  spot.m_Found = true;
  spot.m_At = file->m_Logical;
  spot.m_Size = file->m_ChunkSize;
  return spot;
}

// -1 stands for no flag.
bool flag_in_range(int16_t flag) { return flag >= -1 && flag < SCENE_FLAG_COUNT; }

}  // namespace

int32_t read_chunk_words(IFF_FILE* file, int16_t* out, int32_t capacity) {
  // The result is the chunk's own count, not the number of words stored: a 14-byte chunk read with
  // capacity 5 fills five and returns 7. An odd last byte is dropped.
  const int32_t words = std::max(file->m_ChunkSize, 0) / 2;
  for (int32_t i = 0; i < std::min(words, capacity); ++i) out[i] = int16_t(file->iff_read_word());
  return words;
}

const char* read_channel_chunk(IFF_FILE* file, CHANNEL_CHUNK* out) {
  // The start tick, the script's words and one more, to tell a script that
  // is too long.
  int16_t words[1 + CHANNEL_SCRIPT_WORDS + 1];
  // The returned count can exceed the array, so it is capped before it is used as a length.
  const int32_t n = std::min<int32_t>(read_chunk_words(file, words, int32_t(std::size(words))), std::size(words));
  if (n < 1) return "CHAN without its start tick";
  // A script with no -1 in the 151 words read has length 151 and is reported as too long.
  const char* problem = channel_script_problem(words + 1, n - 1);
  if (*problem) return problem;
  out->m_Start = words[0];
  out->m_Length = channel_script_length(words + 1, n - 1);
  std::copy(words + 1, words + 1 + out->m_Length, out->m_Script);
  return "";
}

const char* read_object_chunks(IFF_FILE* file, OBJECT_CHUNKS* out) {
  OBJECT_CHUNKS o;
  int16_t w[5];
  const int32_t cord = find_words(file, ID_CORD, w, 5);
  if (cord < 0) return "ID_CORD not found";
  if (cord < 3) return "CORD shorter than x, y and depth";
  o.m_X = w[0];
  o.m_Y = w[1];
  o.m_Depth = w[2];
  if (cord >= 5) {
    o.m_HasHot = true;
    o.m_HotWidth = w[3];
    o.m_HotHeight = w[4];
  }
  const int32_t box = find_words(file, ID_CBOX, o.m_Box, 4);
  // CBOX may be absent, which gives -1; only one that is present but short is an error. TEXT, _ID_
  // and SPED are treated the same way.
  if (box >= 0 && box < 4) return "CBOX shorter than its four words";
  o.m_HasBox = box >= 0;
  const int32_t label = find_words(file, ID_TEXT, &o.m_Label, 1);
  if (label == 0) return "TEXT without its label";
  o.m_HasLabel = label > 0;
  const int32_t flags = find_words(file, ID__ID_, w, 2);
  if (flags >= 0 && flags < 2) return "_ID_ shorter than its two flags";
  if (flags >= 0) {
    o.m_HasFlags = true;
    o.m_PresenceFlag = w[0];
    o.m_ClickableFlag = w[1];
  }
  const int32_t speed = find_words(file, ID_SPED, &o.m_Speed, 1);
  if (speed == 0) return "SPED without its word";
  o.m_HasSpeed = speed > 0;
  const int32_t type = find_words(file, ID_TYPE, w, 2);
  if (type < 0) return "ID_TYPE not found";
  if (type < 1) return "TYPE without its word";
  o.m_TypeWord = uint16_t(w[0]);
  // A pause bit without a second word is accepted and leaves m_HasPause false.
  if ((o.m_TypeWord & OBJECT_PAUSE) && type >= 2) {
    o.m_HasPause = true;
    o.m_Pause = w[1];
  }
  // The type decides how many FRAM words are needed, so TYPE has to be read first. Types that need
  // none do not look for FRAM at all.
  o.m_FrameWords = frame_words_of_type(o.type());
  if (o.m_FrameWords > 0) {
    const int32_t frames = find_words(file, ID_FRAM, o.m_Frames, o.m_FrameWords);
    if (frames < 0) return "ID_FRAM not found";
    if (frames < o.m_FrameWords) return "FRAM shorter than its type needs";
  }
  if (o.type() == OBJECT_TABLE) {
    // Only located, as its size varies; frame_table_problem checks the bytes themselves.
    o.m_Table = find_spot(file, ID_TABL);
    if (!o.m_Table.m_Found) return "ID_TABL not found";
  }
  o.m_Code = find_spot(file, ID_CODE);
  for (int cont = 0; file->iff_find_chunk(ID_NOIS, cont); cont = 1) {
    // Tested before the store, so a fourth chunk cannot write past m_Sounds.
    if (o.m_SoundCount == OBJECT_SOUND_COUNT) return "more than 3 NOIS chunks";
    int16_t s[6];
    if (read_chunk_words(file, s, 6) < 6) return "NOIS shorter than its six words";
    o.m_Sounds[o.m_SoundCount++] = NOISE_WORDS{s[0], s[1], s[2], s[3], s[4], s[5]};
  }
  *out = o;
  return "";
}

const char* object_problem(const OBJECT_CHUNKS& o, int32_t frames, int32_t label_count) {
  for (int32_t i = 0; i < o.m_FrameWords; ++i)
    if (o.m_Frames[i] < 0 || o.m_Frames[i] >= frames) return "FRAM frame outside the GRAF set";
  if (const char* order = frame_order_problem(o.type(), o.m_Frames); *order) return order;
  if (!flag_in_range(o.m_PresenceFlag) || !flag_in_range(o.m_ClickableFlag)) return "_ID_ flag outside -1..543";
  if (o.m_HasLabel && label_count >= 0 && (o.m_Label < 0 || o.m_Label >= label_count))
    return "label past the label texts";
  return "";
}

int32_t shape_set_count(const SHAPE_FILE* set) {
  // The count is the 32-bit word that ends the header. A null set counts 0, which puts every FRAM
  // frame outside it.
  return set ? int32_t(ves::read_le32(shape_bytes(set) + SHAPE_SET_HEADER_SIZE - 4)) : 0;
}

// Saved games: ten slot files "GAME%02d.IFF" (slots 00-09) in the install
// directory, each the whole game state written record by record as the
// chunks of one FORM SAVE.
//
// Slot file layout (offsets from the file start; sizes big-endian):
//    0 "FORM"   4 u32 file length - 8   8 "SAVE"
//   12 "NAME"  16 u32 name length + 1  20 the name and its NUL
//   then a 0 byte when the position is odd, then the 23 chunks of
//   save_chunk_table in order: id, u32 size, the record's bytes (each record
//   little-endian, by its field list), a 0 byte when the position is odd.
//
// On load every chunk is looked up by id anywhere in the form (other ids are
// ignored); a short chunk fills only its own length, a missing one leaves its
// record as it was. The whole file is read and checked before any record
// changes: a file that is not FORM SAVE, whose chunks run past its end,
// whose records hold values outside their ranges, or whose scene (gamevars 16
// and 17) SETS.IFF of the CD path does not hold is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/iff_file.h"
#include "engine/sound/game_clock.h"

constexpr int32_t SAVE_SLOT_COUNT = 10;
constexpr int32_t SAVE_NAME_SIZE = 30;  // 29 characters and the NUL
constexpr int32_t SAVE_CHUNK_COUNT = 23;
// The bytes of the 23 records together.
constexpr size_t SAVE_RECORDS_SIZE = 84764;

// One row of the save table: the chunk id, the record's size, and the
// record's bytes taken from the game state or put into it.
struct SAVE_CHUNK {
  IFF_ID m_Id;
  int32_t m_Size;
  void (*m_Write)(uint8_t* out);
  void (*m_Read)(const uint8_t* in);
};

extern const SAVE_CHUNK save_chunk_table[SAVE_CHUNK_COUNT];

// The CLOK record: the play clock as the last save took it (hundredths
// 0-6000, minutes).
extern PLAY_TIME saved_clock;

constexpr size_t CLOCK_RECORD_SIZE = 8;
inline constexpr auto clock_record_fields = [](auto& io, auto& c) {
  io.s32("hundredths", c.m_Hundredths);
  io.s32("minutes", c.m_Minutes);
};

// The ten slots' names (at most 29 characters and the NUL each). A slot
// file that is not a save or holds no NAME chunk gives an empty name; a
// missing slot file ends the program in the file object's exit.
void read_save_names(char names[SAVE_SLOT_COUNT][SAVE_NAME_SIZE]);
// Loads slot 0-9 into the game state: 1, or 0 when the file is refused (the
// reason, naming the file, the chunk and the field, is in save_error() and on
// the standard error; nothing changed). A missing slot file ends the program
// in the file object's exit.
int32_t load_game(int32_t slot);
// Writes the game state to slot 0-9 under the name, through a temporary file
// renamed over the slot: 1, or 0 when the file could not be written (the old
// one is untouched; the reason is in save_error()).
int32_t save_game(int32_t slot, const char* name);
// The reason the last load or save failed.
const char* save_error();

// The slot file's name: "GAME%02d.IFF".
std::string save_file_name(int32_t slot);

// Writing a slot file in memory, as save_game does: one chunk (id, size and
// data, with a pad byte after odd data), one 32-bit value (big-endian when
// swap is set, else little-endian) and one byte, each appended.
void save_write_chunk(std::vector<uint8_t>& file, IFF_ID id, const void* data, uint32_t size);
void save_write_u32(std::vector<uint8_t>& file, uint32_t value, int32_t swap);
void save_write_u8(std::vector<uint8_t>& file, uint8_t value);
// The slot file of the game state under the name (the CLOK record taken from
// the play clock first).
std::vector<uint8_t> build_save_file(const char* name);

// A chunk of a slot file's FORM SAVE: its id, the offset of its header and
// its data's size.
struct SAVE_FILE_CHUNK {
  IFF_ID m_Id;
  int64_t m_Offset;
  uint32_t m_Size;
};
// The chunks directly inside the file's FORM SAVE, in file order. False when
// the file is not a FORM SAVE or a chunk runs past the form's or the file's
// end; *reason then says so, naming the file as given and the chunk, and
// *chunks holds those before the damage.
bool list_save_chunks(const uint8_t* data, size_t size, const char* file, std::vector<SAVE_FILE_CHUNK>* chunks,
                      std::string* reason);
// Where row n's record lies in the records' image (the 23 records back to
// back, in table order).
size_t save_record_offset(int32_t row);
// The records' image of a slot file over a base image: each row's first
// chunk copied over its record, at most the record's size.
void overlay_save_chunks(const uint8_t* data, const std::vector<SAVE_FILE_CHUNK>& chunks, uint8_t* image);
// Checks the records' image against the ranges the game relies on. False
// with *reason naming the file, the chunk and the field when one is outside.
bool check_save_records(const uint8_t* image, const char* file, std::string* reason);

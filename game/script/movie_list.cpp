/*
 * Decodes and checks rows of the movie list. op_play_movie gets the row count from
 * find_movie_list, decodes one row with read_movie_list_entry, then puts its name and disc through
 * the two problem functions, where an empty string means accepted.
 */
#include "game/script/movie_list.h"

#include <algorithm>

#include "engine/core/disc_prompt.h"
#include "engine/data/byte_order.h"
#include "engine/data/iff_file.h"
#include "game/state/record_fields.h"

namespace {

constexpr IFF_ID ID_FILM = ves::make_id("FILM");
constexpr IFF_ID ID_LIST = ves::make_id("LIST");

}  // namespace

void read_movie_list_entry(const uint8_t* in, MOVIE_LIST_ENTRY& entry) {
  ves::read_record(in, entry, movie_list_entry_fields);
  entry.m_Name[MOVIE_NAME_SIZE - 1] = 0;
}

void write_movie_list_entry(const MOVIE_LIST_ENTRY& entry, uint8_t* out) {
  ves::write_record(entry, movie_list_entry_fields, out);
}

// The fields must add up to the row stride, 2 + 13 = 15 bytes, since op_play_movie multiplies the
// movie number by it to reach a row.
static_assert(ves::record_size<MOVIE_LIST_ENTRY>(movie_list_entry_fields) == MOVIE_LIST_ENTRY_SIZE);

// The division drops a partial last row: 50 bytes count as 3 rows. On failure *count is left as it
// was.
MOVIE_LIST_STATUS find_movie_list(IFF_FILE* file, int32_t* count) {
  if (!file->iff_find_form(ID_FILM, iff_form_from_start())) return MOVIE_LIST_NO_FILM;
  if (!file->iff_find_chunk(ID_LIST, iff_chunk_from_start())) return MOVIE_LIST_NO_LIST;
  // Rows past the end of the file are not rows.
  const int64_t bytes = std::min<int64_t>(file->m_ChunkSize, file->iff_bytes_left());
  *count = int32_t(std::max<int64_t>(bytes, 0) / int64_t(MOVIE_LIST_ENTRY_SIZE));
  return MOVIE_LIST_OK;
}

std::string movie_disc_problem(uint16_t disc) {
  if (disc >= 1 && disc <= GAME_DISC_COUNT) return {};
  return "disc " + std::to_string(disc) + " is not one of the discs 1-" + std::to_string(GAME_DISC_COUNT);
}

std::string movie_name_problem(const char* name) {
  if (!*name) return "an empty name";
  bool dots_only = true;
  for (const char* c = name; *c; ++c) {
    const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                       *c == '_' || *c == '-' || *c == '.';
    if (!plain) return "a character that is not a letter, a digit, '_', '-' or '.'";
    dots_only = dots_only && *c == '.';
  }
  // "." and ".." name directories, not files; one other character, as in "a.b", clears the flag.
  if (dots_only) return "a name of dots only";
  return {};
}

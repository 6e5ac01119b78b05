// MOVIES.IFF, the list of the movies scripts play, on each disc:
//   FORM FILM
//     chunk LIST: MOVIE_LIST_ENTRY rows of 15 bytes, indexed by movie number
//       0  u16   disc (1-3) that holds the movie
//       2  13    the file name in the disc's movies directory, NUL-terminated
//                (the game ends it at the 13th byte)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class IFF_FILE;

constexpr size_t MOVIE_LIST_ENTRY_SIZE = 15;
constexpr size_t MOVIE_NAME_SIZE = 13;

struct MOVIE_LIST_ENTRY {
  uint16_t m_Disc = 0;
  char m_Name[MOVIE_NAME_SIZE] = {};  // always NUL-terminated once read
};

// The row's fields in file order.
inline constexpr auto movie_list_entry_fields = [](auto& io, auto& e) {
  io.u16("disc", e.m_Disc);
  io.text("name", e.m_Name);
};

// Reading ends the name at its 13th byte.
void read_movie_list_entry(const uint8_t* in, MOVIE_LIST_ENTRY& entry);
void write_movie_list_entry(const MOVIE_LIST_ENTRY& entry, uint8_t* out);

enum MOVIE_LIST_STATUS : int32_t { MOVIE_LIST_OK = 0, MOVIE_LIST_NO_FILM, MOVIE_LIST_NO_LIST };

// Enters form FILM of the open file and stands at the data of chunk LIST;
// the number of whole rows it holds in *count.
MOVIE_LIST_STATUS find_movie_list(IFF_FILE* file, int32_t* count);

// Empty when the disc is one of the game's discs (1-3), else what is wrong
// with it: the disc prompt has no picture for another and never ends.
std::string movie_disc_problem(uint16_t disc);

// Empty when the name is a plain file name (letters, digits, '_', '-' and
// '.', not only dots), else what is wrong with it.
std::string movie_name_problem(const char* name);

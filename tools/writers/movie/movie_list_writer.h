// Writes MOVIES.IFF (game/script/movie_list.h): form FILM with its LIST of
// 15-byte rows, one a movie number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

struct MOVIE_ROW {
  uint16_t m_Disc = 1;
  std::string m_Name;  // cut to 13 bytes; 13 leave it without its NUL
};

// The file; empty, with the problem in *error, when a row's disc is not one
// of the game's discs (names are written as given, for the game to refuse).
Bytes movie_list_file(const std::vector<MOVIE_ROW>& rows, std::string* error = nullptr);

}  // namespace ves::tools

/*
 * Checks the disc of each row, lays the rows out as fixed-size entries in one buffer, and wraps
 * that buffer in an IFF form.
 */
#include "tools/writers/movie/movie_list_writer.h"

#include <algorithm>
#include <cstring>

#include "game/script/movie_list.h"
#include "tools/writers/containers/iff_writer.h"

namespace ves::tools {

Bytes movie_list_file(const std::vector<MOVIE_ROW>& rows, std::string* error) {
  Bytes list(rows.size() * MOVIE_LIST_ENTRY_SIZE);
  for (size_t i = 0; i < rows.size(); ++i) {
    // The first bad row ends the work, so the error names the lowest one, counting from 0.
    if (const std::string why = movie_disc_problem(rows[i].m_Disc); !why.empty()) {
      if (error) *error = "movie " + std::to_string(i) + ": " + why;
      return {};
    }
    MOVIE_LIST_ENTRY entry;
    entry.m_Disc = rows[i].m_Disc;
    std::memcpy(entry.m_Name, rows[i].m_Name.data(), std::min(rows[i].m_Name.size(), MOVIE_NAME_SIZE));
    write_movie_list_entry(entry, &list[i * MOVIE_LIST_ENTRY_SIZE]);
  }
  IffWriter w;
  w.begin_form("FILM");
  w.chunk("LIST", list);
  w.end_form();
  return w.finish();
}

}  // namespace ves::tools

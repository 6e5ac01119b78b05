// vdata movielist [--json] NAME: the movies of a MOVIES.IFF, read as the
// game reads them: index, disc and file name, and why the game refuses a
// movie's name or disc.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/data/iff_file.h"
#include "game/script/movie_list.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/listing_args.h"
#include "tools/vdata/vdata_command.h"

namespace {

// Reads the whole list and closes the file before printing anything. A refused movie is listed
// with its reason and leaves the exit code at 0; a file without the list gives 1, bad arguments or
// a bad name 2.
int run(int argc, char** argv) {
  bool json = false;
  const char* name = ves::tools::listing_args(argc, argv, &json);
  if (!name) return 2;
  IFF_FILE f;
  if (!ves::tools::open_listing_file(f, "movielist", name)) return 2;
  int32_t count = 0;
  // Leaves f at the first row and gives the number of rows, which sizes the vector and so the
  // number of reads below.
  const MOVIE_LIST_STATUS status = find_movie_list(&f, &count);
  if (status != MOVIE_LIST_OK) {
    // The game's own messages.
    std::fprintf(stderr, "vdata movielist: %s: %s\n", name,
                 status == MOVIE_LIST_NO_FILM ? "ID_FILM not found" : "Movie ID_LIST not found");
    return 1;
  }
  std::vector<MOVIE_LIST_ENTRY> movies(static_cast<size_t>(count));
  for (MOVIE_LIST_ENTRY& m : movies) {
    // Rows have a fixed size and lie one after the other, so they must be read in order.
    uint8_t row[MOVIE_LIST_ENTRY_SIZE];
    f.iff_read(row, int32_t(sizeof row));
    read_movie_list_entry(row, m);
  }
  f.iff_close();
  // A file opened inside an archive needs a second close, for the archive, after its own.
  if (f.m_ArchiveMode) f.iff_close_archive();
  if (json) std::printf("{\"name\": %s, \"count\": %d, \"movies\": [", ves::tools::json_string(name).c_str(), count);
  for (size_t i = 0; i < movies.size(); ++i) {
    // The disc is checked only when the name passes, so a movie shows at most one reason.
    std::string refused = movie_name_problem(movies[i].m_Name);
    if (refused.empty()) refused = movie_disc_problem(movies[i].m_Disc);
    if (json) {
      std::printf("%s{\"index\": %zu, \"disc\": %u, \"name\": %s", i ? ", " : "", i, movies[i].m_Disc,
                  ves::tools::json_string(movies[i].m_Name).c_str());
      if (!refused.empty()) std::printf(", \"refused\": %s", ves::tools::json_string(refused).c_str());
      std::printf("}");
    } else {
      std::printf("%zu %u %s", i, movies[i].m_Disc, ves::tools::latin1_text(movies[i].m_Name).c_str());
      if (!refused.empty()) std::printf("  (refused: %s)", refused.c_str());
      std::printf("\n");
    }
  }
  if (json) std::printf("]}\n");
  return 0;
}

}  // namespace

VDATA_COMMAND(movielist, "movielist", "[--json] NAME", run);

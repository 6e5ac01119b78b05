// MOVIES.IFF of every demo disc: the movies scripts play by number. Every
// entry names disc 1, whose movies these are: the demo's drive holds disc 1
// for good, and a movie of another disc would wait for it there for ever.
//   0 tarnel.tgv    the logo              3 credit_s.tgv  the credits
//   1 1_s.tgv       a ship crossing       4 hermes_l.tgv  Hermes from orbit
//   2 2_s.tgv       a ringed planet       5 bar_ask.tgv   the bartender's question
#include "tools/common/file_bytes.h"
#include "tools/demo/demo_data.h"
#include "tools/writers/movie/movie_list_writer.h"

namespace {

void write_movie_list(const ves::demo::Paths& paths) {
  const ves::tools::Bytes list = ves::tools::movie_list_file({{1, "tarnel.tgv"},
                                                              {1, "1_s.tgv"},
                                                              {1, "2_s.tgv"},
                                                              {1, "credit_s.tgv"},
                                                              {1, "hermes_l.tgv"},
                                                              {1, "bar_ask.tgv"}});
  for (const std::string& disc : paths.disc) ves::tools::write_file(disc + "/MOVIES.IFF", list);
}

}  // namespace

DEMO_STEP(movie_list, "movie list", write_movie_list);

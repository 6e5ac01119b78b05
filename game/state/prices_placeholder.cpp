// Placeholder of the market update until the universe update is built: the
// prices and quantities come from the location's NEW1 row; the current news
// item's change of them at its place is not made yet, and the call is
// logged.
#include "engine/core/fatal_error.h"
#include "engine/core/placeholder_log.h"
#include "game/state/market_prices.h"
#include "game/state/univ_records.h"
#include "game/state/universe.h"

void update_prices(IFF_FILE* reader, int32_t location) {
  if (!reader->iff_find_form(ID_NEWS, iff_form_from_start())) fatal_error("Univ IFF - form ID_NEWS");
  if (!reader->iff_find_chunk(ID_NEW1, iff_chunk_from_start())) fatal_error("Univ IFF - chunk ID_NEW1");
  NEW1_ROW row;
  read_new1_row(reader, location, &row);
  roll_market_prices(row, market_rows);
  // Out of NEWS again, so that the next search for it starts inside BOOT.
  reader->iff_leave_form();
  ves::placeholder_call("update_prices location %d", location);
}

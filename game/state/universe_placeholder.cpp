// Placeholder of the universe update until it is built: the arrival counts a
// landing and rolls the local market's prices from univ.iff; the mission
// slots, the news, the goods on sale and the bulletin board are left as they
// are, and the call is logged.
#include "engine/core/directories.h"
#include "engine/core/fatal_error.h"
#include "engine/core/placeholder_log.h"
#include "engine/core/settings.h"
#include "game/state/game_state.h"
#include "game/state/univ_records.h"
#include "game/state/universe.h"

namespace {

// Locations 25 and above are the equipment and repair stops: no market.
constexpr int32_t FIRST_STOP_LOCATION = 25;

}  // namespace

void update_universe(IFF_FILE* reader) {
  change_dir(game_settings.install_path.c_str());
  ++LAND;
  reader->iff_open_read(UNIV_FILE);
  if (!reader->iff_find_form(ID_BOOT, iff_form_from_start())) fatal_error("Univ IFF - form ID_BOOT");
  const int32_t location = player_state.m_Location;
  if (location < FIRST_STOP_LOCATION && location != departure_location) update_prices(reader, location);
  reader->iff_leave_form();
  reader->iff_close();
  ves::placeholder_call("update_universe");
}

// The news item of an arrival: the current item stays for its arrivals;
// then an hourly story item waiting, else a generic item not yet read
// (sometimes replaced by a story item of the pool).
#include "engine/core/fatal_error.h"
#include "engine/core/random.h"
#include "game/universe/univ_records.h"
#include "game/universe/universe.h"

namespace {

constexpr int32_t GENERIC_ITEM_COUNT = 75;  // items 10-84
constexpr int32_t STORY_POOL_MAX = 150;
constexpr int32_t REPORTER_COUNT = 30;
constexpr int32_t NEWS_PLANET_COUNT = 8;  // generic items happen at a planet
constexpr int32_t STORY_CHANCE = 3;       // one in three

// Makes the item current: its place and duration, and a reporter.
void take_item(IFF_FILE* reader, int32_t item) {
  NEWS_ITEM record;
  read_news_item(reader, item, &record);
  CURR = item;
  NPLA = record.m_Place;
  NDUR = record.m_Duration;
  NREP = rand15() % REPORTER_COUNT;
}

bool all_generic_items_read() {
  for (int32_t i = 0; i < GENERIC_ITEM_COUNT; ++i)
    if (!news_state.m_Used[FIRST_GENERIC_NEWS_ITEM + i]) return false;
  return true;
}

}  // namespace

void update_news(IFF_FILE* reader) {
  if (NUMS > STORY_POOL_MAX) NUMS = STORY_POOL_MAX;
  if (--NDUR != 0) return;
  if (!reader->iff_find_form(ID_NEWS, iff_form_from_start())) fatal_error("Univ IFF - form ID_NEWS");
  if (!reader->iff_find_chunk(ID_NEW2, iff_chunk_from_start())) fatal_error("Univ IFF - chunk ID_NEW2");
  if (latest_hourly_kind != -1) {
    take_item(reader, latest_hourly_kind);
    latest_hourly_kind = -1;
  } else {
    // Every generic item read also clears the flags: GNEW may have passed 0
    // (the news booth lowers it at each viewing), and the pick below would
    // otherwise never end.
    if (GNEW == 0 || all_generic_items_read()) {
      for (int32_t i = 0; i < GENERIC_ITEM_COUNT; ++i) news_state.m_Used[FIRST_GENERIC_NEWS_ITEM + i] = 0;
      GNEW = GENERIC_ITEM_COUNT;
    }
    int32_t r = 0;
    do r = rand15() % GENERIC_ITEM_COUNT;
    while (news_state.m_Used[FIRST_GENERIC_NEWS_ITEM + r]);
    --GNEW;
    take_item(reader, FIRST_GENERIC_NEWS_ITEM + r);
    NPLA = rand15() % NEWS_PLANET_COUNT;
    // An empty or negative pool offers no story item (and no division by it).
    if (rand15() % STORY_CHANCE == 0 && NUMS > 0) {
      int32_t found = -1;
      for (int32_t n = 0; n < NUMS; ++n) {
        const int32_t f = rand15() % NUMS;
        if (!news_state.m_Used[FIRST_STORY_NEWS_ITEM + f]) found = f;
      }
      if (found >= 0) {
        take_item(reader, FIRST_STORY_NEWS_ITEM + found);
        ++GNEW;
      }
    }
  }
  reader->iff_leave_form();
}

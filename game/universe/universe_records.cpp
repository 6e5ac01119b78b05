/*
 * Defines the universe state shared by the arrival update and its starting values, and checks at
 * compile time that each record's field list adds up to its saved size.
 */
#include "game/state/mail_slots.h"
#include "game/state/missions.h"
#include "game/universe/universe.h"

MARKET_ROW market_rows[COMMODITY_COUNT];
PSHI ships_on_sale;
PEQU equipment_on_sale;
NEWS news_state;
BBS_POSTING bbs_postings[BBS_POSTING_COUNT];
int32_t LAND = 0;
int32_t MILE = 0;
int32_t CURR = 57;
int32_t NPLA = 0;
int32_t NREP = 0;
// The first update_news lowers this to 0 and so picks a new item at once.
int32_t NDUR = 1;
// Matches the 75 generic used flags, all clear at start.
int32_t GNEW = 75;
int32_t NUMS = 17;
int32_t latest_hourly_kind = -1;

static_assert(ves::record_size<MARKET_ROW>(market_row_fields) == MARKET_ROW_SIZE);
static_assert(ves::record_size<PSHI>(pshi_fields) == PSHI_SIZE);
static_assert(ves::record_size<PEQU>(pequ_fields) == PEQU_SIZE);
static_assert(ves::record_size<NEWS>(news_fields) == NEWS_SIZE);
static_assert(ves::record_size<BBS_POSTING>(bbs_posting_fields) == BBS_POSTING_SIZE);

void reset_universe_records() {
  for (MISSION_OBJECT& o : mission_objects) o.m_Type = -1;
  for (MAIL_SLOT& m : mail_slots) m.m_Countdown = 0;
}

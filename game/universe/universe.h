// The universe between flights: the saved records the arrival update
// rebuilds (market, goods on sale, news, bulletin board, counters), the
// hourly story kind waiting for the news, and the update itself.
//
// As saved (s32 little-endian each):
//   PCOM  35 MARKET_ROW of 12 bytes: 0 reserved, 4 price per unit,
//         8 quantity on offer; one per commodity
//   PSHI  ships on sale (80 bytes): 0 count, 4 ship types[19]
//   PEQU  equipment on sale (384 bytes): three lists of 128 bytes, each
//         0 count, 4 entries[31]
//   NEWS  news state (1040 bytes): 260 used flags, one per news item
//   BBS_  9 BBS_POSTING of 92 bytes: 0 type (0 none, 1 cargo hold for rent,
//         2 wingman for hire, 3 mission), 4 value, 8 status, 12 five words
//         the board fills when it opens, 32 MISSION_PARAMS
//   LAND, MILE, CURR, NPLA, NREP, NDUR, GNEW, NUMS  one s32 each
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/state/mission_offers.h"
#include "game/state/missions.h"
#include "game/state/record_fields.h"
#include "game/universe/sale_tables.h"

class IFF_FILE;

constexpr int32_t COMMODITY_COUNT = 35;

struct MARKET_ROW {
  int32_t m_Reserved = 0;  // nothing reads or writes it
  int32_t m_Price = 0;
  int32_t m_Quantity = 0;
};

constexpr size_t MARKET_ROW_SIZE = 12;

inline constexpr auto market_row_fields = [](auto& io, auto& r) {
  io.s32("reserved", r.m_Reserved);
  io.s32("price", r.m_Price);
  io.s32("quantity", r.m_Quantity);
};

constexpr int32_t SHIPS_ON_SALE_MAX = 19;

struct PSHI {
  int32_t m_Count = 0;  // 0-19
  int32_t m_Type[SHIPS_ON_SALE_MAX] = {};
};

constexpr size_t PSHI_SIZE = 80;

inline constexpr auto pshi_fields = [](auto& io, auto& p) {
  io.s32("count", p.m_Count);
  io.s32("type", p.m_Type);
};

constexpr int32_t EQUIPMENT_LIST_COUNT = 3;
constexpr int32_t EQUIPMENT_ON_SALE_MAX = 31;

struct EQUIPMENT_LIST {
  int32_t m_Count = 0;  // 0-31
  int32_t m_Entry[EQUIPMENT_ON_SALE_MAX] = {};
};

struct PEQU {
  EQUIPMENT_LIST m_Lists[EQUIPMENT_LIST_COUNT];
};

constexpr size_t PEQU_SIZE = 384;

inline constexpr auto equipment_list_fields = [](auto& io, auto& l) {
  io.s32("count", l.m_Count);
  io.s32("entry", l.m_Entry);
};
inline constexpr auto pequ_fields = [](auto& io, auto& p) { io.record("lists", p.m_Lists, equipment_list_fields); };

constexpr int32_t NEWS_ITEM_COUNT = 260;

struct NEWS {
  int32_t m_Used[NEWS_ITEM_COUNT] = {};  // set by the news screen
};

constexpr size_t NEWS_SIZE = 1040;

inline constexpr auto news_fields = [](auto& io, auto& n) { io.s32("used", n.m_Used); };

constexpr int32_t BBS_POSTING_COUNT = 9;
constexpr int32_t POSTING_NONE = 0;
constexpr int32_t POSTING_HOLD = 1;
constexpr int32_t POSTING_WINGMAN = 2;
constexpr int32_t POSTING_MISSION = 3;

struct BBS_POSTING {
  int32_t m_Type = POSTING_NONE;
  int32_t m_Value = 0;   // hold type 0-5, wingman 0-25 or mission script number
  int32_t m_Status = 0;  // 0 available when posted
  int32_t m_Card[5] = {};  // card positions and a spare, filled when the board opens
  MISSION_PARAMS m_Params;
};

constexpr size_t BBS_POSTING_SIZE = 92;

inline constexpr auto bbs_posting_fields = [](auto& io, auto& b) {
  io.s32("type", b.m_Type);
  io.s32("value", b.m_Value);
  io.s32("status", b.m_Status);
  io.s32("card", b.m_Card);
  io.record("params", b.m_Params, mission_params_fields);
};

extern MARKET_ROW market_rows[COMMODITY_COUNT];
extern PSHI ships_on_sale;
extern PEQU equipment_on_sale;
extern NEWS news_state;
extern BBS_POSTING bbs_postings[BBS_POSTING_COUNT];

// The universe counters, saved under their own names.
extern int32_t LAND;  // landings
extern int32_t MILE;  // 0; changed by the test booth
extern int32_t CURR;  // the current news item
extern int32_t NPLA;  // the place of the current item
extern int32_t NREP;  // 0-29, chosen with each item
extern int32_t NDUR;  // arrivals left for the current item
extern int32_t GNEW;  // generic items left before their used flags clear
extern int32_t NUMS;  // size of the news story pool (17 at a new game, 15 more per hourly event)
// -1, or the kind 0-7 of the last hourly event waiting to become the news
// item. Not saved.
extern int32_t latest_hourly_kind;

// The reader of univ.iff, built before the program's main function.
extern IFF_FILE universe_reader;

// Every mission ship record free and the mail countdowns 0; at each pass start.
void reset_universe_records();
// At take-off: the departure location, the rank and the clan relations of
// the flight.
void record_departure();
// The kill rank of a number of kills: the kill_rank_table rows whose kills
// needed do not exceed them (0-11).
int32_t kill_rank(int32_t kills);
// The worth rank: (cargo, credits, ship and equipment values) x 16 / 200000,
// summed in 64 bits.
int64_t worth_rank();
// The arrival update, read from univ.iff; at each pass start and after landings.
void update_universe(IFF_FILE* reader);
// The next news item, when the current one's arrivals are over (the reader
// stands inside FORM BOOT).
void update_news(IFF_FILE* reader);
// The local market's new prices at the location, from univ.iff's NEW1 row
// and, at the current news item's place, that item's change of them (the
// reader stands inside FORM BOOT).
void update_prices(IFF_FILE* reader, int32_t location);
// The ships on sale at the location: those whose gameflow flag and sale
// table allow them, and the player's own ship type.
void list_ships_on_sale(int32_t location);
// The three equipment lists on sale at the location, by gameflow flag and
// sale table.
void list_equipment_on_sale(int32_t location);
// Nine new bulletin board postings: a hold, a wingman and, with a rank of 2
// or more and a free mission slot among 2-4, a mission; the rest at random.
// A done mission whose offer row's flag is non-zero may be offered again.
void fill_mission_board(const MISSION_OFFER_ROW* offers = mission_offer_table);

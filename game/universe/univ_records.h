// The records of univ.iff, the universe file of the install directory:
//
//   FORM BOOT
//     FORM NEWS
//       NEW1  36 rows, one per location, of 280 bytes: 35 UNIV_PERCENT
//             {s32 price per cent, s32 quantity per cent}, one per
//             commodity in the order of the commodity table
//       NEW2  NEWS_ITEM entries of 288 bytes: 0 s32 place (location),
//             4 s32 duration (arrivals), 8 35 UNIV_PERCENT
//
// Items 0-7 are the hourly story items, 10-84 the generic items, 85 and
// above the story pool. Numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/iff_file.h"
#include "game/state/record_fields.h"
#include "game/universe/universe.h"

constexpr IFF_ID ID_BOOT = ves::make_id("BOOT");
constexpr IFF_ID ID_NEWS = ves::make_id("NEWS");
constexpr IFF_ID ID_NEW1 = ves::make_id("NEW1");
constexpr IFF_ID ID_NEW2 = ves::make_id("NEW2");

constexpr const char* UNIV_FILE = "univ.iff";
constexpr int32_t UNIV_ROW_COUNT = 36;  // one NEW1 row per location
constexpr int32_t HOURLY_NEWS_ITEMS = 8;         // items 0-7
constexpr int32_t FIRST_GENERIC_NEWS_ITEM = 10;  // items 10-84
constexpr int32_t FIRST_STORY_NEWS_ITEM = 85;    // 85 onward: the story pool

struct UNIV_PERCENT {
  int32_t m_Price = 0;     // per cent of the base price
  int32_t m_Quantity = 0;  // per cent of the base quantity
};

inline constexpr auto univ_percent_fields = [](auto& io, auto& p) {
  io.s32("price", p.m_Price);
  io.s32("quantity", p.m_Quantity);
};

struct NEW1_ROW {
  UNIV_PERCENT m_Goods[COMMODITY_COUNT];
};

constexpr size_t NEW1_ROW_SIZE = 280;
constexpr int32_t NEW1_SIZE = UNIV_ROW_COUNT * int32_t(NEW1_ROW_SIZE);

inline constexpr auto new1_row_fields = [](auto& io, auto& r) { io.record("goods", r.m_Goods, univ_percent_fields); };

struct NEWS_ITEM {
  int32_t m_Place = 0;     // location
  int32_t m_Duration = 0;  // arrivals
  UNIV_PERCENT m_Goods[COMMODITY_COUNT];
};

constexpr size_t NEWS_ITEM_SIZE = 288;

inline constexpr auto news_item_fields = [](auto& io, auto& n) {
  io.s32("place", n.m_Place);
  io.s32("duration", n.m_Duration);
  io.record("goods", n.m_Goods, univ_percent_fields);
};

// Why a NEW1 chunk of this size cannot be read (it must hold the 36 rows
// exactly); empty when it can.
std::string new1_size_problem(int32_t size);
// Why a NEW2 chunk of this size cannot be read (whole items only); empty
// when it can.
std::string new2_size_problem(int32_t size);

// Reads NEW1 row `location` of the NEW1 chunk the file stands at. A chunk of
// the wrong size, a location outside the rows or a short read ends in the
// file object's fatal exit naming the file and the chunk.
void read_new1_row(IFF_FILE* file, int32_t location, NEW1_ROW* row);

// Reads news item `item` of the NEW2 chunk the file stands in (found by the
// last chunk search), from wherever the position is. A chunk of broken
// items, an item outside the chunk or a short read ends in the file
// object's fatal exit naming the file and the chunk.
void read_news_item(IFF_FILE* file, int32_t item, NEWS_ITEM* out);

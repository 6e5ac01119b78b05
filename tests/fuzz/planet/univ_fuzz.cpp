// univ.iff and its source on arbitrary bytes. An even first byte: the bytes
// as a univ source; what the writer accepts formats to a source that reads
// back to the same tables. A first byte of 1 modulo 4: the second byte
// (signed) is a location and the rest a univ.iff, whose NEW1 row the game's
// reader takes and rolls into the market, or refuses through the file
// object's exit (caught here) without a heap block left behind. A first
// byte of 3 modulo 4: the news counters, used flags and hourly kind a game
// can hold, an arrival's location, and NEW2 items, run through the news and
// price updates of an arrival, which end or refuse the file, and never hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/random.h"
#include "engine/data/byte_order.h"
#include "engine/data/fatal_exit_hook.h"
#include "game/universe/market_prices.h"
#include "game/universe/univ_records.h"
#include "game/universe/universe.h"
#include "tests/fuzz/fuzz_heaps.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/game/univ_writer.h"

namespace {

ves::tools::ScratchDir* g_dir;
std::set<const void*>* g_before;

void source(const uint8_t* data, size_t size) {
  std::string error;
  const auto u = ves::tools::parse_univ_source(std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!u) return;
  const std::string text = ves::tools::format_univ_source(*u);
  const auto back = ves::tools::parse_univ_source(text, &error);
  if (!back || ves::tools::format_univ_source(*back) != text) __builtin_trap();
  if (!ves::tools::write_univ_file(*u, &error)) __builtin_trap();
}

void file(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const int32_t location = int8_t(data[1]);
  g_dir->write("UNIV.IFF", ves::tools::Bytes(data + 2, data + size));
  IFF_FILE f;
  f.iff_open_read(UNIV_FILE);
  bool refused = false;
  if (f.iff_find_form(ID_BOOT, iff_form_from_start()) && f.iff_find_form(ID_NEWS, iff_form_from_start()) &&
      f.iff_find_chunk(ID_NEW1, iff_chunk_from_start())) {
    try {
      NEW1_ROW row;
      read_new1_row(&f, location, &row);
      if (location < 0 || location >= UNIV_ROW_COUNT) __builtin_trap();
      roll_market_prices(row, market_rows);
    } catch (const ves::FATAL_EXIT&) {
      refused = true;
    }
  }
  f.iff_close();
  ves::fuzz::settle_heaps(*g_before, refused);
}

// The news header: CURR, GNEW, NUMS and the seed (s32 each), NDUR's byte,
// the hourly kind's byte, the location's byte and the 260 used flags as
// bits; the rest is NEW2.
constexpr size_t NEWS_HEADER = 16 + 3 + (NEWS_ITEM_COUNT + 7) / 8;

void news(const uint8_t* data, size_t size) {
  if (size < NEWS_HEADER) return;
  // CURR and NDUR as a loaded game holds them; GNEW and NUMS any value.
  CURR = int32_t(ves::read_le32(data) % NEWS_ITEM_COUNT);
  GNEW = ves::read_le32s(data + 4);
  NUMS = ves::read_le32s(data + 8);
  srand15(ves::read_le32(data + 12));
  NDUR = 1 + data[16] % 3;
  latest_hourly_kind = data[17] % 9 - 1;  // -1 or 0-7
  const int32_t location = data[18] % 25;
  for (int32_t i = 0; i < NEWS_ITEM_COUNT; ++i) news_state.m_Used[i] = (data[19 + i / 8] >> (i % 8)) & 1;
  ves::tools::IffWriter w;
  w.begin_form("BOOT").begin_form("NEWS");
  w.chunk("NEW1", ves::tools::Bytes(size_t(NEW1_SIZE), 0));
  w.chunk("NEW2", ves::tools::Bytes(data + NEWS_HEADER, data + size));
  w.end_form().end_form();
  g_dir->write("UNIV.IFF", w.finish());
  IFF_FILE f;
  f.iff_open_read(UNIV_FILE);
  bool refused = false;
  try {
    if (!f.iff_find_form(ID_BOOT, iff_form_from_start())) __builtin_trap();
    update_news(&f);
    update_prices(&f, location);
  } catch (const ves::FATAL_EXIT&) {
    refused = true;
  }
  f.iff_close();
  ves::fuzz::settle_heaps(*g_before, refused);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_before = new std::set<const void*>(ves::fuzz::start_engine_reads());
  g_dir = new ves::tools::ScratchDir(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0)
    source(data + 1, size - 1);
  else if (data[0] % 4 == 1)
    file(data, size);
  else
    news(data + 1, size - 1);
  return 0;
}

// univ.iff and its source on arbitrary bytes. An even first byte: the bytes
// as a univ source; what the writer accepts formats to a source that reads
// back to the same tables. An odd first byte: the second byte (signed) is a
// location and the rest a univ.iff, whose NEW1 row the game's reader takes
// and rolls into the market, or refuses through the file object's exit
// (caught here) without a heap block left behind.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/data/fatal_exit_hook.h"
#include "game/universe/market_prices.h"
#include "game/universe/univ_records.h"
#include "tests/fuzz/fuzz_heaps.h"
#include "tools/common/scratch_dir.h"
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
  else
    file(data, size);
  return 0;
}

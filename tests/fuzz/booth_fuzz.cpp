// The readers of booth.iff's record chunks and booth texts on arbitrary
// bytes. The first byte chooses the reader: a record list of each kind
// (checked as the game checks it; an accepted list goes through the source
// form and back to the same records), the 24 strings of STD_ TXT1, or a text
// with its escapes expanded (the news counters taken from the input).
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/byte_order.h"
#include "game/booth/booth_text.h"
#include "game/booth/panel_records.h"
#include "game/state/universe.h"
#include "tools/writers/booth_writer.h"

namespace {

using ves::tools::BOOTH_CHUNK_KIND;

constexpr BOOTH_CHUNK_KIND KINDS[] = {BOOTH_CHUNK_KIND::LABELS, BOOTH_CHUNK_KIND::HOTSPOTS, BOOTH_CHUNK_KIND::BUTTONS,
                                      BOOTH_CHUNK_KIND::MENU, BOOTH_CHUNK_KIND::CELLS};

void records(BOOTH_CHUNK_KIND kind, const uint8_t* data, size_t size) {
  // The list as the game holds it: its own buffer, exactly its size.
  std::vector<uint8_t> bytes(data, data + size);
  const BOOTH_RECORDS game_kind = ves::tools::booth_game_records(kind);
  const int32_t count = check_booth_records(game_kind, bytes.data(), bytes.size(), nullptr);
  if (count < 0) return;
  const size_t record = booth_record_size(game_kind);
  if (size_t(count) * record > bytes.size()) __builtin_trap();
  if (game_kind == BOOTH_RECORDS::HOTSPOTS && count > BOOTH_MAX_HOTSPOTS) __builtin_trap();
  if (game_kind == BOOTH_RECORDS::BUTTONS && count > BOOTH_MAX_BUTTONS) __builtin_trap();
  std::string source = "FORM TEST\n  DATA " + std::string(ves::tools::booth_kind_word(kind)) + "\n";
  std::vector<ves::tools::BoothRecord> read;
  for (int32_t i = 0; i < count; ++i) {
    ves::tools::BoothRecord r{};
    for (size_t f = 0; f < record / 4; ++f) r[f] = ves::read_le32s(bytes.data() + size_t(i) * record + 4 * f);
    if (game_kind == BOOTH_RECORDS::LABELS && !panel_label_problem(read_panel_label(bytes.data() + i * record)).empty())
      __builtin_trap();
    read.push_back(r);
    source += "    " + ves::tools::booth_record_line(kind, r) + "\n";
  }
  source += "  END\nEND\n";
  const auto back = ves::tools::parse_booth_source(source, nullptr);
  if (!back || back->children.size() != 1 || back->children[0].records != read) __builtin_trap();
}

void strings(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  char out[BOOTH_STRING_COUNT][BOOTH_STRING_SIZE];
  parse_booth_strings(bytes.data(), bytes.size(), out);
  for (const auto& s : out)
    if (std::memchr(s, 0, BOOTH_STRING_SIZE) == nullptr) __builtin_trap();
}

void escapes(const uint8_t* data, size_t size) {
  static const std::unique_ptr<BOOTH_TERMINAL> booth = std::make_unique<BOOTH_TERMINAL>();
  if (size < 8) return;
  NPLA = ves::read_le32s(data);
  NREP = ves::read_le32s(data + 4);
  const std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
  char out[BOOTH_TEXT_BUFFER_SIZE];
  const int32_t n = expand_booth_escapes(booth.get(), text.c_str(), out, BOOTH_TEXT_BUFFER_SIZE);
  if (n < 0 || n >= BOOTH_TEXT_BUFFER_SIZE || out[n] != 0 || std::strlen(out) != size_t(n)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0] % 7;
  if (choice < 5)
    records(KINDS[choice], data + 1, size - 1);
  else if (choice == 5)
    strings(data + 1, size - 1);
  else
    escapes(data + 1, size - 1);
  return 0;
}

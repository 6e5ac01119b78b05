// A text table from arbitrary bytes: checked as the game loads it, then, when
// accepted, every text read to its end, and the source form written back.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/flow/texts/text_table.h"
#include "tools/writers/game/text_table_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The block as the game holds it: its own buffer, exactly its size.
  std::vector<uint8_t> block(data, data + size);
  if (!text_table_problem(block.data(), block.size()).empty()) return 0;
  const auto* table = reinterpret_cast<const OFFSET_TEXT_TABLE*>(block.data());
  std::vector<std::string> texts;
  for (int32_t n = -1; n <= int32_t(text_table_count(table)); ++n) texts.emplace_back(text_table_entry(table, n));
  // The source of the texts parses back to them.
  texts.erase(texts.begin());
  texts.pop_back();
  if (!texts.empty()) {
    auto back = ves::tools::parse_text_source(ves::tools::format_text_source(texts), nullptr);
    if (!back || *back != texts) __builtin_trap();
  }
  return 0;
}

/*
 * Decodes single rows and items of univ.iff's NEW1 and NEW2 chunks into records. The caller finds
 * the chunk first; each reader then checks the chunk's size and the index before it moves the file
 * position, reads into a local buffer and decodes the fields. Every check that fails goes to
 * iff_fatal.
 */
#include "game/universe/univ_records.h"

// These sizes serve as both stride and buffer length: 35 pairs of 8 bytes make 280, and place and
// duration bring an item to 288.
static_assert(ves::record_size<NEW1_ROW>(new1_row_fields) == NEW1_ROW_SIZE);
static_assert(ves::record_size<NEWS_ITEM>(news_item_fields) == NEWS_ITEM_SIZE);

std::string new1_size_problem(int32_t size) {
  if (size == NEW1_SIZE) return "";
  return "holds " + std::to_string(size) + " bytes, not " + std::to_string(UNIV_ROW_COUNT) + " rows of " +
         std::to_string(NEW1_ROW_SIZE);
}

std::string new2_size_problem(int32_t size) {
  // The sign test is needed because -288 % 288 is also 0. An empty chunk passes, but
  // read_news_item then rejects every index.
  if (size >= 0 && size % int32_t(NEWS_ITEM_SIZE) == 0) return "";
  return "holds " + std::to_string(size) + " bytes, not whole items of " + std::to_string(NEWS_ITEM_SIZE);
}

void read_new1_row(IFF_FILE* file, int32_t location, NEW1_ROW* row) {
  const std::string problem = new1_size_problem(file->m_ChunkSize);
  if (!problem.empty()) iff_fatal("Bad chunk NEW1 in file: %s (%s)\n", file->m_Path, problem.c_str());
  // The location comes from the player record, which a saved game sets.
  if (location < 0 || location >= UNIV_ROW_COUNT)
    iff_fatal("Bad chunk NEW1 in file: %s (no row for location %d)\n", file->m_Path, location);
  // Counts from the current position, so the file must stand at row 0: location 2 moves 560 bytes
  // on.
  file->m_Logical += int64_t(location) * int64_t(NEW1_ROW_SIZE);
  uint8_t bytes[NEW1_ROW_SIZE];
  if (file->iff_read(bytes, int32_t(sizeof bytes)) != int32_t(sizeof bytes))
    iff_fatal("Bad chunk NEW1 in file: %s (row %d ends past the file)\n", file->m_Path, location);
  ves::read_record(bytes, *row, new1_row_fields);
}

void read_news_item(IFF_FILE* file, int32_t item, NEWS_ITEM* out) {
  const std::string problem = new2_size_problem(file->m_ChunkSize);
  if (!problem.empty()) iff_fatal("Bad chunk NEW2 in file: %s (%s)\n", file->m_Path, problem.c_str());
  // The item number comes from saved counters and the story pool's size.
  if (item < 0 || item >= file->m_ChunkSize / int32_t(NEWS_ITEM_SIZE))
    iff_fatal("Bad chunk NEW2 in file: %s (no item %d)\n", file->m_Path, item);
  // Counts from the chunk's start, past its 8-byte header, so update_news can read two items after
  // one search. Item 10 lies at 8 + 2880.
  file->m_Logical = file->m_ChunkStart + 8 + int64_t(item) * int64_t(NEWS_ITEM_SIZE);
  uint8_t bytes[NEWS_ITEM_SIZE];
  if (file->iff_read(bytes, int32_t(sizeof bytes)) != int32_t(sizeof bytes))
    iff_fatal("Bad chunk NEW2 in file: %s (item %d ends past the file)\n", file->m_Path, item);
  ves::read_record(bytes, *out, news_item_fields);
}

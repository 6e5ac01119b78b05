// Writes OFFSET_TEXT_TABLE blocks (game/flow/texts/text_table.h) from their
// readable source: one text a line as "N: text", N its number.
//   - Numbers may come in any order; a number not given is an empty text, so
//     the table holds texts 0 to the highest number given.
//   - One space after the colon is part of the syntax; the text is the rest
//     of the line.
//   - Escapes: \n a new line, \\ a backslash, \xNN the byte NN (not 00).
//   - UTF-8 letters of Latin-1 are stored as their Latin-1 bytes; other
//     characters are refused.
//   - Blank lines and lines starting with # are left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

// Highest text number a source may give.
constexpr uint32_t TEXT_SOURCE_MAX_NUMBER = 99999;

// The texts of a source (Latin-1 bytes each, text n at index n). Empty, with
// the line and the reason in *error, when the source is malformed.
std::optional<std::vector<std::string>> parse_text_source(const std::string& source, std::string* error);

// The table's block: the offsets, then each text with its NUL, in order.
Bytes write_text_table(const std::vector<std::string>& texts);

// One line of source for text n of Latin-1 bytes, without the line's end.
std::string text_source_line(uint32_t n, const std::string& text);
// The source of a table: every text that is not empty, and the last one in
// any case, so that the source gives the same table back.
std::string format_text_source(const std::vector<std::string>& texts);

}  // namespace ves::tools

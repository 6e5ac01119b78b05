// The readable source form of IFF files that the writers of the game's own
// formats share: one line a FORM or chunk, FORMs nested by FORM TYPE ... END,
// a chunk line "ID KIND" followed, by its kind, by a NAME (an asset the
// writer's resolver gives), a quoted literal (its bytes), or a block of
// lines ended by END. Blank lines and lines starting with # are left out;
// a FORM, chunk or END line may end with a # comment.
//
// Record lines name each field once as NAME=VALUE, in any order; quoted
// literals take \\, \", \n and \xNN escapes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

enum class SOURCE_SHAPE { ASSET, LITERAL, BLOCK };

// A line of a block, trimmed, with its line number.
struct SOURCE_LINE {
  std::string text;
  int line = 0;
};

// One FORM or chunk of a source.
struct SOURCE_NODE {
  bool form = false;
  std::string id;    // the chunk's ID, or the FORM's type
  std::string kind;  // the chunk's kind word
  std::string name;  // an asset's
  Bytes data;        // a literal's
  std::vector<SOURCE_LINE> lines;     // a block's
  std::vector<SOURCE_NODE> children;  // a FORM's
  int line = 0;
};

// What follows a chunk of the kind; false when the word is no kind.
using SourceKinds = std::function<bool(const std::string& kind, SOURCE_SHAPE* shape)>;

// An asset's bytes as the resolver gives them: as the chunk stores them
// (LZ-packed), or plain for the writer to pack.
struct CHUNK_ASSET {
  Bytes bytes;
  bool stored = false;
};

// The top FORM of a source; empty, with "line N: why" in *error, when it is
// malformed.
std::optional<SOURCE_NODE> parse_chunk_source(const std::string& source, const SourceKinds& kinds,
                                              std::string* error);

// A record line's values in the order of names; empty with the reason in
// *why when a field is unknown (what names the record's kind), given twice,
// missing or no 32-bit number.
std::optional<std::vector<int32_t>> parse_field_line(const std::string& line, const std::vector<std::string>& names,
                                                     const std::string& what, std::string* why);
// The line of a record's values.
std::string field_line(const std::vector<std::string>& names, const std::vector<int32_t>& values);

// A quoted literal at the start of s; what follows it in *rest.
std::optional<Bytes> parse_quoted_literal(const std::string& s, std::string* rest, std::string* why);
// Bytes as a quoted literal.
std::string quoted_literal(const Bytes& bytes);

// The line without a trailing # comment, trimmed.
std::string source_without_comment(const std::string& line);
// The line trimmed of blanks, and its blank-separated words.
std::string source_trim(const std::string& s);
std::vector<std::string> source_words(const std::string& s);
// Four printable characters: a chunk ID or FORM type.
bool valid_chunk_id(const std::string& id);

}  // namespace ves::tools

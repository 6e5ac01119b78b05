/*
 * Turns the text form of an IFF file into a tree of nodes, and converts record lines and quoted
 * literals both ways. parse_chunk_source walks the text line by line: while a block is open its
 * lines are stored as they are, and otherwise PARSER::take reads a FORM, chunk or END and updates
 * the stack of open FORMs. Assets are kept by name and block lines as text, for the caller to
 * interpret. Failures come back as a reason, to which parse_chunk_source adds the line number.
 */
#include "tools/writers/containers/chunk_source.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ves::tools {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The parser's state: the FORMs entered and the chunk whose block is open.
struct PARSER {
  const SourceKinds& kinds;
  std::optional<SOURCE_NODE> top;
  // These point into the children vectors of the tree. They stay valid because just the innermost
  // open FORM gains children, and a push there can move only siblings that are already closed.
  std::vector<SOURCE_NODE*> open;
  SOURCE_NODE* block = nullptr;

  // A FORM, chunk or END line; the reason when it is refused.
  std::string take(const std::string& text, int number) {
    const std::vector<std::string> w = source_words(source_without_comment(text));
    if (w.empty()) return "";
    if (w[0] == "END") {
      if (w.size() != 1 || open.empty()) return open.empty() ? "END without a FORM" : "expected END alone";
      open.pop_back();
      return "";
    }
    SOURCE_NODE node;
    node.line = number;
    if (w[0] == "FORM") return take_form(w, std::move(node));
    if (open.empty()) return "a chunk outside every FORM";
    SOURCE_SHAPE shape{};
    // The kind lookup comes last, since it needs the second word and fills in the shape used
    // below.
    if (w.size() < 2 || !valid_chunk_id(w[0]) || !kinds(w[1], &shape))
      return "expected ID KIND, the ID of four characters";
    node.id = w[0];
    node.kind = w[1];
    if (shape == SOURCE_SHAPE::LITERAL) {
      std::string rest, why;
      // The literal is cut from the raw line, not from the words, as it may hold blanks or a '#'.
      // The search starts after the ID, so that in TEXT TEXT "a # b" the second word is found and
      // not the ID.
      const std::string after = source_trim(text.substr(text.find(w[1], w[0].size()) + w[1].size()));
      auto literal = parse_quoted_literal(after, &rest, &why);
      if (!literal) return why;
      if (!source_without_comment(rest).empty()) return "text after the literal";
      node.data = std::move(*literal);
    } else if (shape == SOURCE_SHAPE::ASSET) {
      if (w.size() != 3) return "expected ID " + w[1] + " NAME";
      node.name = w[2];
    } else if (w.size() != 2) {
      return "expected ID " + w[1] + " alone, its lines following";
    }
    open.back()->children.push_back(std::move(node));
    // Taken after the push, since the node has just been moved into the vector.
    if (shape == SOURCE_SHAPE::BLOCK) block = &open.back()->children.back();
    return "";
  }

  std::string take_form(const std::vector<std::string>& w, SOURCE_NODE node) {
    if (w.size() != 2 || !valid_chunk_id(w[1])) return "expected FORM TYPE, the type of four characters";
    // With no FORM open, a filled top means that the first one has already ended.
    if (open.empty() && top) return "a second top FORM";
    node.form = true;
    node.id = w[1];
    if (open.empty()) {
      top = std::move(node);
      open.push_back(&*top);
    } else {
      open.back()->children.push_back(std::move(node));
      open.push_back(&open.back()->children.back());
    }
    return "";
  }
};

}  // namespace

std::string source_trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::vector<std::string> source_words(const std::string& s) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = s.find_first_not_of(" \t", at)) != std::string::npos) {
    // For the last word end is npos: substr then takes the rest, and the next search from npos
    // ends the loop.
    const size_t end = s.find_first_of(" \t", at);
    out.push_back(s.substr(at, end - at));
    at = end;
  }
  return out;
}

bool valid_chunk_id(const std::string& id) {
  // A blank can't be part of an ID because lines are split into words at blanks. Bytes from 0x80
  // up fail one of the two tests whether char is signed or not.
  return id.size() == 4 && std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// Cuts at the first '#', even one inside quotes, so a line with a literal must have the literal
// parsed off first.
std::string source_without_comment(const std::string& line) { return source_trim(line.substr(0, line.find('#'))); }

std::optional<SOURCE_NODE> parse_chunk_source(const std::string& source, const SourceKinds& kinds,
                                              std::string* error) {
  PARSER p{kinds, std::nullopt, {}, nullptr};
  int number = 0;
  // Reads number when called, so the message names the line reached; for a missing END that is the
  // last line of the source.
  auto fail = [&](const std::string& why) -> std::optional<SOURCE_NODE> {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  for (size_t at = 0; at < source.size();) {
    ++number;
    size_t end = source.find('\n', at);
    if (end == std::string::npos) end = source.size();
    const std::string text = source_trim(source.substr(at, end - at));
    at = end + 1;
    // Blank and # lines are dropped before the block test, so they don't reach a block's lines
    // either.
    if (text.empty() || text[0] == '#' || text == "\r") continue;
    // Drops the CR of a CRLF line end, then any blanks that stood before it.
    const std::string line = text.back() == '\r' ? source_trim(text.substr(0, text.size() - 1)) : text;
    // Inside a block a line such as FORM is plain text; END alone closes it, with or without a
    // comment. Other lines keep their trailing comment, which parse_field_line strips.
    if (p.block) {
      if (source_without_comment(line) == "END")
        p.block = nullptr;
      else
        p.block->lines.push_back({line, number});
      continue;
    }
    const std::string why = p.take(line, number);
    if (!why.empty()) return fail(why);
  }
  if (p.block) return fail("chunk " + p.block->id + " has no END");
  if (!p.open.empty()) return fail("FORM " + p.open.back()->id + " has no END");
  if (!p.top) return fail("no FORM");
  return p.top;
}

std::optional<std::vector<int32_t>> parse_field_line(const std::string& line, const std::vector<std::string>& names,
                                                     const std::string& what, std::string* why) {
  // Values are stored by the position of their name, not by the order in the line: with names X
  // and Y, "Y=2 X=1" gives {1, 2}.
  std::vector<int32_t> values(names.size());
  std::vector<bool> given(names.size());
  for (const std::string& w : source_words(source_without_comment(line))) {
    const size_t eq = w.find('=');
    const auto it = std::find(names.begin(), names.end(), w.substr(0, eq));
    if (eq == std::string::npos || it == names.end()) {
      *why = "expected NAME=VALUE with a field of " + what + ": " + w;
      return std::nullopt;
    }
    const size_t f = size_t(it - names.begin());
    if (given[f]) {
      *why = "field " + names[f] + " given twice";
      return std::nullopt;
    }
    const std::string value = w.substr(eq + 1);
    char* end = nullptr;
    const long long v = std::strtoll(value.c_str(), &end, 10);
    // Refuses "X=" and "X=12k". A number too large for long long is clamped by strtoll to its
    // limit, which the range test then refuses.
    if (value.empty() || *end || v < INT32_MIN || v > INT32_MAX) {
      *why = "field " + names[f] + " is no 32-bit number";
      return std::nullopt;
    }
    values[f] = int32_t(v);
    given[f] = true;
  }
  for (size_t f = 0; f < names.size(); ++f)
    if (!given[f]) {
      *why = "field " + names[f] + " missing";
      return std::nullopt;
    }
  return values;
}

std::string field_line(const std::vector<std::string>& names, const std::vector<int32_t>& values) {
  std::string out;
  for (size_t f = 0; f < names.size() && f < values.size(); ++f)
    out += (f ? " " : "") + names[f] + "=" + std::to_string(values[f]);
  return out;
}

std::optional<Bytes> parse_quoted_literal(const std::string& s, std::string* rest, std::string* why) {
  if (s.empty() || s[0] != '"') {
    *why = "expected a quoted literal";
    return std::nullopt;
  }
  Bytes out;
  for (size_t i = 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      *rest = s.substr(i + 1);
      return out;
    }
    if (c != '\\') {
      out.push_back(uint8_t(c));
      continue;
    }
    // A backslash at the very end gives 0 here and is refused as an unknown escape.
    const char e = i + 1 < s.size() ? s[i + 1] : 0;
    if (e == '\\' || e == '"' || e == 'n') {
      out.push_back(uint8_t(e == 'n' ? '\n' : e));
      ++i;
    } else if (e == 'x' && i + 3 < s.size() && hex_digit(s[i + 2]) >= 0 && hex_digit(s[i + 3]) >= 0) {
      out.push_back(uint8_t(hex_digit(s[i + 2]) * 16 + hex_digit(s[i + 3])));
      i += 3;
    } else {
      *why = "unknown escape in a literal";
      return std::nullopt;
    }
  }
  *why = "no closing quote";
  return std::nullopt;
}

// The inverse of parse_quoted_literal. Bytes outside printable ASCII become escapes, so the result
// stays on one line and parses back to the same bytes.
std::string quoted_literal(const Bytes& bytes) {
  std::string out = "\"";
  for (uint8_t b : bytes) {
    if (b == '"' || b == '\\') {
      out += '\\';
      out += char(b);
    } else if (b == '\n') {
      out += "\\n";
    } else if (b < 0x20 || b >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += char(b);
    }
  }
  return out + "\"";
}

}  // namespace ves::tools

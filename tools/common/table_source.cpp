/*
 * Turns source text into numbered lines of words, then lets a SourceCursor take each line's words
 * from left to right. Typed reads go through next(), which advances m_Next, while accept() and
 * more_values() look at the waiting word first. The first failure stays in m_Error and stops later
 * reads, so a caller can chain reads and check once at the end. A cursor refers to its SourceLine
 * without copying it, so the line must outlive it. The helpers at the end write values in a form
 * this reader takes back.
 */
#include "tools/common/table_source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace ves::tools {

namespace {

std::string line_error(int line, const std::string& reason) { return "line " + std::to_string(line) + ": " + reason; }

}  // namespace

std::optional<std::vector<SourceLine>> split_source(const std::string& text, std::string* error) {
  std::vector<SourceLine> lines;
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    // Blank and comment lines are counted too, so messages match the line numbers an editor shows.
    ++number;
    SourceLine line;
    line.number = number;
    size_t i = at;
    while (i < end) {
      const char c = text[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '#') {
        break;
      } else if (c == '"') {
        SourceWord word;
        word.quoted = true;
        ++i;
        bool closed = false;
        while (i < end) {
          char q = text[i++];
          if (q == '"') {
            closed = true;
            break;
          }
          // A backslash escapes only a quote or another backslash; before anything else it stays,
          // so \n in the source remains two characters.
          if (q == '\\' && i < end && (text[i] == '"' || text[i] == '\\')) q = text[i++];
          // The cast keeps bytes above 127, such as those of UTF-8 text, from counting as negative
          // and being refused. A tab inside quotes is refused.
          if (uint8_t(q) < 32 || q == 127) {
            *error = line_error(number, "a control character in a quoted text");
            return std::nullopt;
          }
          word.text += q;
        }
        if (!closed) {
          *error = line_error(number, "a quoted text is not closed");
          return std::nullopt;
        }
        line.words.push_back(std::move(word));
      } else {
        SourceWord word;
        // A quote or '#' ends a bare word even without a blank: ab"c d"#x gives the words ab and c
        // d.
        while (i < end && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '#' && text[i] != '"')
          word.text += text[i++];
        line.words.push_back(std::move(word));
      }
    }
    if (!line.words.empty()) lines.push_back(std::move(line));
    // For a last line without a newline this lands past the text size, which ends the loop.
    at = end + 1;
  }
  return lines;
}

bool SourceCursor::fail(const std::string& reason) {
  if (m_Error.empty()) m_Error = line_error(m_Line.number, reason);
  return false;
}

// The word is consumed even if the caller then rejects its form; the failure recorded there blocks
// further reads anyway.
const SourceWord* SourceCursor::next(const char* what) {
  if (!ok()) return nullptr;
  if (at_end()) {
    fail(std::string("missing ") + what);
    return nullptr;
  }
  return &m_Line.words[m_Next++];
}

// A mismatch records no failure and leaves the word in place, so callers can try one keyword after
// another.
bool SourceCursor::accept(const char* keyword) {
  if (!ok() || at_end()) return false;
  const SourceWord& w = m_Line.words[m_Next];
  if (w.quoted || w.text != keyword) return false;
  ++m_Next;
  return true;
}

bool SourceCursor::expect(const char* keyword) {
  if (!ok()) return false;
  if (accept(keyword)) return true;
  if (at_end()) return fail(std::string("missing '") + keyword + "'");
  return fail(std::string("'") + keyword + "' expected, not '" + m_Line.words[m_Next].text + "'");
}

bool SourceCursor::integer(const char* what, int64_t low, int64_t high, int64_t* out) {
  const SourceWord* w = next(what);
  if (!w) return false;
  int64_t v = 0;
  const char* first = w->text.data();
  const char* last = first + w->text.size();
  const auto [ptr, ec] = std::from_chars(first, last, v);
  // from_chars stops at the first character it cannot use, so 12x parses as 12 and only the ptr
  // check refuses it. A value too big for int64_t sets ec and gets this message, not the range
  // one.
  if (w->quoted || ec != std::errc() || ptr != last)
    return fail(std::string(what) + " '" + w->text + "' is not a whole number");
  if (v < low || v > high)
    return fail(std::string(what) + " " + w->text + " is out of range (" + std::to_string(low) + " to " +
                std::to_string(high) + ")");
  *out = v;
  return true;
}

bool SourceCursor::number(const char* what, double low, double high, float* out) {
  const SourceWord* w = next(what);
  if (!w) return false;
  float v = 0;
  const char* first = w->text.data();
  const char* last = first + w->text.size();
  const auto [ptr, ec] = std::from_chars(first, last, v);
  // from_chars accepts inf and nan, hence the isfinite check. NaN would also pass the range test
  // below, since its comparisons are false.
  if (w->quoted || ec != std::errc() || ptr != last || !std::isfinite(v))
    return fail(std::string(what) + " '" + w->text + "' is not a number");
  if (v < low || v > high)
    return fail(std::string(what) + " " + w->text + " is out of range (" + float_text(float(low)) + " to " +
                float_text(float(high)) + ")");
  *out = v;
  return true;
}

bool SourceCursor::word(const char* what, std::string* out) {
  const SourceWord* w = next(what);
  if (!w) return false;
  if (w->quoted) return fail(std::string(what) + " must not be quoted");
  *out = w->text;
  return true;
}

bool SourceCursor::text(const char* what, std::string* out) {
  const SourceWord* w = next(what);
  if (!w) return false;
  if (!w->quoted) return fail(std::string(what) + " must be a quoted text, not '" + w->text + "'");
  *out = w->text;
  return true;
}

// Meant as a loop condition for lists of values: it takes nothing and turns false after a failure,
// so such a loop ends.
bool SourceCursor::more_values(const std::vector<const char*>& keywords) const {
  if (!m_Error.empty() || at_end()) return false;
  const SourceWord& w = m_Line.words[m_Next];
  if (w.quoted) return false;
  for (const char* k : keywords)
    if (w.text == k) return false;
  return true;
}

bool SourceCursor::end() {
  if (!ok()) return false;
  if (!at_end()) return fail("unexpected '" + m_Line.words[m_Next].text + "'");
  return true;
}

std::string float_text(float v) {
  char buf[64];
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, ec == std::errc() ? ptr : buf);
  // The letters spot exponents, inf and nan: 3 becomes 3.0, while 0.5, 1e+20 and inf stay as they
  // are.
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

void append_format(std::string& out, const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  // vsnprintf returns the full length even when it cuts the text: for 600 characters, the 511 that
  // fit are appended. A negative result appends nothing.
  if (n > 0) out.append(buf, std::min(size_t(n), sizeof buf - 1));
}

// Reverses the unescaping in split_source: a"b is written as "a\"b".
std::string quoted_text(const std::string& text) {
  std::string s = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') s += '\\';
    s += c;
  }
  return s + "\"";
}

}  // namespace ves::tools

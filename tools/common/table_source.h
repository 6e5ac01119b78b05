// Reading and writing the readable sources of the compiled tables (the
// universe, the object types): one record a line, words separated by
// blanks. '#' outside a quoted text starts a comment that runs to the end of
// the line; a quoted text "..." is one word (\" and \\ stand for a quote
// and a backslash); blank lines are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ves::tools {

struct SourceWord {
  std::string text;
  bool quoted = false;
};

struct SourceLine {
  int number = 0;  // from 1
  std::vector<SourceWord> words;
};

// The lines that hold words. Empty, with "line N: reason" in *error, when a
// quoted text is not closed or holds a control character.
std::optional<std::vector<SourceLine>> split_source(const std::string& text, std::string* error);

// Reads the words of one line in order. Every read that fails keeps the
// first failure as "line N: reason" and returns false; later reads fail too.
class SourceCursor {
 public:
  explicit SourceCursor(const SourceLine& line) : m_Line(line) {}

  bool ok() const { return m_Error.empty(); }
  const std::string& error() const { return m_Error; }
  int line() const { return m_Line.number; }

  // True, taking it, when the next word is the keyword (not quoted).
  bool accept(const char* keyword);
  // The next word must be the keyword.
  bool expect(const char* keyword);
  // A whole number within low-high; what names it in the message.
  bool integer(const char* what, int64_t low, int64_t high, int64_t* out);
  template <class T>
  bool integer(const char* what, int64_t low, int64_t high, T* out) {
    int64_t v = 0;
    if (!integer(what, low, high, &v)) return false;
    *out = T(v);
    return true;
  }
  // A finite number within low-high, as a float.
  bool number(const char* what, double low, double high, float* out);
  // A word that is not quoted.
  bool word(const char* what, std::string* out);
  // A quoted text.
  bool text(const char* what, std::string* out);
  // True while a word is left that is not a keyword of the given list.
  bool more_values(const std::vector<const char*>& keywords) const;
  bool at_end() const { return m_Next >= m_Line.words.size(); }
  // No word may be left.
  bool end();
  // Records a failure of this line.
  bool fail(const std::string& reason);

 private:
  const SourceWord* next(const char* what);

  const SourceLine& m_Line;
  size_t m_Next = 0;
  std::string m_Error;
};

// A float written so that it reads back the same: the shortest form, with
// ".0" added when it would look like a whole number.
std::string float_text(float v);
// Appends printf-style text.
void append_format(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A quoted text for a source line.
std::string quoted_text(const std::string& text);

}  // namespace ves::tools

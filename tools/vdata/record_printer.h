// Prints saved records by field name through their field lists
// (game/state/record_fields.h): as "path values" lines for the listings, or
// as the members of a JSON object.
//   numbers          "credits 13500"; an array on one line: "systems 255 255"
//   nested records   "misn.slot -1"; in arrays "bay_link[0].slot -1"
//   text             "id \"K123-45AB\"" (up to its NUL, Latin-1 shown as UTF-8)
//   kept bytes       hex, and in the lines only when not all 0
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/state/record_fields.h"

namespace ves::tools {

class RECORD_LINES : public FIELD_IO<RECORD_LINES> {
 public:
  void number(const char* name, int32_t v) { value(name, std::to_string(v)); }
  void number(const char* name, int16_t v) { value(name, std::to_string(v)); }
  void number(const char* name, uint16_t v) { value(name, std::to_string(v)); }
  void chars(const char* name, const char* v, size_t n);
  void raw(const char* name, const void* v, size_t n);
  void begin(const char* name);
  void end() { m_Levels.pop_back(); }
  void begin_list(const char* name);
  void end_list();

  // The lines so far, and taking them.
  const std::vector<std::string>& lines() const { return m_Lines; }
  std::vector<std::string> take() { return std::move(m_Lines); }

 private:
  struct LEVEL {
    std::string path;
    bool list;
    int index = 0;
    std::vector<std::string> numbers;  // a list's numbers, printed on one line
  };
  std::string child(const char* name);
  void value(const char* name, const std::string& text);
  std::vector<LEVEL> m_Levels;
  std::vector<std::string> m_Lines;
};

// Appends the members of a JSON object (without its braces) to *out; with
// more set, a comma comes before the first.
class RECORD_JSON : public FIELD_IO<RECORD_JSON> {
 public:
  explicit RECORD_JSON(std::string* out, bool more = false);
  void number(const char* name, int32_t v) { put(name, std::to_string(v)); }
  void number(const char* name, int16_t v) { put(name, std::to_string(v)); }
  void number(const char* name, uint16_t v) { put(name, std::to_string(v)); }
  void chars(const char* name, const char* v, size_t n);
  void raw(const char* name, const void* v, size_t n);
  void begin(const char* name) { open(name, '{'); }
  void end() { close('}'); }
  void begin_list(const char* name) { open(name, '['); }
  void end_list() { close(']'); }

 private:
  void key(const char* name);
  void put(const char* name, const std::string& text);
  void open(const char* name, char bracket);
  void close(char bracket);
  std::string* m_pOut;
  std::vector<bool> m_First;
};

// A record's lines and its JSON members.
template <class RECORD, class LIST>
std::vector<std::string> record_lines(const RECORD& r, LIST list) {
  RECORD_LINES lines;
  list(lines, r);
  return lines.take();
}
template <class RECORD, class LIST>
std::string record_json(const RECORD& r, LIST list, bool more = false) {
  std::string out;
  RECORD_JSON json(&out, more);
  list(json, r);
  return out;
}

}  // namespace ves::tools

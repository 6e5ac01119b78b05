/*
 * A record's field list calls either printer in the same way, and each call turns one field into
 * text. RECORD_LINES stacks a level for each open record or list, holding the path its fields
 * extend, and gathers finished lines. RECORD_JSON writes straight into the caller's string and
 * stacks only whether a comma is due. The top of the stack decides paths and commas, so each begin
 * needs its matching end, in nesting order.
 */
#include "tools/vdata/record_printer.h"

#include <cstdio>
#include <cstring>

#include "tools/vdata/json_text.h"

namespace ves::tools {

namespace {

std::string hex(const void* v, size_t n) {
  std::string out;
  char two[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", static_cast<const uint8_t*>(v)[i]);
    out += two;
  }
  return out;
}

std::string text_of(const char* v, size_t n) { return std::string(v, strnlen(v, n)); }

}  // namespace

// An unnamed field takes its parent's next index and uses it up, so call this once per field:
// below "bay_link" two calls give bay_link[0], then bay_link[1].
std::string RECORD_LINES::child(const char* name) {
  if (m_Levels.empty()) return name ? name : "";
  LEVEL& up = m_Levels.back();
  if (!name) return up.path + "[" + std::to_string(up.index++) + "]";
  return up.path.empty() ? name : up.path + "." + name;
}

void RECORD_LINES::value(const char* name, const std::string& text) {
  if (!name && !m_Levels.empty() && m_Levels.back().list) {
    m_Levels.back().numbers.push_back(text);
    ++m_Levels.back().index;
    return;
  }
  m_Lines.push_back(child(name) + " " + text);
}

void RECORD_LINES::chars(const char* name, const char* v, size_t n) {
  m_Lines.push_back(child(name) + " \"" + latin1_text(text_of(v, n)) + "\"");
}

void RECORD_LINES::raw(const char* name, const void* v, size_t n) {
  // The path is taken even if nothing gets printed, so an all-zero array element still uses up its
  // index.
  const std::string path = child(name);
  for (size_t i = 0; i < n; ++i)
    if (static_cast<const uint8_t*>(v)[i]) {
      m_Lines.push_back(path + " " + hex(v, n));
      return;
    }
}

void RECORD_LINES::begin(const char* name) { m_Levels.push_back({child(name), false, 0, {}}); }

void RECORD_LINES::begin_list(const char* name) { m_Levels.push_back({child(name), true, 0, {}}); }

void RECORD_LINES::end_list() {
  LEVEL& level = m_Levels.back();
  // Empty for a list of records, whose elements have added their own lines.
  if (!level.numbers.empty()) {
    std::string line = level.path;
    for (const std::string& n : level.numbers) line += " " + n;
    m_Lines.push_back(line);
  }
  m_Levels.pop_back();
}

// With more set the object counts as already begun, so key writes a comma before the first member.
RECORD_JSON::RECORD_JSON(std::string* out, bool more) : m_pOut(out), m_First{!more} {}

void RECORD_JSON::key(const char* name) {
  if (!m_First.back()) *m_pOut += ", ";
  m_First.back() = false;
  if (name) *m_pOut += "\"" + std::string(name) + "\": ";
}

void RECORD_JSON::put(const char* name, const std::string& text) {
  key(name);
  *m_pOut += text;
}

void RECORD_JSON::chars(const char* name, const char* v, size_t n) { put(name, json_string(text_of(v, n))); }

void RECORD_JSON::raw(const char* name, const void* v, size_t n) { put(name, "\"" + hex(v, n) + "\""); }

void RECORD_JSON::open(const char* name, char bracket) {
  key(name);
  *m_pOut += bracket;
  m_First.push_back(true);
}

void RECORD_JSON::close(char bracket) {
  *m_pOut += bracket;
  m_First.pop_back();
}

}  // namespace ves::tools

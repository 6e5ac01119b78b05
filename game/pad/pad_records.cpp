/*
 * Converts pad texts and map places between file bytes and structs by their field tables, and
 * checks whole lists of them. Both list checks share one walker, which returns the number of
 * records before the end record, or -1 with a reason; they differ in the record limit and the test
 * made on each record.
 */
#include "game/pad/pad_records.h"

#include "game/state/record_fields.h"

namespace {

// A field table that no longer adds up to the record size stops the build, since lists are stepped
// through by that size.
static_assert(ves::record_size<PAD_TEXT>(pad_text_fields) == PAD_TEXT_SIZE);
static_assert(ves::record_size<MAP_PLACE>(map_place_fields) == MAP_PLACE_SIZE);

static_assert(PAD_TEXT_SIZE == MAP_PLACE_SIZE, "both lists step by one size");

// problem may be null, as pad_find_map passes it, when the caller needs only the count.
void say(std::string* problem, const std::string& what) {
  if (problem) *problem = what;
}

// The records before the end record, each checked by check (a problem or an
// empty string), at most limit of them.
template <class CHECK>
int32_t check_list(const uint8_t* bytes, size_t size, int32_t limit, std::string* problem, CHECK check) {
  for (int32_t n = 0;; ++n) {
    const size_t at = size_t(n) * PAD_TEXT_SIZE;
    // Tested before the record is touched, so a cut-off tail is not read. The end record too must
    // fit whole, though only its first word is looked at.
    if (at + PAD_TEXT_SIZE > size) {
      say(problem, "the list's end record lies outside the chunk after " + std::to_string(n) + " records");
      return -1;
    }
    if (ves::read_le32s(bytes + at) == PAD_LIST_END) return n;
    // Comes after the end test, so a full list passes: with a limit of 10, record 10 must be the
    // end record.
    if (n == limit) {
      say(problem, "more than " + std::to_string(limit) + " records");
      return -1;
    }
    const std::string wrong = check(bytes + at);
    if (!wrong.empty()) {
      say(problem, "record " + std::to_string(n) + ": " + wrong);
      return -1;
    }
  }
}

}  // namespace

PAD_TEXT read_pad_text(const uint8_t* in) {
  PAD_TEXT r;
  ves::read_record(in, r, pad_text_fields);
  return r;
}
MAP_PLACE read_map_place(const uint8_t* in) {
  MAP_PLACE r;
  ves::read_record(in, r, map_place_fields);
  return r;
}
void write_pad_text(const PAD_TEXT& r, uint8_t* out) { ves::write_record(r, pad_text_fields, out); }
void write_map_place(const MAP_PLACE& r, uint8_t* out) { ves::write_record(r, map_place_fields, out); }

std::string pad_text_problem(const PAD_TEXT& text) {
  if (text.m_Map < 0 || text.m_Map >= PAD_COLOUR_MAP_COUNT)
    return "colour map " + std::to_string(text.m_Map) + " outside 0-4";
  if (text.m_Align < 0 || text.m_Align >= PAD_ALIGN_COUNT)
    return "alignment " + std::to_string(text.m_Align) + " outside 0-2";
  return "";
}

int32_t check_pad_text_list(const uint8_t* bytes, size_t size, std::string* problem) {
  return check_list(bytes, size, INT32_MAX, problem,
                    [](const uint8_t* at) { return pad_text_problem(read_pad_text(at)); });
}

int32_t check_map_places(const uint8_t* bytes, size_t size, std::string* problem) {
  const int32_t n = check_list(bytes, size, MAP_MAX_PLACES, problem, [](const uint8_t*) { return std::string(); });
  // A map is shown with a place selected: one without places has none.
  if (n == 0) {
    say(problem, "no place before the end record");
    return -1;
  }
  return n;
}

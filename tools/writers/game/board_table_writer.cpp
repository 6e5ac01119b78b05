/*
 * Reads the text sources of the pilot records and mission offers, checks them and writes them out
 * as C++ tables. Each source line goes through a SourceCursor, which holds the first refusal for
 * the caller to pass on. The seen vectors are shared across the lines of one source: they catch
 * duplicates, and they make a pilot line come before its lines records. format_pilot_source goes
 * the other way, back to source text that parse_pilot_source reads.
 */
#include "tools/writers/game/board_table_writer.h"

#include <vector>

#include "tools/common/table_source.h"

namespace ves::tools {

namespace {

constexpr int64_t SHIP_TYPE_LAST = 17;
constexpr int64_t SKILL_LAST = 10;
constexpr int64_t SPEECH_MEMBER_LAST = 353;
constexpr int32_t UNREAD_WORDS[3] = {0, 2, 3};
constexpr int64_t OFFER_PICTURE_LAST = MISSION_OFFER_PICTURES - 1;

// Unused member slots hold -1, since 0 is a valid member number.
PILOT_RECORD empty_pilot() {
  PILOT_RECORD r{};
  for (PILOT_LINES& l : r.m_Lines)
    for (int16_t& m : l.m_Member) m = -1;
  return r;
}

bool parse_pilot(SourceCursor& c, PilotSource& s, std::vector<int>& seen) {
  int32_t n = 0;
  if (!c.integer("pilot", 0, PILOT_RECORD_COUNT - 1, &n)) return false;
  // seen holds the line on which each record was first given, with 0 for not yet, so the message
  // can point to it.
  if (seen[size_t(n)])
    return c.fail("pilot " + std::to_string(n) + " given twice (first on line " + std::to_string(seen[size_t(n)]) +
                  ")");
  seen[size_t(n)] = c.line();
  int16_t* h = s[size_t(n)].m_Header;
  int64_t fee = 0;
  if (!c.expect("role") || !c.integer("role", 0, 32767, &h[PILOT_WORD_ROLE])) return false;
  if (!c.expect("fee") || !c.integer("fee", 0, INT32_MAX, &fee)) return false;
  // The fee is split over two 16-bit words. 100000 is 0x186A0: the low word 0x86A0 is stored as
  // -31072 and the high word as 1.
  h[PILOT_WORD_FEE_LOW] = int16_t(uint16_t(fee & 0xFFFF));
  h[PILOT_WORD_FEE_HIGH] = int16_t(uint16_t(fee >> 16));
  if (!c.expect("ship") || !c.integer("ship", 0, SHIP_TYPE_LAST, &h[PILOT_WORD_SHIP])) return false;
  if (!c.expect("flag") || !c.integer("flag", -32768, 32767, &h[PILOT_WORD_FLAG])) return false;
  if (!c.expect("skills")) return false;
  for (int32_t k = 0; k < PILOT_SKILL_COUNT; ++k)
    if (!c.integer("skill", 0, SKILL_LAST, &h[PILOT_WORD_SKILLS + k])) return false;
  // The words part is optional; without it these three header words keep the 0 of empty_pilot.
  if (c.accept("words"))
    for (int32_t w : UNREAD_WORDS)
      if (!c.integer("word", -32768, 32767, &h[w])) return false;
  return c.end();
}

bool parse_lines_record(SourceCursor& c, PilotSource& s, const std::vector<int>& seen) {
  int32_t n = 0, k = 0;
  if (!c.integer("pilot", 0, PILOT_RECORD_COUNT - 1, &n) || !c.integer("category", 0, PILOT_LINE_CATEGORIES - 1, &k))
    return false;
  if (!seen[size_t(n)]) return c.fail("lines of pilot " + std::to_string(n) + " before its pilot line");
  PILOT_LINES& l = s[size_t(n)].m_Lines[k];
  // A nonzero count doubles as the mark that the category was given, which works because a
  // category without lines is refused below.
  if (l.m_Count) return c.fail("category " + std::to_string(k) + " of pilot " + std::to_string(n) + " given twice");
  while (!c.at_end()) {
    // Tested before the read, so that the slot written next is inside the array.
    if (l.m_Count == PILOT_LINES_PER_CATEGORY) return c.fail("more than 8 lines in a category");
    if (!c.integer("member", 0, SPEECH_MEMBER_LAST, &l.m_Member[l.m_Count])) return false;
    ++l.m_Count;
  }
  if (!l.m_Count) return c.fail("a category without lines");
  return true;
}

bool parse_offer(SourceCursor& c, OfferSource& s, std::vector<int>& seen) {
  int32_t row = 0;
  if (!c.integer("offer", 0, MISSION_OFFER_COUNT - 1, &row)) return false;
  if (seen[size_t(row)])
    return c.fail("offer " + std::to_string(row) + " given twice (first on line " + std::to_string(seen[size_t(row)]) +
                  ")");
  seen[size_t(row)] = c.line();
  MISSION_OFFER_ROW& r = s[size_t(row)];
  if (!c.expect("reward") || !c.integer("reward", 0, INT32_MAX, &r.m_Reward)) return false;
  if (!c.expect("picture") || !c.integer("picture", 0, OFFER_PICTURE_LAST, &r.m_Picture)) return false;
  if (!c.expect("flag") || !c.integer("flag", INT32_MIN, INT32_MAX, &r.m_Flag)) return false;
  return c.end();
}

// Every line through the parser of its keyword.
template <class SOURCE, class PARSE>
bool parse_lines(const std::string& text, const char* keyword, SOURCE& s, std::vector<int>& seen, PARSE parse,
                 std::string* error) {
  // Serves sources with one kind of record. The parse function's own result isn't used: the
  // cursor's state decides whether the line is accepted.
  const auto lines = split_source(text, error);
  if (!lines) return false;
  for (const SourceLine& line : *lines) {
    SourceCursor c(line);
    if (c.accept(keyword))
      parse(c, s, seen);
    else
      c.fail("unknown record '" + line.words[0].text + "'");
    if (!c.ok()) {
      *error = c.error();
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<PilotSource> parse_pilot_source(const std::string& text, std::string* error) {
  PilotSource s;
  // Pilots that the source leaves out keep this empty record and are no error, unlike offers,
  // which must all be given.
  s.fill(empty_pilot());
  std::vector<int> seen(PILOT_RECORD_COUNT, 0);
  const auto lines = split_source(text, error);
  if (!lines) return std::nullopt;
  for (const SourceLine& line : *lines) {
    SourceCursor c(line);
    if (c.accept("pilot"))
      parse_pilot(c, s, seen);
    else if (c.accept("lines"))
      parse_lines_record(c, s, seen);
    else
      c.fail("unknown record '" + line.words[0].text + "'");
    if (!c.ok()) {
      *error = c.error();
      return std::nullopt;
    }
  }
  return s;
}

std::optional<OfferSource> parse_offer_source(const std::string& text, std::string* error) {
  OfferSource s{};
  std::vector<int> seen(MISSION_OFFER_COUNT, 0);
  if (!parse_lines(text, "offer", s, seen, parse_offer, error)) return std::nullopt;
  // Runs after the whole text is read, since offers may come in any order; the first missing row
  // is the one reported.
  for (int32_t row = 0; row < MISSION_OFFER_COUNT; ++row)
    if (!seen[size_t(row)]) {
      *error = "end of source: no line for offer " + std::to_string(row);
      return std::nullopt;
    }
  return s;
}

// Returns the first member used by a pilot but absent from spoken, or an empty string when there
// is none.
std::string check_pilot_members(const PilotSource& pilots, const std::set<int32_t>& spoken) {
  for (int32_t n = 0; n < PILOT_RECORD_COUNT; ++n)
    for (int32_t k = 0; k < PILOT_LINE_CATEGORIES; ++k) {
      const PILOT_LINES& l = pilots[size_t(n)].m_Lines[k];
      for (int32_t m = 0; m < l.m_Count && m < PILOT_LINES_PER_CATEGORY; ++m)
        if (!spoken.count(l.m_Member[m]))
          return "pilot " + std::to_string(n) + " category " + std::to_string(k) + ": member " +
                 std::to_string(l.m_Member[m]) + " has no line in the voice source";
    }
  return "";
}

std::string format_pilot_source(const PilotSource& pilots) {
  std::string out;
  for (int32_t n = 0; n < PILOT_RECORD_COUNT; ++n) {
    const PILOT_RECORD& r = pilots[size_t(n)];
    // A record with a zero header and no lines is left out. Reading the text back restores it,
    // because parse_pilot_source starts from empty records.
    bool used = false;
    for (int16_t w : r.m_Header) used = used || w;
    for (const PILOT_LINES& l : r.m_Lines) used = used || l.m_Count;
    if (!used) continue;
    const int16_t* h = r.m_Header;
    // The casts to uint16_t stop a negative low word from spreading its sign into the high bits:
    // -31072 becomes 34464, and with 1 in the high word the fee is 100000 again.
    const int64_t fee = int64_t(uint16_t(h[PILOT_WORD_FEE_LOW])) | (int64_t(uint16_t(h[PILOT_WORD_FEE_HIGH])) << 16);
    append_format(out, "pilot %d role %d fee %lld ship %d flag %d skills %d %d %d %d", n, h[PILOT_WORD_ROLE],
                  static_cast<long long>(fee), h[PILOT_WORD_SHIP], h[PILOT_WORD_FLAG], h[PILOT_WORD_SKILLS],
                  h[PILOT_WORD_SKILLS + 1], h[PILOT_WORD_SKILLS + 2], h[PILOT_WORD_SKILLS + 3]);
    // The same words, in the same order, as UNREAD_WORDS. They are written only when one is
    // nonzero, as the parser takes missing ones as 0.
    if (h[0] || h[2] || h[3]) append_format(out, " words %d %d %d", h[0], h[2], h[3]);
    out += "\n";
    // These follow the pilot's own line because parse_lines_record refuses them before it.
    for (int32_t k = 0; k < PILOT_LINE_CATEGORIES; ++k) {
      const PILOT_LINES& l = r.m_Lines[k];
      if (l.m_Count <= 0) continue;
      append_format(out, "lines %d %d", n, k);
      for (int32_t m = 0; m < l.m_Count && m < PILOT_LINES_PER_CATEGORY; ++m) append_format(out, " %d", l.m_Member[m]);
      out += "\n";
    }
  }
  return out;
}

// Writes every record, empty ones too, because a pilot's number is its index in the array.
std::string write_pilot_tables(const PilotSource& pilots) {
  std::string out =
      "// The pilot records, made by make_tables from the pilot source: edit "
      "the\n"
      "// source, not this file.\n"
      "#include \"game/state/pilot_records.h\"\n\n"
      "const PILOT_RECORD pilot_records[PILOT_RECORD_COUNT] = {\n";
  for (const PILOT_RECORD& r : pilots) {
    out += "    {{";
    for (int32_t w = 0; w < PILOT_HEADER_WORDS; ++w) append_format(out, w ? ", %d" : "%d", r.m_Header[w]);
    out += "},\n     {";
    for (int32_t k = 0; k < PILOT_LINE_CATEGORIES; ++k) {
      const PILOT_LINES& l = r.m_Lines[k];
      append_format(out, "%s{%d, {", k ? ", " : "", l.m_Count);
      // All slots are written, the unused ones as -1. If they were left out, the C++ initializer
      // would fill them with 0, a valid member number.
      for (int32_t m = 0; m < PILOT_LINES_PER_CATEGORY; ++m) append_format(out, m ? ", %d" : "%d", l.m_Member[m]);
      out += "}}";
    }
    out += "}},\n";
  }
  return out + "};\n";
}

// Rows are written in offer order without their numbers, so the position in the table is what
// identifies an offer.
std::string write_offer_tables(const OfferSource& offers) {
  std::string out =
      "// The mission offer table, made by make_tables from the offer source: "
      "edit\n"
      "// the source, not this file.\n"
      "#include \"game/state/mission_offers.h\"\n\n"
      "const MISSION_OFFER_ROW mission_offer_table[MISSION_OFFER_COUNT] = {\n";
  for (const MISSION_OFFER_ROW& r : offers)
    append_format(out, "    {%d, %d, %d},\n", r.m_Reward, r.m_Picture, r.m_Flag);
  return out + "};\n";
}

}  // namespace ves::tools

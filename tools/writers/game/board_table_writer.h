// Writes the bulletin board's compiled tables as C++ files from their
// readable sources (tools/common/table_source.h gives the words, comments
// and quoted texts), one record a line:
//
// The pilot records (game/state/pilot_records.h):
//   pilot N role R fee F ship S flag G skills A B C D [words W0 W2 W3]
//   lines N CATEGORY MEMBER...
// N 0-111, each at most once; fee 0-2147483647, ship 0-17, skills 0-10
// each, words (the header words 0, 2 and 3, not read in flight) any s16.
// Pilots not given are all 0. A lines record gives one of a pilot's 12
// line categories (0-11, each at most once, after the pilot's line) its
// 1-8 SPEECH.BIG members (0-353); categories not given are empty (count 0,
// members -1).
//
// The mission offer table (game/state/mission_offers.h):
//   offer ROW reward R picture P flag F
// every row 0-99 exactly once; picture 0-11 (BBS_ shapes 47-58).
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>

#include "game/state/mission_offers.h"
#include "game/state/pilot_records.h"

namespace ves::tools {

using PilotSource = std::array<PILOT_RECORD, PILOT_RECORD_COUNT>;
using OfferSource = std::array<MISSION_OFFER_ROW, MISSION_OFFER_COUNT>;

// Empty, with "line N: reason" (or "end of source: reason") in *error, when
// the source is malformed or breaks a rule.
std::optional<PilotSource> parse_pilot_source(const std::string& text, std::string* error);
std::optional<OfferSource> parse_offer_source(const std::string& text, std::string* error);

// Empty, or "pilot N category K: member M has no line in the voice source"
// for the first member that the voice source does not speak.
std::string check_pilot_members(const PilotSource& pilots, const std::set<int32_t>& spoken);

// The pilots' source form: a pilot line for every pilot whose record is not
// all 0, then its lines records.
std::string format_pilot_source(const PilotSource& pilots);

// The C++ files that define pilot_records and mission_offer_table.
std::string write_pilot_tables(const PilotSource& pilots);
std::string write_offer_tables(const OfferSource& offers);

}  // namespace ves::tools

// Writes the start state of a new game in GAMEFLOW.IFF form INIT from its
// readable source: chunk BITS (the s16 numbers of the gameflow flags a new
// game sets) and chunk VARS (s16 index and s16 value pairs for gamevars).
// Source lines:
//   flag N        set gameflow flag N
//   var I V       gamevar I starts at V
// Numbers are decimal s16 values (-32768..32767), in file order; the game
// checks their ranges. Blank lines and text after # are left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

struct StartState {
  std::vector<int16_t> flags;
  std::vector<std::pair<int16_t, int16_t>> vars;  // index, value
};

// The start state of a source. Empty, with the line and the reason in
// *error, when the source is malformed.
std::optional<StartState> parse_start_source(const std::string& source, std::string* error);

// The chunks' data: BITS the flag numbers, VARS the pairs, s16 little-endian.
Bytes write_start_bits(const StartState& state);
Bytes write_start_vars(const StartState& state);

}  // namespace ves::tools

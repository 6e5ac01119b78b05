/*
 * Reads a new game's start state from text lines and turns it into the data of two chunks.
 * parse_start_source collects flag numbers and index-value pairs in file order and stops at the
 * first bad line. The two write functions then store the parsed lists as little-endian 16-bit
 * words and check nothing further.
 */
#include "tools/writers/game/start_state_writer.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace ves::tools {

namespace {

// A decimal s16 word; false when it is not one.
bool s16_word(const std::string& word, int16_t* out) {
  if (word.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would refuse a
  // good word.
  errno = 0;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (errno || *end || v < -32768 || v > 32767) return false;
  *out = int16_t(v);
  return true;
}

}  // namespace

std::optional<StartState> parse_start_source(const std::string& source, std::string* error) {
  StartState state;
  std::istringstream in(source);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string kind, a, b, extra;
    words >> kind >> a >> b >> extra;
    int16_t x = 0, y = 0;
    if (kind.empty()) continue;
    if (kind == "flag" && s16_word(a, &x) && b.empty()) {
      state.flags.push_back(x);
    } else if (kind == "var" && s16_word(a, &x) && s16_word(b, &y) && extra.empty()) {
      state.vars.emplace_back(x, y);
    } else {
      if (error) *error = "line " + std::to_string(number) + ": expected \"flag N\" or \"var I V\" with s16 numbers";
      return std::nullopt;
    }
  }
  return state;
}

Bytes write_start_bits(const StartState& state) {
  ByteWriter w;
  // The cast keeps the bits: -1 is stored as FF FF.
  for (int16_t flag : state.flags) w.le16(uint16_t(flag));
  return w.take();
}

Bytes write_start_vars(const StartState& state) {
  ByteWriter w;
  for (const auto& [index, value] : state.vars) w.le16(uint16_t(index)).le16(uint16_t(value));
  return w.take();
}

}  // namespace ves::tools

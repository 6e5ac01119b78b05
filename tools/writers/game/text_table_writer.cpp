/*
 * Turns numbered text lines into a block of offsets and NUL-ended Latin-1 texts, and texts back
 * into such lines. parse_text_source reads a line's number and hands the rest to decode_text;
 * write_text_table lays out the resulting list. format_text_source goes the other way through
 * text_source_line, whose escapes and UTF-8 decode_text must accept, so those two have to change
 * together.
 */
#include "tools/writers/game/text_table_writer.h"

#include <cstdio>

namespace ves::tools {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes the escapes and the UTF-8 of one text into Latin-1 bytes.
std::optional<std::string> decode_text(const std::string& in, std::string* why) {
  std::string out;
  for (size_t i = 0; i < in.size();) {
    const uint8_t c = uint8_t(in[i]);
    if (c == '\\') {
      // A backslash at the very end gives 0 here, which matches no escape and is refused as
      // unknown.
      const char e = i + 1 < in.size() ? in[i + 1] : 0;
      if (e == 'n' || e == '\\') {
        out += e == 'n' ? '\n' : '\\';
        i += 2;
      } else if (e == 'x' && i + 3 < in.size() && hex_digit(in[i + 2]) >= 0 && hex_digit(in[i + 3]) >= 0) {
        const int v = hex_digit(in[i + 2]) * 16 + hex_digit(in[i + 3]);
        if (v == 0) {
          *why = "\\x00 would end the text";
          return std::nullopt;
        }
        out += char(v);
        i += 4;
      } else {
        *why = "unknown escape";
        return std::nullopt;
      }
    } else if (c < 0x80) {
      out += char(c);
      ++i;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < in.size() && (uint8_t(in[i + 1]) & 0xC0) == 0x80) {
      // Five bits come from the first byte and six from the second: C3 A9 gives 0x03 << 6 | 0x29 =
      // 0xE9.
      const uint32_t code = uint32_t(c & 0x1F) << 6 | (uint8_t(in[i + 1]) & 0x3F);
      // First bytes C0 and C1 give codes below 0x80; C4 and up give codes above 0xFF.
      if (code < 0x80 || code > 0xFF) {
        *why = code < 0x80 ? "overlong UTF-8" : "a character outside Latin-1";
        return std::nullopt;
      }
      out += char(code);
      i += 2;
    } else {
      *why = (c & 0xC0) == 0x80 || (c & 0xE0) == 0xC0 ? "broken UTF-8" : "a character outside Latin-1";
      return std::nullopt;
    }
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::string>> parse_text_source(const std::string& source, std::string* error) {
  std::vector<std::string> texts;
  std::vector<bool> given;
  size_t line_start = 0;
  for (int line_number = 1; line_start < source.size(); ++line_number) {
    size_t end = source.find('\n', line_start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(line_start, end - line_start);
    // After a last line without a newline this is one past the size, which ends the loop.
    line_start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto fail = [&](const std::string& why) {
      if (error) *error = "line " + std::to_string(line_number) + ": " + why;
      return std::nullopt;
    };
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    size_t at = 0;
    uint32_t n = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
      n = n * 10 + uint32_t(line[at++] - '0');
      // Tested after each digit, so a long number is refused before n can overflow.
      if (n > TEXT_SOURCE_MAX_NUMBER) return fail("text number above " + std::to_string(TEXT_SOURCE_MAX_NUMBER));
    }
    if (at == 0 || at >= line.size() || line[at] != ':') return fail("expected N: text");
    ++at;
    if (at < line.size() && line[at] == ' ') ++at;
    std::string why;
    std::optional<std::string> text = decode_text(line.substr(at), &why);
    if (!text) return fail(why);
    // Growing leaves skipped numbers empty and not given, so a later line may still supply them.
    if (n >= texts.size()) {
      texts.resize(n + 1);
      given.resize(n + 1);
    }
    if (given[n]) return fail("text " + std::to_string(n) + " given twice");
    given[n] = true;
    texts[n] = *text;
  }
  return texts;
}

Bytes write_text_table(const std::vector<std::string>& texts) {
  ByteWriter w;
  // Offsets count from the block's start, past 4 bytes for each text: "ab" and "" get 8 and 8 + 3
  // = 11.
  size_t offset = 4 * texts.size();
  for (const std::string& t : texts) {
    w.le32(uint32_t(offset));
    offset += t.size() + 1;
  }
  for (const std::string& t : texts) w.zstring(t);
  return w.take();
}

std::string text_source_line(uint32_t n, const std::string& text) {
  std::string out = std::to_string(n) + ": ";
  for (char ch : text) {
    const uint8_t c = uint8_t(ch);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else if (c >= 0xA0) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += ch;
    }
  }
  return out;
}

std::string format_text_source(const std::vector<std::string>& texts) {
  std::string out;
  for (size_t n = 0; n < texts.size(); ++n)
    if (!texts[n].empty() || n + 1 == texts.size()) out += text_source_line(uint32_t(n), texts[n]) + "\n";
  return out;
}

}  // namespace ves::tools

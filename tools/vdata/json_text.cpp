/*
 * Re-encodes Latin-1 bytes as UTF-8, with control bytes escaped for JSON or shown as dots for
 * people.
 */
#include "tools/vdata/json_text.h"

#include <cstdio>

namespace ves::tools {

static void put_latin1(std::string& out, unsigned char c) {
  if (c < 0x80) {
    out += char(c);
  } else {
    // Code points 0x80 to 0xFF take two bytes: the top two bits go into the first, the low six
    // into the second, so 0xE9 becomes 0xC3 0xA9.
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string json_string(std::string_view latin1) {
  std::string out = "\"";
  for (unsigned char c : latin1) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          put_latin1(out, c);
        }
    }
  }
  return out + "\"";
}

std::string latin1_text(std::string_view latin1) {
  std::string out;
  for (unsigned char c : latin1) {
    if (c < 0x20 || c == 0x7F)
      out += '.';
    else
      put_latin1(out, c);
  }
  return out;
}

}  // namespace ves::tools

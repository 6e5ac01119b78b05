/*
 * Converts news texts between their raw escape bytes and the brace words. Both directions walk the
 * input once, try the rows of one shared table at the current position and copy ordinary
 * characters through, so a new escape needs just a new row and its word in the error text.
 */
#include "tools/writers/game/news_text.h"

#include <cstdio>

namespace ves::tools {

namespace {

struct NEWS_ESCAPE {
  const char* word;
  const char* bytes;
};

const NEWS_ESCAPE news_escapes[] = {
    {"{planet}", "\xF9\x81"},
    {"{reporter}", "\xF9\x82"},
    {"{upper}", "\xFB"},
    {"{/upper}", "\xFA"},
};

}  // namespace

std::optional<std::string> news_text_bytes(const std::string& words, std::string* error) {
  std::string out;
  for (size_t i = 0; i < words.size();) {
    // Unsigned because a plain char may be signed, and a byte such as 0xF9 would then compare as
    // negative and pass the test below.
    const unsigned char c = static_cast<unsigned char>(words[i]);
    if (c > 127) {
      *error = "a byte above 127 at " + std::to_string(i);
      return std::nullopt;
    }
    if (c != '{' && c != '}') {
      out += char(c);
      ++i;
      continue;
    }
    bool known = false;
    for (const NEWS_ESCAPE& e : news_escapes)
      if (words.compare(i, std::string(e.word).size(), e.word) == 0) {
        out += e.bytes;
        i += std::string(e.word).size();
        known = true;
        break;
      }
    if (!known) {
      *error = "an unknown escape at " + std::to_string(i) + " (known: {planet}, {reporter}, {upper}, {/upper})";
      return std::nullopt;
    }
  }
  return out;
}

std::string news_text_words(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    // Both bytes must match: F9 81 becomes {planet}, but F9 83 matches no row and comes out as
    // \xF9\x83.
    bool known = false;
    for (const NEWS_ESCAPE& e : news_escapes)
      if (bytes.compare(i, std::string(e.bytes).size(), e.bytes) == 0) {
        out += e.word;
        i += std::string(e.bytes).size();
        known = true;
        break;
      }
    if (known) continue;
    const unsigned char c = static_cast<unsigned char>(bytes[i++]);
    if (c > 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out;
}

}  // namespace ves::tools

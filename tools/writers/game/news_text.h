// The escapes of booth texts written as words, for readable sources and
// listings of news items: {planet} the news planet's name (0xF9 0x81),
// {reporter} the news reporter (0xF9 0x82), {upper} and {/upper} capitals on
// and off (0xFB, 0xFA).
#pragma once

#include <optional>
#include <string>

namespace ves::tools {

// The text with its words turned into escape bytes; empty, with the reason
// in *error, for an unknown {word}, a lone brace or a byte above 127.
std::optional<std::string> news_text_bytes(const std::string& words, std::string* error);

// The bytes with their escapes written as words; other bytes above 127 as
// \xNN.
std::string news_text_words(const std::string& bytes);

}  // namespace ves::tools

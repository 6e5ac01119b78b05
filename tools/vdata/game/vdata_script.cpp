// vdata script [--json] NAME: a script chunk (CODE, INTR, FILM, INIT) in
// the text form of tools/writers/scenes/script_text.h.
#include <cstdio>
#include <string>

#include "game/script/script_tokens.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/listing_args.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/scenes/script_text.h"

namespace {

// Whether the interpreter's copy holds the script up to its end token: the
// first one in the chunk, else the one its loader appends.
bool fits_the_copy(const std::vector<uint16_t>& words) {
  // Stops at the first end token. With none in the chunk, end is words.size(), the index where the
  // appended token would go.
  size_t end = 0;
  while (end < words.size() && words[end] != TOKEN_END) ++end;
  // The token takes a word as well, so its index must be below SCRIPT_COPY_WORDS: that many words
  // ahead of the token is already one too many.
  return int32_t(end) < SCRIPT_COPY_WORDS;
}

void print_json(const char* name, const std::vector<uint16_t>& words) {
  using ves::tools::json_string;
  std::printf("{\"name\": %s, \"fits\": %s, \"words\": [", json_string(name).c_str(),
              fits_the_copy(words) ? "true" : "false");
  for (size_t i = 0; i < words.size(); ++i) std::printf("%s%u", i ? ", " : "", words[i]);
  std::printf("], \"instructions\": [");
  const auto lines = ves::tools::disassemble_script_lines(words);
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    // line.at counts 16-bit words while the printed offset is in bytes, so a line at word 3 shows
    // offset 6.
    std::printf("%s{\"offset\": %zu, \"words\": [", i ? ", " : "", 2 * line.at);
    // line.at and line.count index into words, so this must be the same vector that was
    // disassembled.
    for (size_t k = 0; k < line.count; ++k) std::printf("%s%u", k ? ", " : "", words[line.at + k]);
    std::printf("], \"depth\": %d, \"text\": %s", line.depth, json_string(line.text).c_str());
    // The "note" key is left out when there is no note, so readers of the JSON must treat it as
    // optional.
    if (!line.note.empty()) std::printf(", \"note\": %s", json_string(line.note).c_str());
    std::printf("}");
  }
  std::printf("]}\n");
}

int run(int argc, char** argv) {
  bool json = false;
  const char* name = ves::tools::listing_args(argc, argv, &json);
  if (!name) return 2;
  std::string error;
  const auto bytes = ves::tools::load_data(name, &error);
  if (!bytes) {
    std::fprintf(stderr, "vdata script: %s: %s\n", name, error.c_str());
    return 2;
  }
  const std::vector<uint16_t> words = ves::tools::script_words(bytes->data(), bytes->size());
  if (json) {
    print_json(name, words);
    return 0;
  }
  std::fputs(ves::tools::disassemble_script(words).c_str(), stdout);
  // Written to stdout as a # line after the listing; the JSON form carries the same result in
  // "fits". The exit code stays 0 either way.
  if (!fits_the_copy(words))
    std::printf("# the game ends this script: it does not fit %d words with its end token\n", SCRIPT_COPY_WORDS);
  return 0;
}

}  // namespace

VDATA_COMMAND(script, "script", "[--json] NAME", run);

// Placeholder of the script interpreter until it is built: the call is
// logged with the script's first tokens and nothing runs.
#include <cstdio>
#include <string>

#include "engine/core/placeholder_log.h"
#include "engine/data/byte_order.h"
#include "game/script/script.h"
#include "game/state/game_state.h"

namespace {

constexpr int LOGGED_TOKENS = 16;
constexpr int SCRIPT_WORDS = 120;  // the interpreter's copy holds no more

}  // namespace

int32_t run_script(const uint8_t* script) {
  std::string tokens;
  for (int i = 0; i < SCRIPT_WORDS; ++i) {
    const uint16_t token = ves::read_le16(script + 2 * i);
    if (token == SCRIPT_END_TOKEN) break;
    if (i == LOGGED_TOKENS) {
      tokens += " ...";
      break;
    }
    char text[8];
    std::snprintf(text, sizeof text, " 0x%04X", token);
    tokens += text;
  }
  ves::placeholder_call("run_script%s", tokens.c_str());
  return player_state.m_Credits;
}

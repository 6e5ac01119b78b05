/*
 * Holds the rules for frame words, channel scripts and frame tables, working on words already in
 * memory. decode_channel_command alone knows how long each command is; channel_script_problem
 * walks a whole script with it, and the ambient player steps with it, so both split a script
 * alike. The checks return an empty string, not null, when they find nothing.
 */
#include "game/scenes/scene_format.h"

#include <cstdio>

int32_t frame_words_of_type(int32_t type) {
  switch (type) {
    case OBJECT_HOVER_PING_PONG:
      // Normal first and last, then hover first and last.
      return 4;
    case OBJECT_IDLE_HOVER:
      // First, idle end and hover end.
      return 3;
    case OBJECT_LOOP:
    case OBJECT_HOVER_RUN:
    case OBJECT_PING_PONG:
      return 2;
    default:
      return 0;
  }
}

const char* frame_order_problem(int32_t type, const int16_t* f) {
  // The steps run from a first frame up until they meet an end: an end below
  // its first is never met, and the frame climbs past the set.
  switch (type) {
    case OBJECT_HOVER_PING_PONG:
      if (f[0] > f[1]) return "FRAM first above last";
      return f[2] > f[3] ? "FRAM hover first above hover last" : "";
    case OBJECT_LOOP:
    case OBJECT_HOVER_RUN:
    case OBJECT_PING_PONG:
      return f[0] > f[1] ? "FRAM first above last" : "";
    case OBJECT_IDLE_HOVER:
      if (f[1] < f[0]) return "FRAM idle end below first";
      return f[2] < f[0] ? "FRAM hover end below first" : "";
    default:
      return "";
  }
}

bool type_is_clickable(int32_t type) {
  return type == OBJECT_HOVER_PING_PONG || type == OBJECT_HOVER_RUN || type == OBJECT_HOT_SPOT ||
         type == OBJECT_IDLE_HOVER;
}

// Returns the command's length in words, or 0 at an end, an unknown code or a command cut off by
// count; out is then left untouched.
int32_t decode_channel_command(const int16_t* words, int32_t count, int32_t at, CHANNEL_COMMAND* out) {
  if (at < 0 || at >= count) return 0;
  CHANNEL_COMMAND c;
  c.m_Command = words[at];
  if (c.m_Command == CHANNEL_END || c.m_Command < CHANNEL_BOTH_FADES) return 0;
  int32_t p = at + 1;
  // Takes the next word, or fails at count, so a truncated command is not read past its end.
  auto next = [&](int16_t& field) {
    if (p >= count) return false;
    field = words[p++];
    return true;
  };
  // A word of 0 or more is itself the sample number; a negative code has the sample in the word
  // after it.
  if (c.m_Command >= 0)
    c.m_Sample = c.m_Command;
  else if (!next(c.m_Sample))
    return 0;
  if (!next(c.m_Pan) || !next(c.m_Loops) || !next(c.m_Pitch)) return 0;
  if (c.m_Command <= CHANNEL_PLAY_VOLUME && !next(c.m_Volume)) return 0;
  // The delay word exists only for a loop count other than 0: 7, 64, 1, 0, 300 is one command of
  // five words, while 7, 64, 0, 0 is complete with four.
  if (c.m_Loops != 0 && !next(c.m_Delay)) return 0;
  c.m_PanFade = c.m_Command == CHANNEL_PAN_FADE || c.m_Command == CHANNEL_BOTH_FADES;
  c.m_VolumeFade = c.m_Command == CHANNEL_VOLUME_FADE || c.m_Command == CHANNEL_BOTH_FADES;
  if (c.m_PanFade && !(next(c.m_Pan2.m_Target) && next(c.m_Pan2.m_Step) && next(c.m_Pan2.m_Interval))) return 0;
  if (c.m_VolumeFade && !(next(c.m_Volume2.m_Target) && next(c.m_Volume2.m_Step) && next(c.m_Volume2.m_Interval)))
    return 0;
  c.m_Words = p - at;
  *out = c;
  return c.m_Words;
}

int32_t channel_script_length(const int16_t* words, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (words[i] == CHANNEL_END) return i + 1;
  // Without a -1 the whole count is returned, so the caller has to look at the last word to tell
  // the two cases apart.
  return count;
}

const char* channel_script_problem(const int16_t* words, int32_t count) {
  const int32_t length = channel_script_length(words, count);
  if (length > CHANNEL_SCRIPT_WORDS) return "channel script over 150 words";
  if (length == 0 || words[length - 1] != CHANNEL_END) return "channel script without its -1";
  // The commands must end exactly at the -1: a -1 among a command's words
  // ends the script in its middle.
  const int32_t end = length - 1;
  CHANNEL_COMMAND c;
  for (int32_t at = 0; at < end;) {
    // Tested apart from the decoder, which answers 0 both for an unknown code and for a command
    // that is cut short.
    if (words[at] < CHANNEL_BOTH_FADES) return "unknown channel command";
    // Given end as the limit, so the closing -1 cannot be taken as an operand. In 7, 64, 1, -1,
    // 300, -1 the script ends at the fourth word and the command lacks its pitch.
    const int32_t n = decode_channel_command(words, end, at, &c);
    if (n == 0) return "channel command runs past the script's -1";
    at += n;
  }
  return "";
}

const char* frame_table_problem(const uint8_t* bytes, int32_t size, int32_t frames) {
  // Stops at the first -1; entries behind it are not checked, as the animation wraps there and
  // does not reach them.
  for (int32_t at = 0; at + 2 <= size; at += 2) {
    const int16_t frame = ves::read_le16s(bytes + at);
    // The step wraps at the -1 to entry 0 and goes on past it: entry 0 must
    // be a frame.
    if (frame == -1) return at == 0 ? "TABL without a frame before its -1" : "";
    if (frame < 0 || frame >= frames) return "TABL frame outside the GRAF set";
  }
  return "TABL without -1";
}

void format_scene_problem(char* out, size_t n, const char* member, int32_t scene, const char* part, int32_t index,
                          const char* problem) {
  // A null part leaves out both the part and its index. Scene 7 prints as 0007, and text longer
  // than n is cut.
  if (part)
    std::snprintf(out, n, "Scene (%04d) in %s, %s %d: %s\n", scene, member, part, index, problem);
  else
    std::snprintf(out, n, "Scene (%04d) in %s: %s\n", scene, member, problem);
}

/*
 * Converts mission scripts between a readable source and lists of 32-bit command words, and packs
 * them into an IFF file. One syntax table drives the assembler, the disassembler and the printed
 * syntax, so a change to a command there reaches all three. Texts take a separate path, where
 * named escapes such as {jumps} become control bytes and back. Pool entries are checked against
 * those read so far, so a pool line must come before the commands that use it. The disassembler
 * applies the same range checks as the assembler and refuses words that the source form cannot
 * express.
 */
#include "tools/writers/game/mission_writer.h"

#include <charconv>
#include <cstdio>
#include <map>

#include "game/script/mission_script.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "space/geo/object_types.h"
#include "tools/common/table_source.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/game/text_table_writer.h"
#include "tools/writers/packing/huffman_writer.h"

namespace ves::tools {

namespace {

// The position here is the text's index within its script, in memory and in the written text
// table.
const char* const TEXT_KEYS[MISSION_TEXTS_PER_SCRIPT] = {"offer", "objective", "success", "failure"};

// What an operand is, which decides the words it takes and its range.
enum class ARG {
  P,        // a number or pK
  V,        // a plain number
  VP,       // a plain number or pK taken as it is
  SYSTEM,   // current, or as P
  TYPE,     // ship type 1-135
  EVENT,    // 0-12
  CODE,     // none, player or a record difference
  KIND,     // a counter kind
  POOL,     // a pool entry
  FOLLOW,   // free or a number
  FOLLOWP,  // free, a number or pK
  FLAG,     // none or 0-543
  GAMEVAR,  // none or 0-48
  RELEASE,  // keep, type, jump or a number
};

// One piece of a command's syntax: a keyword, or an operand; an optional
// operand comes with its keyword and is left out at its default.
struct PIECE {
  // An optional piece has a keyword and an operand at once, so a keyword alone does not mark a
  // plain keyword piece; m_Optional must be tested too.
  const char* m_Keyword;  // null for an operand
  ARG m_Arg;
  bool m_Optional;
  int32_t m_Default;
};

// A command's number, its pieces in source order, and the description that is used only in the
// printed syntax.
struct SYNTAX {
  int32_t m_Command;
  std::vector<PIECE> m_Pieces;
  const char* m_What;
};

// Short builders that keep the table readable: a fixed keyword, a required operand, and an
// optional operand with its keyword and default. The ARG and default given to a fixed keyword are
// placeholders.
PIECE K(const char* k) { return {k, ARG::V, false, 0}; }
PIECE A(ARG a) { return {nullptr, a, false, 0}; }
PIECE O(const char* k, ARG a, int32_t d) { return {k, a, true, d}; }

// Keywords produce no words; a command is its number followed by its operands, each one word, or
// two when it is a parameter. So "counter event 3 value p2 needs 1 kind met" becomes 4, 3, the
// parameter mark, 2, 1, 0.
const std::vector<SYNTAX>& syntax_table() {
  static const std::vector<SYNTAX> table = {
      {0, {K("nop")}, "nothing"},
      {1, {K("system"), A(ARG::SYSTEM)}, "the mission system"},
      {2, {K("end")}, "the end of the script"},
      {3,
       {K("ship"), K("type"), A(ARG::TYPE), K("strategy"), A(ARG::P), O("saved", ARG::P, 0), K("at"), A(ARG::P),
        A(ARG::P), A(ARG::P), O("leader", ARG::CODE, CODE_NONE), O("target", ARG::CODE, CODE_NONE), K("clan"),
        A(ARG::P)},
       "a new mission ship, at the mission system's cell plus X Y Z"},
      {4, {K("counter"), K("event"), A(ARG::EVENT), K("value"), A(ARG::P), K("needs"), A(ARG::P), K("kind"), A(ARG::KIND)},
       "a counter for the ship's event"},
      {5, {K("link"), K("event"), A(ARG::EVENT), K("value"), A(ARG::P)}, "the ship's event moves the last counter"},
      {6, {K("spawn")}, "in flight: the ship into the flight"},
      {7, {K("name"), A(ARG::POOL)}, "the ship's name"},
      {8, {K("pilot"), A(ARG::P)}, "the ship's pilot"},
      {9, {K("life"), A(ARG::P)}, "the ship's LIFE"},
      {10, {K("destination"), A(ARG::P)}, "the ship's destination nav point"},
      {11, {K("role"), A(ARG::P)}, "the ship's role"},
      {12, {K("damage"), A(ARG::P)}, "damage flags added to the ship"},
      {13, {K("wingman")}, "the ship's wingman flag word 1"},
      {14, {K("nop"), K("14")}, "nothing"},
      {15, {K("nop"), K("15")}, "nothing"},
      {16, {K("nop"), K("16")}, "nothing"},
      {17, {K("nop"), K("17")}, "nothing"},
      {18, {K("bay"), K("type"), A(ARG::TYPE), K("strategy"), A(ARG::P), K("word"), A(ARG::P)},
       "a ship in the ship's first free bay"},
      {19,
       {K("bay"), K("counter"), K("event"), A(ARG::EVENT), K("value"), A(ARG::P), K("needs"), A(ARG::P), K("kind"),
        A(ARG::KIND)},
       "a counter for the bay ship's event"},
      {20, {K("bay"), K("link"), K("event"), A(ARG::EVENT), K("value"), A(ARG::P)},
       "the bay ship's event moves the last bay counter"},
      {21, {K("bay"), K("name"), A(ARG::POOL)}, "the bay ship's name"},
      {22, {K("bay"), K("pilot"), A(ARG::P)}, "the bay ship's pilot"},
      {23, {K("copies"), A(ARG::P), K("offset"), A(ARG::P), A(ARG::P), A(ARG::P)},
       "copies of the ship, each following the one before"},
      {24, {K("nop"), K("24")}, "nothing"},
      {25, {K("nop"), K("25")}, "nothing"},
      {26, {K("question")}, "outcomes ask the player first"},
      {27, {K("question"), K("27")}, "outcomes ask the player first"},
      {28, {K("needs"), A(ARG::P)}, "more counts needed"},
      {29, {K("deadline"), A(ARG::V)}, "the frame deadline, frames from now"},
      {30, {K("landings"), A(ARG::V)}, "landings left"},
      {31, {K("follow-up"), A(ARG::FOLLOW), A(ARG::FOLLOWP)}, "follow-up scripts on success and failure"},
      {32, {K("message"), A(ARG::V), A(ARG::VP)}, "messages on success and failure"},
      {33, {K("keep"), K("33"), A(ARG::V), A(ARG::VP)}, "values kept with the slot"},
      {34, {K("reward"), A(ARG::V), A(ARG::VP)}, "rewards on success and failure"},
      {35, {K("keep"), K("35"), A(ARG::V), A(ARG::VP)}, "values kept with the slot"},
      {36, {K("keep"), K("36"), A(ARG::V), A(ARG::VP)}, "values kept with the slot"},
      {37, {K("flags"), K("set"), A(ARG::FLAG), A(ARG::FLAG)}, "flags set on success and failure"},
      {38, {K("gamevars"), A(ARG::GAMEVAR), A(ARG::P), A(ARG::GAMEVAR), A(ARG::P)},
       "gamevars set on success and failure"},
      {39, {K("release"), A(ARG::RELEASE)}, "how the ships go when it ends in flight"},
      {40, {K("flags"), K("clear"), A(ARG::FLAG), A(ARG::FLAG)}, "flags cleared on success and failure"},
  };
  return table;
}

// A word that stands for a fixed value, used in both directions.
struct NAMED {
  const char* m_Name;
  int32_t m_Value;
};

// Other numbers are accepted for a kind as well, since in_range sets no limits for it; these names
// are just the readable form.
const std::vector<NAMED> KIND_NAMES = {
    {"met", 0},      {"failed", 1},         {"launch", 2},        {"bonus", 3},         {"penalty", 4},
    {"destroy", 5},  {"jump", 6},           {"resume", 7},        {"empty-bays", 8},    {"repair", 9},
    {"type-strategy", 10}, {"join", 11},    {"repair-leader", 12}, {"repair-target", 13}, {"destroy-leader", 14},
    {"kill-target", 15}, {"remove", 16},    {"none", -1},
};
const std::vector<NAMED> RELEASE_NAMES = {{"keep", 0}, {"type", 1}, {"jump", 2}};

// Decides both whether pK is accepted and whether the mark's own value is forbidden as a plain
// number. A new ARG takes parameters unless it is listed here.
bool takes_param(ARG a) {
  switch (a) {
    case ARG::V:
    case ARG::FOLLOW:
    case ARG::RELEASE: return false;
    default: return true;
  }
}

// Names are tried before numbers when reading and when printing, so a flag of -1 is accepted as a
// number but is printed as none. Null means the operand has no names.
const std::vector<NAMED>* names_of(ARG a) {
  static const std::vector<NAMED> system = {{"current", MISSION_CURRENT_SYSTEM}};
  static const std::vector<NAMED> code = {{"none", CODE_NONE}, {"player", CODE_PLAYER}};
  static const std::vector<NAMED> follow = {{"free", FOLLOW_UP_FREE}};
  static const std::vector<NAMED> none = {{"none", -1}};
  switch (a) {
    case ARG::SYSTEM: return &system;
    case ARG::CODE: return &code;
    case ARG::KIND: return &KIND_NAMES;
    case ARG::FOLLOW:
    case ARG::FOLLOWP: return &follow;
    case ARG::FLAG:
    case ARG::GAMEVAR: return &none;
    case ARG::RELEASE: return &RELEASE_NAMES;
    default: return nullptr;
  }
}

// The range of a plain number of the kind; false when it is outside.
bool in_range(ARG a, int64_t v, size_t pool, std::string* why) {
  // Kinds without a case below may use the whole 32-bit range.
  int64_t low = INT32_MIN, high = INT32_MAX;
  const char* what = "number";
  switch (a) {
    case ARG::TYPE: low = 1, high = OBJECT_TYPE_COUNT - 1, what = "ship type"; break;
    case ARG::EVENT: low = 0, high = MISSION_EVENT_COUNT - 1, what = "event"; break;
    // With an empty pool the upper bound is -1, so no entry passes.
    case ARG::POOL: low = 0, high = int64_t(pool) - 1, what = "pool entry"; break;
    case ARG::FLAG: low = -1, high = GAMEFLOW_FLAG_COUNT - 1, what = "flag"; break;
    case ARG::GAMEVAR: low = -1, high = GAMEVAR_COUNT - 1, what = "gamevar"; break;
    default: break;
  }
  // A parameter mark cannot be a number of an operand that takes parameters.
  if (takes_param(a) && v == MISSION_PARAM_MARK) high = MISSION_PARAM_MARK - 1;
  // For a value equal to the parameter mark the upper bound has just been set below it, so it
  // fails here. Otherwise the disassembler would take the number for the start of a parameter.
  if (v >= low && v <= high) return true;
  *why = std::string(what) + " " + std::to_string(v) + " is out of range (" + std::to_string(low) + " to " +
         std::to_string(high) + ")";
  return false;
}

// One operand's words from a source word.
bool read_operand(ARG a, const std::string& w, size_t pool, std::vector<int32_t>* out, std::string* why) {
  // Names come first, so a word such as "player" does not reach the number parser.
  if (const auto* names = names_of(a))
    for (const NAMED& n : *names)
      if (w == n.m_Name) {
        out->push_back(n.m_Value);
        return true;
      }
  if (w.size() >= 2 && w[0] == 'p' && w[1] >= '0' && w[1] <= '9') {
    // The comma stores the reason and then yields false, a form used throughout these functions.
    if (!takes_param(a)) return *why = "this operand takes no parameter ('" + w + "')", false;
    int k = -1;
    const auto [ptr, ec] = std::from_chars(w.data() + 1, w.data() + w.size(), k);
    // The whole word must be used up, so "p3x" is refused just like "p15".
    if (ec != std::errc() || ptr != w.data() + w.size() || k < 0 || k >= MISSION_PARAM_COUNT)
      return *why = "parameter '" + w + "' is not p0 to p14", false;
    // A parameter takes two words, the mark and then its number, so a command's length depends on
    // its operands.
    out->push_back(MISSION_PARAM_MARK);
    out->push_back(k);
    return true;
  }
  int64_t v = 0;
  // Parsed in 64 bits so that 3000000000 is read in full and then refused, not cut to 32 bits.
  const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc() || ptr != w.data() + w.size() || v < INT32_MIN || v > INT32_MAX)
    return *why = "operand '" + w + "' is not a number" + (names_of(a) ? " or a name it takes" : ""), false;
  if (!in_range(a, v, pool, why)) return false;
  out->push_back(int32_t(v));
  return true;
}

// The command of the line, or the reason none fits: the reason of the
// syntax that matched the most keywords.
bool assemble_line(const SourceLine& line, size_t pool, std::vector<int32_t>* out, std::string* why) {
  // The number of required keywords the best failed syntax matched; it picks the most useful
  // reason for the caller.
  size_t best = 0;
  std::string best_why = "unknown command '" + line.words[0].text + "'";
  // Tries each syntax from the start of the line, and the first that uses up every word wins. "nop
  // 14" fails command 0 because of the leftover word and goes on to match command 14.
  for (const SYNTAX& s : syntax_table()) {
    std::vector<int32_t> words{s.m_Command};
    size_t at = 0, keywords = 0;
    std::string reason;
    bool ok = true;
    for (const PIECE& p : s.m_Pieces) {
      // Null at the end of the line or at a quoted word, as no command takes quoted text.
      const std::string* w = at < line.words.size() && !line.words[at].quoted ? &line.words[at].text : nullptr;
      if (p.m_Keyword && !p.m_Optional) {
        if (!w || *w != p.m_Keyword) {
          ok = false;
          reason = w ? "'" + std::string(p.m_Keyword) + "' expected, not '" + *w + "'"
                     : "missing '" + std::string(p.m_Keyword) + "'";
          break;
        }
        // Optional keywords are not counted, only required ones.
        ++at, ++keywords;
        continue;
      }
      if (p.m_Optional) {
        if (!w || *w != p.m_Keyword) {
          // The default is still stored, so the operand keeps its place in the words, and the
          // source word stays unread for the next piece.
          words.push_back(p.m_Default);
          continue;
        }
        ++at;
        // Moves on to the operand after the optional keyword; without this the keyword itself
        // would be read as the value.
        w = at < line.words.size() && !line.words[at].quoted ? &line.words[at].text : nullptr;
      }
      if (!w) {
        ok = false;
        reason = "missing operand";
        break;
      }
      if (!read_operand(p.m_Arg, *w, pool, &words, &reason)) {
        ok = false;
        break;
      }
      ++at;
    }
    if (ok && at < line.words.size()) {
      ok = false;
      reason = "unexpected '" + line.words[at].text + "'";
    }
    if (ok) {
      // Words reach the script only once the whole line has matched, so failed attempts leave
      // nothing behind.
      out->insert(out->end(), words.begin(), words.end());
      return true;
    }
    // "ship type 5 foo 1" matches two keywords of command 3, so the reason reported is that
    // 'strategy' was expected. On a tie the earlier syntax keeps its reason.
    if (keywords > best) best = keywords, best_why = reason;
  }
  *why = best_why;
  return false;
}

// The value of a hex digit in either case, or -1 for any other character.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A word and the inclusive range of parameters it may name.
struct ESCAPE_WORD {
  const char* m_Name;
  int m_Low, m_High;  // parameters it names
};
// The ranges cover 0 to 14 without overlap. encode_text relies on this: an overlap would print a
// parameter twice, and a gap would drop it.
const ESCAPE_WORD ESCAPE_WORDS[] = {{"nav", 0, 2},  {"planet", 3, 4}, {"base", 5, 6},
                                    {"moon", 7, 8}, {"name", 9, 10},  {"number", 11, 14}};

// A text's source form (without the quotes' own escapes) into its bytes.
bool decode_text(const std::string& in, std::string* out, std::string* why) {
  // There is no step in the loop header because each branch moves i past what it has used.
  for (size_t i = 0; i < in.size();) {
    const char c = in[i];
    if (c == '\\') {
      // A backslash at the very end gives 0 here and so falls to the unknown escape.
      const char e = i + 1 < in.size() ? in[i + 1] : 0;
      if (e == 'n') {
        *out += '\n';
        i += 2;
      } else if (e == 'x' && i + 3 < in.size() && hex_digit(in[i + 2]) >= 0 && hex_digit(in[i + 3]) >= 0) {
        const int v = hex_digit(in[i + 2]) * 16 + hex_digit(in[i + 3]);
        // huffman_table, which packs the script texts, gives no table for a string with byte 255.
        // Other values pass: \x41 is 4 * 16 + 1 = 65, the letter A.
        if (v == 0 || v == 0xFF) return *why = "\\x00 and \\xFF cannot stand in a text", false;
        *out += char(v);
        i += 4;
      } else {
        return *why = "unknown escape in a text", false;
      }
    } else if (c == '{') {
      const size_t close = in.find('}', i);
      if (close == std::string::npos) return *why = "'{' without '}' in a text", false;
      const std::string inner = in.substr(i + 1, close - i - 1);
      // Moved past the closing brace now, because the branches below continue the loop early.
      i = close + 1;
      if (inner == "jumps") {
        *out += char(ESCAPE_JUMPS);
        continue;
      }
      // Splits at the first space: "route 12" gives the name route and the argument 12. Without a
      // space the argument is empty, which is refused below.
      const size_t space = inner.find(' ');
      const std::string name = inner.substr(0, space), arg = space == std::string::npos ? "" : inner.substr(space + 1);
      int v = -1;
      const bool param = !arg.empty() && arg[0] == 'p';
      const char* digits = arg.data() + (param ? 1 : 0);
      const auto [ptr, ec] = std::from_chars(digits, arg.data() + arg.size(), v);
      if (arg.empty() || ec != std::errc() || ptr != arg.data() + arg.size())
        return *why = "escape {" + inner + "} is not known", false;
      if (name == "route" && !param) {
        // The number is stored as a single byte, and this range keeps 0 and 255 out of the text.
        if (v < 1 || v > 254) return *why = "route nav point " + arg + " is out of range (1 to 254)", false;
        *out += char(ESCAPE_ROUTE);
        *out += char(v);
        continue;
      }
      bool found = false;
      for (const ESCAPE_WORD& w : ESCAPE_WORDS)
        if (param && name == w.m_Name) {
          // {planet p3} becomes the parameter escape and the base plus 3; {planet p5} is refused,
          // because 5 belongs to base.
          if (v < w.m_Low || v > w.m_High)
            return *why = "{" + name + "} takes p" + std::to_string(w.m_Low) + " to p" + std::to_string(w.m_High), false;
          *out += char(ESCAPE_PARAM);
          *out += char(ESCAPE_PARAM_BASE + v);
          found = true;
        }
      if (!found) return *why = "escape {" + inner + "} is not known", false;
    } else {
      const uint8_t b = uint8_t(c);
      if (b >= 0x80) return *why = "bytes above 127 are written \\xNN", false;
      *out += c;
      ++i;
    }
  }
  return true;
}

// The inverse of decode_text. Bytes that form no complete escape are written one by one, so any
// nonzero byte but 255 can be read back.
std::string encode_text(const std::string& bytes) {
  std::string s;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = uint8_t(bytes[i]);
    // 0 at the end of the text, which the range test for a route below rejects.
    const uint8_t next = i + 1 < bytes.size() ? uint8_t(bytes[i + 1]) : 0;
    if (b == ESCAPE_JUMPS) {
      s += "{jumps}";
      continue;
    }
    if (b == ESCAPE_ROUTE && next >= 1 && next <= 254) {
      s += "{route " + std::to_string(next) + "}";
      // Skips the second byte of the pair, in addition to the loop's own step.
      ++i;
      continue;
    }
    if (b == ESCAPE_PARAM && next >= ESCAPE_PARAM_BASE && next < ESCAPE_PARAM_BASE + MISSION_PARAM_COUNT) {
      const int k = next - ESCAPE_PARAM_BASE;
      for (const ESCAPE_WORD& w : ESCAPE_WORDS)
        if (k >= w.m_Low && k <= w.m_High) s += "{" + std::string(w.m_Name) + " p" + std::to_string(k) + "}";
      ++i;
      continue;
    }
    // Room for the four characters of an escape such as \x7B, the form a literal opening brace
    // takes, and the closing NUL.
    char hex[8];
    if (b == '\n') {
      s += "\\n";
    } else if (b < 32 || b >= 127 || b == '\\' || b == '{') {
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      s += hex;
    } else {
      s += char(b);
    }
  }
  return s;
}

// One operand's source word at words[at]; advances at. False when the words
// cannot be given in the source form.
bool operand_text(ARG a, const std::vector<int32_t>& words, size_t& at, size_t pool, std::string* out,
                  std::string* why) {
  // The words may come from a file and stop anywhere, so each read is checked against the end.
  if (at >= words.size()) return *why = "ends inside a command", false;
  const int32_t v = words[at++];
  if (takes_param(a) && v == MISSION_PARAM_MARK) {
    if (at >= words.size()) return *why = "ends inside a parameter", false;
    const int32_t k = words[at++];
    if (k < 0 || k >= MISSION_PARAM_COUNT) return *why = "parameter " + std::to_string(k) + " is outside 0-14", false;
    *out = "p" + std::to_string(k);
    return true;
  }
  if (const auto* names = names_of(a))
    for (const NAMED& n : *names)
      if (v == n.m_Value) {
        *out = n.m_Name;
        return true;
      }
  // The same check as in the assembler, so a number printed here can be read back.
  if (!in_range(a, v, pool, why)) return false;
  *out = std::to_string(v);
  return true;
}

// Prints the command that starts at words[at] and leaves at on the next one. The caller must make
// sure that at is inside the words.
bool command_text(const std::vector<int32_t>& words, size_t& at, size_t pool, std::string* out, std::string* why) {
  const int32_t command = words[at++];
  for (const SYNTAX& s : syntax_table()) {
    if (s.m_Command != command) continue;
    std::string line;
    for (const PIECE& p : s.m_Pieces) {
      if (p.m_Keyword && !p.m_Optional) {
        line += line.empty() ? "" : " ";
        line += p.m_Keyword;
        continue;
      }
      std::string w;
      // An optional operand at its default is left out, keyword included; assembling the line puts
      // the same value back.
      if (p.m_Optional && at < words.size() && words[at] == p.m_Default) {
        ++at;
        continue;
      }
      if (!operand_text(p.m_Arg, words, at, pool, &w, why)) return false;
      if (p.m_Optional) line += std::string(" ") + p.m_Keyword;
      line += " " + w;
    }
    *out = line;
    return true;
  }
  *why = "command " + std::to_string(command) + " is not a command";
  return false;
}

}  // namespace

// True for a script with no texts and nothing but the end command, the same content that
// assemble_missions gives to numbers the source skips.
bool empty_mission_script(const MissionScript& script) {
  for (const std::string& t : script.texts)
    if (!t.empty()) return false;
  return script.words == std::vector<int32_t>{MISSION_END_COMMAND};
}

std::optional<MissionFile> assemble_missions(const std::string& text, std::string* error) {
  const auto lines = split_source(text, error);
  if (!lines) return std::nullopt;
  MissionFile file;
  // Ordered by number, so the last key gives the table's size, and its elements stay in place when
  // others are added, which keeps the current pointer valid.
  std::map<int64_t, MissionScript> scripts;
  MissionScript* current = nullptr;
  // Starts true so that the first script line is not refused for a missing end.
  bool ended = true;
  int started = 0;
  auto fail = [&](int line, const std::string& why) {
    *error = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
  };
  for (const SourceLine& line : *lines) {
    SourceCursor c(line);
    const std::string& first = line.words[0].text;
    if (first == "pool" && !line.words[0].quoted) {
      int64_t n = 0;
      std::string t, bytes, why;
      c.expect("pool");
      // Both bounds are the next free index, so entries must be numbered 0, 1, 2 and so on without
      // gaps or repeats.
      if (!c.integer("pool entry", int64_t(file.pool.size()), int64_t(file.pool.size()), &n) ||
          !c.text("pool text", &t) || !c.end())
        return *error = c.error(), std::nullopt;
      if (!decode_text(t, &bytes, &why)) return fail(line.number, why);
      file.pool.push_back(bytes);
      continue;
    }
    if (first == "script" && !line.words[0].quoted) {
      if (!ended) return fail(line.number, "script " + std::to_string(started) + " has no 'end'");
      int64_t n = 0;
      c.expect("script");
      // The limit matches the three digits of the chunk IDs in write_mission_file.
      if (!c.integer("script", 0, 999, &n) || !c.end()) return *error = c.error(), std::nullopt;
      if (scripts.count(n)) return fail(line.number, "script " + std::to_string(n) + " is given twice");
      current = &scripts[n];
      ended = false;
      started = int(n);
      continue;
    }
    if (!current || ended) return fail(line.number, "'" + first + "' outside a script");
    // A continue inside the loop over the keys affects just that loop, so this flag keeps a text
    // line from also being assembled as a command.
    bool text_line = false;
    for (int t = 0; t < MISSION_TEXTS_PER_SCRIPT; ++t) {
      if (first != TEXT_KEYS[t] || line.words[0].quoted) continue;
      std::string s, why;
      c.expect(TEXT_KEYS[t]);
      if (!c.text("text", &s) || !c.end()) return *error = c.error(), std::nullopt;
      if (!current->texts[t].empty()) return fail(line.number, std::string("a second ") + TEXT_KEYS[t] + " text");
      if (!decode_text(s, &current->texts[t], &why)) return fail(line.number, why);
      text_line = true;
    }
    if (text_line) continue;
    std::string why;
    if (!assemble_line(line, file.pool.size(), &current->words, &why)) return fail(line.number, why);
    // The last word alone is not enough, because an operand may happen to equal the end command's
    // number.
    if (current->words.back() == MISSION_END_COMMAND && first == "end") ended = true;
  }
  if (!ended) return *error = "end of source: script " + std::to_string(started) + " has no 'end'", std::nullopt;
  // Sized by the highest number, with skipped numbers holding a bare end command: scripts 0 and 3
  // give four scripts.
  if (!scripts.empty()) file.scripts.resize(size_t(scripts.rbegin()->first) + 1, MissionScript{{MISSION_END_COMMAND}, {}});
  for (auto& [n, s] : scripts) file.scripts[size_t(n)] = std::move(s);
  return file;
}

// The inverse of assemble_missions. Scripts that cannot be written as source give an error instead
// of a partial listing.
std::optional<std::string> disassemble_missions(const MissionFile& file, std::string* error) {
  std::string out;
  for (size_t k = 0; k < file.pool.size(); ++k) {
    // The pool of one empty text is what the writer gives a file without one.
    if (file.pool.size() == 1 && file.pool[0].empty()) break;
    out += "pool " + std::to_string(k) + " " + quoted_text(encode_text(file.pool[k])) + "\n";
  }
  for (size_t n = 0; n < file.scripts.size(); ++n) {
    const MissionScript& s = file.scripts[n];
    // Empty scripts are left out, as assembling fills such gaps again. The last one is kept even
    // when empty, because its number carries the length of the table.
    if (empty_mission_script(s) && n + 1 < file.scripts.size()) continue;
    out += "\nscript " + std::to_string(n) + "\n";
    for (int t = 0; t < MISSION_TEXTS_PER_SCRIPT; ++t)
      if (!s.texts[t].empty()) out += "  " + std::string(TEXT_KEYS[t]) + " " + quoted_text(encode_text(s.texts[t])) + "\n";
    size_t at = 0;
    bool ended = false;
    while (at < s.words.size()) {
      // The assembler accepts no commands after a script's end, so such words have no source form.
      if (ended) {
        *error = "script " + std::to_string(n) + ": words after its end";
        return std::nullopt;
      }
      const int32_t command = s.words[at];
      std::string line, why;
      if (!command_text(s.words, at, file.pool.size(), &line, &why)) {
        *error = "script " + std::to_string(n) + ": " + why;
        return std::nullopt;
      }
      out += "  " + line + "\n";
      ended = command == MISSION_END_COMMAND;
    }
    // This also catches a script without any words, for which the loop above does not run.
    if (!ended) {
      *error = "script " + std::to_string(n) + ": no end";
      return std::nullopt;
    }
  }
  return out;
}

Bytes write_mission_file(const MissionFile& file) {
  IffWriter w;
  w.begin_form("BOOT");
  // The table gets one empty text when there is no pool; disassemble_missions leaves that out
  // again.
  w.chunk("DATA", write_text_table(file.pool.empty() ? std::vector<std::string>{""} : file.pool));
  std::vector<std::string> texts;
  for (size_t n = 0; n < file.scripts.size(); ++n) {
    char id[8];
    // Script 7 becomes 007A. The remainder keeps the number to three digits and the ID to four
    // characters.
    std::snprintf(id, sizeof id, "%03uA", unsigned(n % 1000));
    ByteWriter& c = w.begin_chunk(id);
    for (int32_t word : file.scripts[n].words) c.le32(uint32_t(word));
    w.end_chunk();
    // Texts of all scripts go into one flat table, empty ones included, so text t of script n
    // stands at 4 * n + t: the failure text of script 7 is number 31.
    for (const std::string& t : file.scripts[n].texts) texts.push_back(t);
  }
  // Requires texts without byte 255, for which there would be no table to dereference; decode_text
  // keeps that byte out of assembled scripts.
  w.chunk("TEXT", *huffman_table(texts));
  w.end_form();
  return w.finish();
}

// One row for each entry of the syntax table, in its order, such as "landings N - 30: landings
// left".
std::vector<std::string> mission_command_syntax() {
  std::vector<std::string> rows;
  for (const SYNTAX& s : syntax_table()) {
    std::string row;
    for (const PIECE& p : s.m_Pieces) {
      row += row.empty() ? "" : " ";
      if (p.m_Keyword && !p.m_Optional) {
        row += p.m_Keyword;
      } else {
        // Shows whether a parameter may stand in for the number; names an operand takes are not
        // listed.
        const char* n = takes_param(p.m_Arg) ? "N|pK" : "N";
        row += p.m_Optional ? "[" + std::string(p.m_Keyword) + " " + n + "]" : std::string(n);
      }
    }
    rows.push_back(row + " - " + std::to_string(s.m_Command) + ": " + s.m_What);
  }
  return rows;
}

}  // namespace ves::tools

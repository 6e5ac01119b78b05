/*
 * Converts scripts between 16-bit words and a line-based text, in both directions from one table
 * of instruction patterns. Assembling matches each line to a pattern, checks its operands and the
 * nesting of blocks, and stops at the first error with no words left in the result. Disassembling
 * does not refuse input: what cannot be shown as a valid instruction becomes bare `word` lines
 * with a note. Both directions share the range and misread checks, so a change to a check or to
 * the table alters what is accepted and what is shown together.
 */
#include "tools/writers/scenes/script_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/data/byte_order.h"
#include "game/flow/timed_events.h"
#include "game/script/script_tokens.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"

namespace ves::tools {

namespace {

enum OPERAND : uint8_t { FLAG, GAMEVAR, VALUE, OBJECTIVE, SLOT, MOVIE_MODE, MOVIE, CHOICE, HOURLY_KIND };

struct OPERAND_RANGE {
  const char* m_Name;
  int32_t m_Low, m_High;
};

// Both ends are allowed. A plain value spans -32768 to 65535 so that a word can be written signed
// or unsigned: -1 and 65535 give the same word.
OPERAND_RANGE operand_range(OPERAND kind) {
  switch (kind) {
    case FLAG: return {"flag", 0, GAMEFLOW_FLAG_COUNT - 1};
    case GAMEVAR: return {"gamevar", 0, GAMEVAR_COUNT - 1};
    case OBJECTIVE: return {"objective text", -1, 65535};
    case SLOT: return {"mission slot", 0, MISSION_SLOT_COUNT - 1};
    case MOVIE_MODE: return {"movie mode", 0, 3};
    case MOVIE: return {"movie", 0, 32767};
    case CHOICE: return {"choice", 0, 9999};
    case HOURLY_KIND: return {"hourly event kind", 0, HOURLY_EVENT_COUNT - 1};
    case VALUE: break;
  }
  return {"value", -32768, 65535};
}

// The operand a word stands for, as the text shows it.
int32_t operand_value(OPERAND kind, uint16_t word) {
  // Plain values are shown signed, so 0xFFFF becomes -1, which assembles to the same word. An
  // objective is negative for 0xFFFF alone; 0xFFFE stays 65534.
  if (kind == VALUE) return int16_t(word);
  if (kind == OBJECTIVE && word == 0xFFFF) return -1;
  return word;
}

// One instruction: its token and its text, $1 and $2 standing for the
// operand words in script order.
struct FORM {
  uint16_t m_Token;
  const char* m_Pattern;
  // Indexed by placeholder number, not by place in the text. Unused entries are zero, which equals
  // FLAG, so the number of operands has to be counted from the pattern.
  OPERAND m_Operands[2];
};

// No two patterns may accept the same line, as the first match is taken: `set var 3 4` and `set
// var 3 var 4` differ by word count. The movie form shows its second operand first, so `movie 5
// mode 1` is stored as token, 1, 5.
constexpr FORM FORMS[] = {
    {TOKEN_PLAY_MOVIE, "movie $2 mode $1", {MOVIE_MODE, MOVIE}},
    {TOKEN_SET_FLAG, "set flag $1", {FLAG}},
    {TOKEN_CLEAR_FLAG, "clear flag $1", {FLAG}},
    {TOKEN_CHOICE_SCENE, "choice $1", {CHOICE}},
    {TOKEN_ADD_GAMEVAR, "add var $1 $2", {GAMEVAR, VALUE}},
    {TOKEN_SUB_GAMEVAR, "sub var $1 $2", {GAMEVAR, VALUE}},
    {TOKEN_SET_GAMEVAR, "set var $1 $2", {GAMEVAR, VALUE}},
    {TOKEN_SHOW_OBJECT, "show flag $1", {FLAG}},
    {TOKEN_HIDE_OBJECT, "hide flag $1", {FLAG}},
    {TOKEN_ENABLE_OBJECT, "enable flag $1", {FLAG}},
    {TOKEN_DISABLE_OBJECT, "disable flag $1", {FLAG}},
    {TOKEN_BOOTH_MAIN, "booth", {}},
    {TOKEN_CHANGE_SCENE, "scene $1", {VALUE}},
    {TOKEN_COPY_GAMEVAR, "set var $1 var $2", {GAMEVAR, GAMEVAR}},
    {TOKEN_AREA_MAP, "area map", {}},
    {TOKEN_SCENE_FROM_GAMEVAR, "scene var $1", {GAMEVAR}},
    {TOKEN_TAKE_OFF, "take off", {}},
    {TOKEN_SIDE_MISSION, "mission $1", {VALUE}},
    {TOKEN_BOOTH_REPAIR, "booth repair", {}},
    {TOKEN_BOOTH_COMMODITIES, "booth commodities", {}},
    {TOKEN_BOOTH_EQUIPMENT, "booth equipment", {}},
    {TOKEN_ADD_CREDITS, "add credits $1", {VALUE}},
    {TOKEN_SUB_CREDITS, "sub credits $1", {VALUE}},
    {TOKEN_STORY_MISSION, "story mission $1", {VALUE}},
    {TOKEN_FIRST_OBJECTIVE, "first objective $1", {OBJECTIVE}},
    {TOKEN_SECOND_OBJECTIVE, "second objective $1", {OBJECTIVE}},
    {TOKEN_MISSION_NOW, "mission now $1 slot $2", {VALUE, SLOT}},
    {TOKEN_HOURLY_EVENT, "hourly event $1", {HOURLY_KIND}},
    {TOKEN_MINIMUM_RANK, "minimum rank $1", {VALUE}},
    {TOKEN_BLOCK_END, "end", {}},
    {TOKEN_STOP, "stop", {}},
    {TOKEN_END, "end of script", {}},
    {TOKEN_IF_EQUAL, "if var $1 = $2", {GAMEVAR, VALUE}},
    {TOKEN_IF_DIFFERENT, "if var $1 != $2", {GAMEVAR, VALUE}},
    {TOKEN_IF_BELOW, "if var $1 < $2", {GAMEVAR, VALUE}},
    {TOKEN_IF_ABOVE, "if var $1 > $2", {GAMEVAR, VALUE}},
    {TOKEN_IF_FLAG_SET, "if flag $1 set", {FLAG}},
    {TOKEN_IF_FLAG_CLEAR, "if flag $1 clear", {FLAG}},
    {TOKEN_IF_SAME_GAMEVARS, "if var $1 = var $2", {GAMEVAR, GAMEVAR}},
    {TOKEN_IF_OTHER_GAMEVARS, "if var $1 != var $2", {GAMEVAR, GAMEVAR}},
};

std::vector<std::string> split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// "$1" -> 0, "$2" -> 1, anything else -1.
int placeholder(const std::string& t) { return t.size() == 2 && t[0] == '$' ? t[1] - '1' : -1; }

int operand_count(const FORM& f) {
  int n = 0;
  for (const std::string& t : split(f.m_Pattern)) n += placeholder(t) >= 0;
  return n;
}

const FORM* form_of(uint16_t token) {
  for (const FORM& f : FORMS)
    if (f.m_Token == token) return &f;
  return nullptr;
}

// Decimal, or hex after 0x, with an optional sign.
std::optional<int64_t> parse_number(const std::string& s) {
  size_t digits = s[0] == '-' || s[0] == '+' ? 1 : 0;
  // The base is picked by hand, so `010` is ten, not octal. A bare `0x` counts as decimal and
  // fails, because reading stops at the x.
  const bool hex = s.size() > digits + 2 && s[digits] == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X');
  if (s.size() <= digits) return std::nullopt;
  // strtoll sets errno on overflow but does not clear it on success, so an old value would spoil a
  // good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, hex ? 16 : 10);
  if (*end || errno) return std::nullopt;
  return v;
}

std::string hex_word(uint16_t w) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", w);
  return text;
}

// Why the interpreter would read an operand word as something else: 0xEAEC
// ends the copy it runs; inside a block, a skip takes 0xEAEA and
// 0xEB00-0xEB07 for the block's end and a nested block.
std::string misread_problem(uint16_t word, int32_t depth) {
  // Depth counts the blocks open around the instruction; an if's own operands are judged at the
  // depth outside it. Inside a block `set var 3 -5398` is refused, since -5398 is 0xEAEA; outside
  // any block it passes.
  if (word == TOKEN_END) return "operand 0xEAEC would end the script";
  if (depth > 0 && word == TOKEN_BLOCK_END) return "operand 0xEAEA would end the block when it is skipped";
  if (depth > 0 && opens_block(word))
    return "operand " + hex_word(word) + " would open a block when it is skipped";
  return {};
}

std::string range_problem(OPERAND kind, int64_t v) {
  const OPERAND_RANGE r = operand_range(kind);
  if (v >= r.m_Low && v <= r.m_High) return {};
  return std::string(r.m_Name) + " " + std::to_string(v) + " out of range (" + std::to_string(r.m_Low) + " to " +
         std::to_string(r.m_High) + ")";
}

std::string form_text(const FORM& f, const uint16_t* operands) {
  std::string out;
  for (const std::string& t : split(f.m_Pattern)) {
    if (!out.empty()) out += ' ';
    const int k = placeholder(t);
    out += k < 0 ? t : std::to_string(operand_value(f.m_Operands[k], operands[k]));
  }
  return out;
}

// The form whose words the line's words are, numbers in place of $1 and $2.
const FORM* match_form(const std::vector<std::string>& tok) {
  for (const FORM& f : FORMS) {
    const std::vector<std::string> p = split(f.m_Pattern);
    if (p.size() != tok.size()) continue;
    bool same = true;
    // A placeholder accepts any word here. The caller checks for a number, so `set flag x` is
    // reported as a bad number, not as an unknown instruction.
    for (size_t i = 0; i < p.size() && same; ++i) same = placeholder(p[i]) >= 0 || p[i] == tok[i];
    if (same) return &f;
  }
  return nullptr;
}

}  // namespace

SCRIPT_TEXT_RESULT assemble_script(const std::string& text) {
  SCRIPT_TEXT_RESULT r;
  std::istringstream in(text);
  std::string line;
  int line_no = 0;
  std::vector<int> open;  // lines of the blocks open
  auto fail = [&](int at, const std::string& what) {
    r.words.clear();
    r.error = "line " + std::to_string(at) + ": " + what;
    return r;
  };
  while (std::getline(in, line)) {
    ++line_no;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    const std::vector<std::string> tok = split(line);
    if (tok.empty()) continue;
    const int32_t depth = int32_t(open.size());
    // A bare word skips the operand checks and leaves the open blocks alone: `word 0xEAEA` does
    // not close an if.
    if (tok[0] == "word" && tok.size() == 2) {
      const auto v = parse_number(tok[1]);
      if (!v) return fail(line_no, "not a number: " + tok[1]);
      if (*v < -32768 || *v > 65535) return fail(line_no, "word " + tok[1] + " does not fit 16 bits");
      r.words.push_back(uint16_t(*v));
    } else {
      const FORM* f = match_form(tok);
      if (!f) return fail(line_no, "not an instruction: " + line);
      const std::vector<std::string> p = split(f->m_Pattern);
      uint16_t operands[2] = {};
      for (size_t i = 0; i < p.size(); ++i) {
        const int k = placeholder(p[i]);
        if (k < 0) continue;
        const auto v = parse_number(tok[i]);
        if (!v) return fail(line_no, "not a number: " + tok[i]);
        if (std::string why = range_problem(f->m_Operands[k], *v); !why.empty()) return fail(line_no, why);
        // Storing by placeholder number puts the operands into script order whatever their order
        // in the text. The misread check needs the narrowed word: 60140 and -5396 are both 0xEAEC.
        operands[k] = uint16_t(*v);
        if (std::string why = misread_problem(operands[k], depth); !why.empty()) return fail(line_no, why);
      }
      if (f->m_Token == TOKEN_BLOCK_END) {
        if (open.empty()) return fail(line_no, "end without if");
        open.pop_back();
      } else if (opens_block(f->m_Token)) {
        open.push_back(line_no);
      }
      r.words.push_back(f->m_Token);
      r.words.insert(r.words.end(), operands, operands + operand_count(*f));
    }
    // Tested after each line, with one word kept for the end token, so the error names the line
    // that goes over.
    if (int32_t(r.words.size()) + 1 > SCRIPT_COPY_WORDS)
      return fail(line_no, "the script and its end token pass " + std::to_string(SCRIPT_COPY_WORDS) + " words");
  }
  if (!open.empty()) return fail(open.back(), "if without end");
  return r;
}

// Works in three steps: cut the words into items, turn items bare until the rest nest properly,
// then print. Items cover each word once and keep their bounds when they turn bare, so no word is
// lost or read twice.
std::vector<SCRIPT_LINE> disassemble_script_lines(const std::vector<uint16_t>& words) {
  struct ITEM {
    size_t m_At, m_Count;
    const FORM* m_pForm;  // null: bare words
    std::string m_Note;
    int32_t m_Depth = 0;
  };
  std::vector<ITEM> items;
  for (size_t i = 0; i < words.size();) {
    const FORM* f = form_of(words[i]);
    const size_t n = f ? size_t(operand_count(*f)) : 0;
    // The last operand sits at i + n and must exist. A token at index 4 of 6 words that takes two
    // operands is cut short; it alone goes bare, and the next word is tried as a token.
    if (!f || i + n >= words.size()) {
      items.push_back({i, 1, nullptr, f ? hex_word(words[i]) + " cut short" : ""});
      ++i;
      continue;
    }
    ITEM item{i, n + 1, f, {}};
    for (size_t k = 0; k < n && item.m_pForm; ++k) {
      const OPERAND kind = f->m_Operands[k];
      if (std::string why = range_problem(kind, operand_value(kind, words[i + 1 + k])); !why.empty()) {
        item.m_pForm = nullptr;
        item.m_Note = form_text(*f, &words[i + 1]) + ": " + why;
      }
    }
    items.push_back(item);
    i += n + 1;
  }
  // Blocks that do not close and ends without a block are shown bare, and
  // so are instructions whose operands a skip would misread at their depth;
  // each of these can change the blocks, so until nothing changes.
  auto bare = [](ITEM& item, const std::string& why) {
    item.m_Note = why;
    item.m_pForm = nullptr;
  };
  // Ends because an item that turns bare stays bare. A round can upset pairs that held: when an
  // inner if turns bare, its end closes the outer if, and the outer end is left over for the next
  // round.
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<ITEM*> open;
    for (ITEM& item : items) {
      if (!item.m_pForm) continue;
      if (opens_block(item.m_pForm->m_Token)) open.push_back(&item);
      if (item.m_pForm->m_Token == TOKEN_BLOCK_END) {
        if (open.empty()) {
          bare(item, "end without if");
          changed = true;
        } else {
          open.pop_back();
        }
      }
    }
    for (ITEM* item : open) {
      bare(*item, form_text(*item->m_pForm, &words[item->m_At + 1]) + ": if without end");
      changed = true;
    }
    if (changed) continue;
    // The depths hold only while no instruction becomes bare.
    int32_t depth = 0;
    for (ITEM& item : items) {
      // An end steps out before taking its depth and an if steps in after, so the two stand at the
      // same indentation.
      if (item.m_pForm && item.m_pForm->m_Token == TOKEN_BLOCK_END) --depth;
      item.m_Depth = depth;
      if (!item.m_pForm) continue;
      for (size_t k = 1; k < item.m_Count && !changed; ++k) {
        if (std::string why = misread_problem(words[item.m_At + k], depth); !why.empty()) {
          bare(item, form_text(*item.m_pForm, &words[item.m_At + 1]) + ": " + why);
          changed = true;
        }
      }
      if (changed) break;
      if (opens_block(item.m_pForm->m_Token)) ++depth;
    }
  }
  std::vector<SCRIPT_LINE> lines;
  for (const ITEM& item : items) {
    if (item.m_pForm) {
      lines.push_back({item.m_At, item.m_Count, item.m_Depth, form_text(*item.m_pForm, &words[item.m_At + 1]), {}});
      continue;
    }
    for (size_t k = 0; k < item.m_Count; ++k)
      lines.push_back({item.m_At + k, 1, item.m_Depth, "word " + hex_word(words[item.m_At + k]),
                       k == 0 ? item.m_Note : std::string()});
  }
  return lines;
}

std::string disassemble_script(const std::vector<uint16_t>& words) {
  std::string out;
  for (const SCRIPT_LINE& line : disassemble_script_lines(words)) {
    // The note follows a #, which assemble_script cuts off, so the listing can be assembled again
    // while the script is within its length limit.
    out += std::string(size_t(2 * line.depth), ' ') + line.text;
    if (!line.note.empty()) out += "  # " + line.note;
    out += '\n';
  }
  return out;
}

// An odd last byte is dropped: 5 bytes give 2 words.
std::vector<uint16_t> script_words(const uint8_t* bytes, size_t size) {
  std::vector<uint16_t> words(size / 2);
  for (size_t i = 0; i < words.size(); ++i) words[i] = read_le16(bytes + 2 * i);
  return words;
}

// Reverses script_words for an even number of bytes, and adds no end token.
Bytes script_chunk(const std::vector<uint16_t>& words) {
  ByteWriter w;
  for (uint16_t v : words) w.le16(v);
  return w.take();
}

}  // namespace ves::tools

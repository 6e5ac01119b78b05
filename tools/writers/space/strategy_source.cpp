/*
 * Assembles the text of the strategy programs into instructions and turns instructions back into
 * text. Both directions work from the one table in mnemonics(): Assembler::operand reads a row's
 * operands, and named_text finds the row that can express an instruction. Assembling takes two
 * passes, because a goto or call may name a label in a strategy further down: instruction() fills
 * the programs and queues references, then finish() checks the programs and resolve() fills in the
 * stages. Whatever the named form cannot express is written as a raw `op` line, which the
 * assembler takes without range checks.
 */
#include "tools/writers/space/strategy_source.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/data/byte_order.h"
#include "space/ai/strategy_check.h"
#include "space/ai/strategy_opcodes.h"
#include "space/geo/object_types.h"
#include "tools/common/table_source.h"

namespace ves::tools {

namespace {

// Kinds fall into three groups: subjects (is_subject), numbers (kind_range) and the last three,
// which have branches of their own. operand() and named_text must treat a kind alike, or a program
// will not survive being written and read again. A kind added without a branch counts as a number
// of any s16 value.
enum class Kind : uint8_t {
  NUMBER,    // any s16
  STRATEGY,  // 0-173
  VIEW,
  CATEGORY,
  CHANCE,       // 1 and above
  TYPE,         // an object type 1-135
  SUBJECT,      // self, leader, target
  NEAR,         // target, leader
  FIELD,        // leader, target, foe
  ANY_SUBJECT,  // self, leader, target, foe
  TRANSFER,     // goto's and call's "N @label" (a2 and a3); goto also default, saved, saved2
  LABEL,        // a relative jump's "@label" (a2)
  FIXED,        // a value the mnemonic implies
};

struct Operand {
  // Selects a1, a2 or a3. The text follows the order of the operand list, and a slot the row does
  // not mention has to be 0. TRANSFER sits in slot 2 but fills slot 3 as well.
  int slot;  // 1-3
  Kind kind;
  const char* name = "";
  int16_t value = 0;  // FIXED
};

struct Mnemonic {
  const char* name;
  int16_t opcode;
  // The row takes an optional `if set` or `if clear`, kept in a1, so its operands start at slot 2.
  bool conditional;
  std::vector<Operand> operands;
};

// Built once, at the first call. Names must be unique, but opcodes may repeat: restart and jump
// share one, as do test_near and test_near_hull, and differ by a FIXED value. named_text takes the
// first row that fits, so rows with the same opcode should exclude each other or stand in order of
// preference.
const std::vector<Mnemonic>& mnemonics() {
  static const std::vector<Mnemonic> table = {
      {"yield", OP_YIELD, false, {}},
      {"loop", OP_LOOP, false, {{1, Kind::NUMBER, "count"}}},
      {"end_loop", OP_LOOP_END, false, {}},
      {"goto", OP_GOTO, true, {{2, Kind::TRANSFER, "strategy"}}},
      {"call", OP_CALL, true, {{2, Kind::TRANSFER, "strategy"}}},
      {"return", OP_RETURN, true, {}},
      {"restart", OP_JUMP, true, {{2, Kind::FIXED, "", JUMP_RESTART}}},
      {"jump", OP_JUMP, true, {{2, Kind::LABEL, "label"}}},
      {"test_foe", OP_TEST_FOE, false, {{1, Kind::SUBJECT, "subject"}}},
      {"test_target", OP_TEST_TARGET, false, {{1, Kind::SUBJECT, "subject"}}},
      {"test_leader", OP_TEST_LEADER, false, {{1, Kind::SUBJECT, "subject"}}},
      {"test_nothing", OP_TEST_NOTHING, false, {}},
      {"test_alive", OP_TEST_ALIVE, false, {}},
      {"test_chance", OP_TEST_CHANCE, false, {{1, Kind::CHANCE, "chance"}}},
      {"test_near", OP_TEST_NEAR, false, {{1, Kind::NEAR, "subject"}, {3, Kind::NUMBER, "distance"}}},
      {"test_near_hull",
       OP_TEST_NEAR,
       false,
       {{1, Kind::NEAR, "subject"}, {2, Kind::FIXED, "", NEAR_PLUS_RADIUS}, {3, Kind::NUMBER, "distance"}}},
      {"test_near_leader_point",
       OP_TEST_NEAR_LEADER_POINT,
       false,
       {{1, Kind::NUMBER, "y"}, {2, Kind::NUMBER, "z"}, {3, Kind::NUMBER, "distance"}}},
      {"test_near_target_point",
       OP_TEST_NEAR_TARGET_POINT,
       false,
       {{1, Kind::NUMBER, "y"}, {2, Kind::NUMBER, "z"}, {3, Kind::NUMBER, "distance"}}},
      {"test_same_nav", OP_TEST_SAME_NAV, false, {{1, Kind::NEAR, "subject"}}},
      {"test_waiting", OP_TEST_WAITING, false, {}},
      {"test_player", OP_TEST_PLAYER, false, {}},
      {"test_type", OP_TEST_TYPE, false, {{1, Kind::NUMBER, "type"}}},
      {"test_signal", OP_TEST_SIGNAL, false, {{1, Kind::NUMBER, "code"}}},
      {"test_hostiles", OP_TEST_HOSTILES, false, {}},
      {"test_set", OP_TEST_SET, false, {{1, Kind::NUMBER, "value"}}},
      {"player_control", OP_PLAYER_CONTROL, false, {}},
      {"view", OP_VIEW, false, {{1, Kind::VIEW, "view"}}},
      {"turn", OP_TURN, false, {{1, Kind::NUMBER, "pitch"}, {2, Kind::NUMBER, "yaw"}, {3, Kind::NUMBER, "roll"}}},
      {"save_strategy", OP_SAVE_STRATEGY, false, {{1, Kind::STRATEGY, "strategy"}}},
      {"speed", OP_SPEED, false, {{1, Kind::NUMBER, "percent"}}},
      {"ramp_speed", OP_RAMP_SPEED, false, {{1, Kind::NUMBER, "target"}, {2, Kind::NUMBER, "step"}}},
      {"wait_frame", OP_WAIT_FRAME, false, {}},
      {"fire_guns", OP_FIRE_GUNS, false, {}},
      {"face_target", OP_FACE_TARGET, false, {}},
      {"pursue", OP_PURSUE, false, {}},
      {"face_target_axes", OP_FACE_TARGET_AXES, false, {}},
      {"flash", OP_FLASH, false, {}},
      {"tumble", OP_TUMBLE, false, {}},
      {"vanish", OP_VANISH, false, {}},
      {"explode", OP_EXPLODE, false, {}},
      {"chase_camera", OP_CHASE_CAMERA, false, {}},
      {"orbit_camera", OP_ORBIT_CAMERA, false, {}},
      {"set_wait", OP_SET_WAIT, false, {{1, Kind::NUMBER, "frames"}}},
      {"become", OP_BECOME, false, {{1, Kind::TYPE, "type"}}},
      {"spawn", OP_SPAWN, false, {{1, Kind::TYPE, "type"}}},
      {"drift_target", OP_DRIFT_TARGET, false, {{1, Kind::NUMBER, "x"}, {2, Kind::NUMBER, "y"}, {3, Kind::NUMBER, "z"}}},
      {"drift", OP_DRIFT, false, {{1, Kind::NUMBER, "x"}, {2, Kind::NUMBER, "y"}, {3, Kind::NUMBER, "z"}}},
      {"hatch", OP_HATCH, false, {}},
      {"formation_leader",
       OP_FORMATION_LEADER,
       false,
       {{1, Kind::NUMBER, "x"}, {2, Kind::NUMBER, "y"}, {3, Kind::NUMBER, "z"}}},
      {"resume_saved", OP_RESUME_SAVED, false, {}},
      {"sound", OP_SOUND, false, {{1, Kind::NUMBER, "sound"}}},
      {"wait", OP_WAIT, false, {}},
      {"wait_for", OP_WAIT_FOR, false, {{1, Kind::NUMBER, "frames"}}},
      {"jump_nav", OP_JUMP_NAV, false, {}},
      {"forward", OP_FORWARD, false, {{1, Kind::NUMBER, "distance"}}},
      {"choose_target", OP_TARGET_OF, false, {{1, Kind::FIXED, "", SUBJECT_CHOOSE}}},
      {"target_of", OP_TARGET_OF, false, {{1, Kind::ANY_SUBJECT, "subject"}, {2, Kind::FIELD, "field"}}},
      {"destination_random", OP_DESTINATION, false, {{1, Kind::FIXED, "", SUBJECT_CHOOSE}}},
      {"destination", OP_DESTINATION, false, {{1, Kind::FIELD, "subject"}}},
      {"orient", OP_ORIENT, false, {{1, Kind::NUMBER, "x"}, {2, Kind::NUMBER, "y"}, {3, Kind::NUMBER, "z"}}},
      {"arrive", OP_ARRIVE, false, {}},
      {"docked", OP_DOCKED, false, {}},
      {"approach_planet", OP_APPROACH_PLANET, false, {}},
      {"landed", OP_LANDED, false, {}},
      {"age", OP_AGE, false, {{1, Kind::NUMBER, "frames"}}},
      {"say", OP_SAY, false, {{1, Kind::CATEGORY, "category"}}},
      {"fire_turrets", OP_FIRE_TURRETS, false, {}},
      {"drift_toward", OP_DRIFT_TOWARD, false, {{1, Kind::NEAR, "subject"}}},
      {"align", OP_ALIGN, false, {{1, Kind::NEAR, "subject"}}},
      {"no_contact", OP_NO_CONTACT, false, {}},
      {"match_speed", OP_MATCH_SPEED, false, {}},
      {"formation_target",
       OP_FORMATION_TARGET,
       false,
       {{1, Kind::NUMBER, "x"}, {2, Kind::NUMBER, "y"}, {3, Kind::NUMBER, "z"}}},
      {"coast", OP_COAST, false, {}},
      {"taunt", OP_TAUNT, false, {}},
      {"fire_missile", OP_FIRE_MISSILE, false, {}},
      {"target_leader", OP_TARGET_LEADER, false, {}},
      {"random_call_156", OP_RANDOM_CALL_156, false, {}},
      {"random_call_162", OP_RANDOM_CALL_162, false, {}},
      {"fail", OP_FAIL, false, {}},
  };
  return table;
}

struct SubjectName {
  const char* name;
  int16_t code;
};
constexpr SubjectName SUBJECT_NAMES[] = {
    {"self", SUBJECT_SELF}, {"leader", SUBJECT_LEADER}, {"target", SUBJECT_TARGET}, {"foe", SUBJECT_FOE}};

// The subject codes a kind accepts.
bool subject_allowed(Kind kind, int16_t code) {
  switch (kind) {
    case Kind::SUBJECT: return code == SUBJECT_SELF || code == SUBJECT_LEADER || code == SUBJECT_TARGET;
    case Kind::NEAR: return code == SUBJECT_LEADER || code == SUBJECT_TARGET;
    case Kind::FIELD: return code == SUBJECT_LEADER || code == SUBJECT_TARGET || code == SUBJECT_FOE;
    // A range test, which matches the four named subjects only while self has the highest code,
    // foe the lowest, and no other code lies between them.
    case Kind::ANY_SUBJECT: return code <= SUBJECT_SELF && code >= SUBJECT_FOE;
    default: return false;
  }
}

bool is_subject(Kind kind) {
  return kind == Kind::SUBJECT || kind == Kind::NEAR || kind == Kind::FIELD || kind == Kind::ANY_SUBJECT;
}

const char* subject_name(int16_t code) {
  for (const SubjectName& s : SUBJECT_NAMES)
    if (s.code == code) return s.name;
  // named_text asks for the name even of a code its row refuses; the text is then dropped, so the
  // "?" does not reach the output.
  return "?";
}

// The range a numeric kind accepts.
void kind_range(Kind kind, int64_t* low, int64_t* high) {
  *low = INT16_MIN;
  *high = INT16_MAX;
  // Kinds without a case keep the full range, -32768 to 32767. CHANCE raises just the lower end,
  // giving 1 to 32767.
  switch (kind) {
    case Kind::STRATEGY: *low = 0, *high = STRATEGY_COUNT - 1; break;
    case Kind::VIEW: *low = 0, *high = MAX_VIEW; break;
    case Kind::CATEGORY: *low = 0, *high = MAX_SPEECH_CATEGORY; break;
    case Kind::CHANCE: *low = 1; break;
    case Kind::TYPE: *low = 1, *high = OBJECT_TYPE_COUNT - 1; break;
    default: break;
  }
}

// The reference form lets operand() write into the chosen slot; the other reads it for named_text.
// A slot other than 1 or 2 means a3, so a wrong number in the table would not be noticed here.
int16_t& slot_of(StrategyInstruction& i, int slot) { return slot == 1 ? i.a1 : slot == 2 ? i.a2 : i.a3; }
int16_t slot_of(const StrategyInstruction& i, int slot) { return slot == 1 ? i.a1 : slot == 2 ? i.a2 : i.a3; }

bool valid_label(const std::string& s) {
  // The cast to uint8_t matters: a char above 127 may be negative, and passing that to isalpha or
  // isalnum is undefined.
  if (s.empty() || !(std::isalpha(uint8_t(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(uint8_t(c)) || c == '_')) return false;
  return true;
}

// A label reference waiting for every program to be read.
struct Reference {
  int line;
  int program;  // where the instruction is
  // Index of the instruction within its program, which stays valid because programs only grow at
  // the end.
  int stage;
  int target;   // the program the label is in
  std::string label;
  // True for a jump, whose a2 gets a distance; false for goto and call, whose a3 gets the label's
  // stage itself.
  bool relative;
};

// State of one assembly. The vectors run in parallel, indexed by strategy number, and current
// selects the entry that new lines go to. A method that returns false has left its message in
// error, except operand(), which leaves it in the cursor for cursor_failed to copy. After a
// failure the programs are incomplete and must not be used.
struct Assembler {
  std::vector<StrategyProgram> programs = std::vector<StrategyProgram>(STRATEGY_COUNT);
  // Line of each `strategy` statement, 0 while the strategy has not been met. The checks for
  // repeated and for missing strategies both read it.
  std::vector<int> block_line = std::vector<int>(STRATEGY_COUNT, 0);
  // For each strategy, the label names and the index of the instruction that follows each label.
  std::vector<std::map<std::string, int>> labels = std::vector<std::map<std::string, int>>(STRATEGY_COUNT);
  std::vector<int> last_line = std::vector<int>(STRATEGY_COUNT, 0);
  // Whether the latest instruction was an `op` line. finish() then skips the fall-through check,
  // so a program with such an end can still be written on purpose.
  std::vector<bool> last_raw = std::vector<bool>(STRATEGY_COUNT, false);
  std::vector<Reference> references;
  int current = -1;
  // The line blamed when a strategy is missing, since no line of its own exists.
  int final_line = 0;
  std::string error;

  bool fail(int line, const std::string& reason) {
    error = "line " + std::to_string(line) + ": " + reason;
    return false;
  }

  bool cursor_failed(const SourceCursor& c) {
    error = c.error();
    return false;
  }

  bool instruction(const SourceLine& line);
  bool operand(SourceCursor& c, const Operand& o, StrategyInstruction& i, int line);
  bool resolve();
  bool finish();
};

// Reads one operand into its slot. FIXED consumes no word, because the mnemonic already implies
// the value. Labels cannot be looked up yet, so they are queued as references and their slot stays
// 0 until resolve() runs.
bool Assembler::operand(SourceCursor& c, const Operand& o, StrategyInstruction& i, int line) {
  int16_t& out = slot_of(i, o.slot);
  if (o.kind == Kind::FIXED) {
    out = o.value;
    return true;
  }
  if (is_subject(o.kind)) {
    // Only the names this kind allows are tried, so `test_near self` fails here and the message
    // lists just leader and target.
    for (const SubjectName& s : SUBJECT_NAMES)
      if (subject_allowed(o.kind, s.code) && c.accept(s.name)) {
        out = s.code;
        return true;
      }
    return c.fail(std::string(o.name) + " must be one of" + (subject_allowed(o.kind, SUBJECT_SELF) ? " self" : "") +
                  " leader target" + (subject_allowed(o.kind, SUBJECT_FOE) ? " foe" : ""));
  }
  // The instruction is appended after its operands are read, so the present size is the index it
  // will get.
  const int stage = int(programs[size_t(current)].size());
  if (o.kind == Kind::TRANSFER) {
    // These words replace both the number and the label. a3 stays 0, which is what named_text
    // demands before it writes them back.
    if (i.opcode == OP_GOTO) {
      if (c.accept("default")) return (i.a2 = GOTO_DEFAULT), true;
      if (c.accept("saved")) return (i.a2 = GOTO_SAVED), true;
      if (c.accept("saved2")) return (i.a2 = GOTO_SAVED2), true;
    }
    int64_t n = 0;
    if (!c.integer("strategy", 0, STRATEGY_COUNT - 1, &n)) return false;
    i.a2 = int16_t(n);
    std::string label;
    if (!c.word("label", &label)) return false;
    // The length test rejects a bare "@", which would leave an empty name.
    if (label.size() < 2 || label[0] != '@' || !valid_label(label.substr(1)))
      return c.fail("'" + label + "' is not a label reference (@name)");
    references.push_back({line, current, stage, int(n), label.substr(1), false});
    return true;
  }
  if (o.kind == Kind::LABEL) {
    std::string label;
    if (!c.word("label", &label)) return false;
    if (label.size() < 2 || label[0] != '@' || !valid_label(label.substr(1)))
      return c.fail("'" + label + "' is not a label reference (@name)");
    // A jump cannot leave its program, so the label is sought in the current strategy.
    references.push_back({line, current, stage, current, label.substr(1), true});
    return true;
  }
  int64_t low = 0, high = 0;
  kind_range(o.kind, &low, &high);
  return c.integer(o.name, low, high, &out);
}

// Handles one source line: a `strategy` statement, a label, an `op` line or a mnemonic, tried in
// that order. Only the last two append an instruction. A strategy cannot be opened twice, so each
// program comes from one unbroken block of lines.
bool Assembler::instruction(const SourceLine& line) {
  SourceCursor c(line);
  const std::string& word = line.words[0].text;
  if (word == "strategy") {
    c.accept("strategy");
    int64_t n = 0;
    if (!c.integer("strategy", 0, STRATEGY_COUNT - 1, &n) || !c.end()) return cursor_failed(c);
    if (block_line[size_t(n)]) return fail(line.number, "strategy " + std::to_string(n) + " given twice");
    block_line[size_t(n)] = line.number;
    current = int(n);
    return true;
  }
  if (current < 0) return fail(line.number, "an instruction before the first 'strategy'");
  StrategyProgram& program = programs[size_t(current)];
  // A lone ":" is too short to be a label and ends up as an unknown mnemonic.
  if (line.words.size() == 1 && !line.words[0].quoted && word.size() > 1 && word.back() == ':') {
    const std::string name = word.substr(0, word.size() - 1);
    if (!valid_label(name)) return fail(line.number, "'" + name + "' is not a label name");
    // The size is the index of the next instruction, so several labels may share a stage. A label
    // after the last instruction gets the length itself, which resolve() refuses if something
    // refers to it. emplace leaves an existing name alone and reports it through second.
    if (!labels[size_t(current)].emplace(name, int(program.size())).second)
      return fail(line.number, "label '" + name + "' given twice");
    return true;
  }
  StrategyInstruction i;
  bool raw = false;
  if (word == "op") {
    c.accept("op");
    // The chain stops at the first bad number, and the cursor holds the reason. Values are bound
    // only by s16, so unknown opcodes pass.
    raw = c.integer("opcode", INT16_MIN, INT16_MAX, &i.opcode) && c.integer("a1", INT16_MIN, INT16_MAX, &i.a1) &&
          c.integer("a2", INT16_MIN, INT16_MAX, &i.a2) && c.integer("a3", INT16_MIN, INT16_MAX, &i.a3) && c.end();
    if (!raw) return cursor_failed(c);
  } else {
    const Mnemonic* m = nullptr;
    for (const Mnemonic& row : mnemonics())
      if (word == row.name) m = &row;
    if (!m || line.words[0].quoted) return fail(line.number, "unknown mnemonic '" + word + "'");
    c.accept(m->name);
    i.opcode = m->opcode;
    // Without `if`, a1 stays 0. CONDITION_ALWAYS has to be that value for named_text to write the
    // same line again.
    if (m->conditional) {
      if (c.accept("if")) {
        if (c.accept("set"))
          i.a1 = CONDITION_SET;
        else if (c.accept("clear"))
          i.a1 = CONDITION_CLEAR;
        else
          return fail(line.number, "'if' takes 'set' or 'clear'");
      }
    }
    for (const Operand& o : m->operands)
      if (!operand(c, o, i, line.number)) return cursor_failed(c);
    if (!c.end()) return cursor_failed(c);
  }
  program.push_back(i);
  last_line[size_t(current)] = line.number;
  last_raw[size_t(current)] = raw;
  return true;
}

// Runs once every program is complete, as both the label's stage and the target's length are
// needed. A label at the very end exists but has no instruction behind it, hence the tests against
// length.
bool Assembler::resolve() {
  for (const Reference& r : references) {
    const auto& names = labels[size_t(r.target)];
    const auto at = names.find(r.label);
    if (at == names.end())
      return fail(r.line, "no label '" + r.label + "' in strategy " + std::to_string(r.target));
    const int length = int(programs[size_t(r.target)].size());
    StrategyInstruction& i = programs[size_t(r.program)][size_t(r.stage)];
    if (r.relative) {
      if (at->second >= length) return fail(r.line, strategy_fault_text(STRATEGY_FAULT::JUMP_OUTSIDE));
      // Distances count from the instruction after the jump. A jump at stage 5 to a label at stage
      // 2 stores 2 - 6 = -4; a jump to the next stage stores 0 and one to itself -1.
      i.a2 = int16_t(at->second - (r.stage + 1));
    } else {
      if (at->second >= length) return fail(r.line, strategy_fault_text(STRATEGY_FAULT::STAGE_PAST_END));
      i.a3 = int16_t(at->second);
    }
  }
  return true;
}

// Checks the strategies in number order, so the lowest faulty one is reported, and resolves labels
// last. Errors about missing, empty or unfinished programs therefore come before those about
// labels.
bool Assembler::finish() {
  for (int n = 0; n < STRATEGY_COUNT; ++n) {
    if (!block_line[size_t(n)]) return fail(final_line, "strategy " + std::to_string(n) + " missing");
    const StrategyProgram& p = programs[size_t(n)];
    if (p.empty()) return fail(block_line[size_t(n)], "strategy " + std::to_string(n) + " has no instructions");
    const StrategyInstruction& last = p.back();
    // Only the last instruction is tested, as it is the one that could let control run past the
    // end.
    if (!last_raw[size_t(n)] && strategy_falls_through({last.opcode, last.a1, last.a2, last.a3}))
      return fail(last_line[size_t(n)], strategy_fault_text(STRATEGY_FAULT::FALLS_THROUGH));
  }
  return resolve();
}

std::string label_name(int stage) { return "s" + std::to_string(stage); }

// The source text of an instruction in the named form, or "" when it has
// none. labels[p] tells which stages of program p (numbered from first)
// carry a label.
std::string named_text(const StrategyInstruction& i, int number, int stage, int length, int first,
                       const std::vector<StrategyProgram>& programs) {
  // Tries each row with this opcode until one can express all of the instruction. A row is given
  // up when a fixed value differs, an operand is out of its range or a slot it has no place for is
  // not 0.
  for (const Mnemonic& m : mnemonics()) {
    if (m.opcode != i.opcode) continue;
    // Indexed by slot, 1 to 3; entry 0 is not used.
    bool used[4] = {};
    std::string text = m.name;
    bool ok = true;
    if (m.conditional) {
      used[1] = true;
      if (i.a1 == CONDITION_SET)
        text += " if set";
      else if (i.a1 == CONDITION_CLEAR)
        text += " if clear";
      else if (i.a1 != CONDITION_ALWAYS)
        ok = false;
    }
    for (const Operand& o : m.operands) {
      if (!ok) break;
      const int16_t v = slot_of(i, o.slot);
      used[o.slot] = true;
      if (o.kind == Kind::FIXED) {
        ok = v == o.value;
      } else if (is_subject(o.kind)) {
        ok = subject_allowed(o.kind, v);
        text += std::string(" ") + subject_name(v);
      } else if (o.kind == Kind::TRANSFER) {
        used[3] = true;
        if (i.opcode == OP_GOTO && (v == GOTO_DEFAULT || v == GOTO_SAVED || v == GOTO_SAVED2)) {
          // The three words leave no place for a stage, so a nonzero a3 would be lost in the text.
          ok = i.a3 == 0;
          text += v == GOTO_DEFAULT ? " default" : v == GOTO_SAVED ? " saved" : " saved2";
          continue;
        }
        // The stage can be checked only for a program in the list. With first 10 and two programs,
        // strategy 11 is entry 1 and its length applies, while for strategy 40 any a3 from 0 up is
        // accepted.
        const int target = v - first;
        const bool known = target >= 0 && target < int(programs.size());
        ok = v >= 0 && v < STRATEGY_COUNT && i.a3 >= 0 && (!known || i.a3 < int(programs[size_t(target)].size()));
        text += " " + std::to_string(v) + " @" + label_name(i.a3);
      } else if (o.kind == Kind::LABEL) {
        // Undoes the sum in resolve(): at stage 5, a distance of -4 gives 5 + 1 - 4 = 2, written
        // as @s2. The restart value is excluded because it is no distance.
        const int to = stage + 1 + v;
        ok = v != JUMP_RESTART && to >= 0 && to < length;
        text += " @" + label_name(to);
      } else {
        int64_t low = 0, high = 0;
        kind_range(o.kind, &low, &high);
        ok = v >= low && v <= high;
        text += " " + std::to_string(v);
      }
    }
    // A value in a slot the row does not write would vanish from the text, so the row is refused.
    for (int s = 1; s <= 3 && ok; ++s)
      if (!used[s] && slot_of(i, s) != 0) ok = false;
    (void)number;
    if (ok) return text;
  }
  return "";
}

}  // namespace

std::optional<std::vector<StrategyProgram>> assemble_strategies(const std::string& text, std::string* error) {
  auto lines = split_source(text, error);
  if (!lines) return std::nullopt;
  Assembler a;
  a.final_line = lines->empty() ? 1 : lines->back().number;
  for (const SourceLine& line : *lines)
    if (!a.instruction(line)) {
      *error = a.error;
      return std::nullopt;
    }
  if (!a.finish()) {
    *error = a.error;
    return std::nullopt;
  }
  // The explicit move is needed: a member of a local is not moved by a plain return, and every
  // program would be copied.
  return std::move(a.programs);
}

// Works in two passes, since a later program can refer to a stage of an earlier one: the first
// makes every text and marks the stages referred to, the second attaches the labels. The result
// runs by program, then by stage, an order disassemble_strategies relies on.
std::vector<StrategyLine> disassemble_strategy_lines(const std::vector<StrategyProgram>& programs, int first) {
  // The stages that are named by a goto, call or jump in the named form.
  std::vector<std::vector<bool>> labelled(programs.size());
  for (size_t p = 0; p < programs.size(); ++p) labelled[p].assign(programs[p].size(), false);
  std::vector<StrategyLine> out;
  std::vector<std::vector<std::string>> texts(programs.size());
  for (size_t p = 0; p < programs.size(); ++p) {
    const StrategyProgram& program = programs[p];
    const int length = int(program.size());
    for (int s = 0; s < length; ++s) {
      const StrategyInstruction& i = program[size_t(s)];
      std::string text = named_text(i, first + int(p), s, length, first, programs);
      const bool last = s == length - 1;
      // finish() would refuse this ending in the named form, so it is written as `op`, which is
      // exempt.
      if (last && strategy_falls_through({i.opcode, i.a1, i.a2, i.a3})) text.clear();
      // A raw line carries its stage or distance as a number, so it marks no label.
      if (text.empty()) {
        char raw[64];
        std::snprintf(raw, sizeof raw, "op %d %d %d %d", i.opcode, i.a1, i.a2, i.a3);
        text = raw;
      } else if (i.opcode == OP_JUMP && i.a2 != JUMP_RESTART) {
        // named_text has already checked that this index lies within the program.
        labelled[p][size_t(s + 1 + i.a2)] = true;
      } else if ((i.opcode == OP_GOTO || i.opcode == OP_CALL) && i.a2 >= 0) {
        const int target = i.a2 - first;
        // A strategy outside the list has no entry to mark, so a partial listing can name labels
        // it does not contain.
        if (target >= 0 && target < int(programs.size())) labelled[size_t(target)][size_t(i.a3)] = true;
      }
      texts[p].push_back(text);
    }
  }
  for (size_t p = 0; p < programs.size(); ++p)
    for (size_t s = 0; s < programs[p].size(); ++s)
      out.push_back({first + int(p), int(s), programs[p][s], labelled[p][s] ? label_name(int(s)) : "", texts[p][s]});
  return out;
}

std::string disassemble_strategies(const std::vector<StrategyProgram>& programs, int first) {
  const std::vector<StrategyLine> lines = disassemble_strategy_lines(programs, first);
  std::string out;
  // Runs on through all programs, because lines is one flat list with an entry for each
  // instruction.
  size_t at = 0;
  for (size_t p = 0; p < programs.size(); ++p) {
    if (p) out += "\n";
    out += "strategy " + std::to_string(first + int(p)) + "\n";
    for (size_t s = 0; s < programs[p].size(); ++s, ++at) {
      if (!lines[at].label.empty()) out += lines[at].label + ":\n";
      out += "  " + lines[at].text + "\n";
    }
  }
  return out;
}

// The reverse of strategy_chunk. A size that is no multiple of 8 gives nothing, so 20 bytes are
// refused and 24 make three instructions; size 0 gives an empty program. The casts restore the
// sign: bytes FF FF become -1. Opcodes are not checked.
std::optional<StrategyProgram> strategy_from_chunk(const uint8_t* data, size_t size) {
  if (size % STRATEGY_INSTRUCTION_SIZE != 0) return std::nullopt;
  StrategyProgram program;
  for (size_t at = 0; at < size; at += STRATEGY_INSTRUCTION_SIZE)
    program.push_back({int16_t(read_le16(data + at)), int16_t(read_le16(data + at + 2)),
                       int16_t(read_le16(data + at + 4)), int16_t(read_le16(data + at + 6))});
  return program;
}

// Lists the table as help text, one row a mnemonic with its opcode at the end. FIXED operands are
// left out because the user does not type them, so test_near and test_near_hull show the same
// operands.
std::vector<std::string> strategy_mnemonics() {
  std::vector<std::string> out;
  for (const Mnemonic& m : mnemonics()) {
    std::string row = m.name;
    if (m.conditional) row += " [if set|if clear]";
    for (const Operand& o : m.operands)
      if (o.kind == Kind::TRANSFER)
        row += m.opcode == OP_GOTO ? " N @label|default|saved|saved2" : " N @label";
      else if (o.kind == Kind::LABEL)
        row += " @label";
      else if (o.kind != Kind::FIXED)
        row += std::string(" ") + o.name;
    out.push_back(row + " - " + std::to_string(m.opcode));
  }
  return out;
}

}  // namespace ves::tools

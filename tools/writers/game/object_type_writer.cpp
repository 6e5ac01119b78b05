/*
 * Turns the readable object-type source into C++ tables and can write such a source back out.
 * Parsing fills one ObjectTypeSource: each line gets its own cursor, its first word picks the line
 * parser, and after the last line a check makes sure that no type or weapon row was left out. The
 * line parsers report failure through the cursor, and the first failure ends the parse with
 * nothing returned. The formatter has to write its words in the order the line parsers read them,
 * so a field added to one must be added to the other and to the table writer.
 */
#include "tools/writers/game/object_type_writer.h"

#include <climits>
#include <vector>

#include "tools/common/table_source.h"

namespace ves::tools {

namespace {

constexpr int16_t HOLD_STRATEGY = 58;
constexpr int16_t CAMERA_NAME_TEXT = 530;
constexpr int16_t CAMERA_STRATEGY = 4;
constexpr double SPEED_LIMIT = 100.0;
constexpr double RATE_LIMIT = 360.0;

// The words that may follow a list's last entry. kinds() hands them to more_values() so that it
// stops at the next list's keyword instead of reading it as a number.
const std::vector<const char*> LIST_KEYWORDS = {"mounts", "missiles", "guns"};

bool flag(SourceCursor& c, const char* keyword, uint8_t* out) {
  return c.expect(keyword) && c.integer(keyword, 0, 1, out);
}

// One keyword followed by three numbers under the same limit; negative numbers are refused, as the
// lower bound is 0.
bool triple(SourceCursor& c, const char* keyword, double high, float* out) {
  return c.expect(keyword) && c.number(keyword, 0.0, high, &out[0]) && c.number(keyword, 0.0, high, &out[1]) &&
         c.number(keyword, 0.0, high, &out[2]);
}

// A value and its step, which must be a fifth of it.
bool with_step(SourceCursor& c, const char* keyword, int16_t* value, int16_t* step) {
  if (!c.expect(keyword) || !c.integer(keyword, 0, 32767, value) || !c.integer("step", 0, 32767, step)) return false;
  // Integer division drops the remainder: a value of 34 needs step 6, and a value below 5 needs
  // step 0.
  if (*step != *value / 5)
    return c.fail(std::string(keyword) + " step " + std::to_string(*step) + " is not a fifth of " +
                  std::to_string(*value));
  return true;
}

// An optional list of kinds: its entries first, -1 after them.
bool kinds(SourceCursor& c, const char* keyword, int32_t count, int16_t* list) {
  // The list has one slot more than LOADOUT_ENTRIES, and that last slot stays -1, so even a full
  // list has an end mark.
  for (int i = 0; i <= LOADOUT_ENTRIES; ++i) list[i] = -1;
  // A missing keyword is not an error; it leaves the list empty, all -1.
  if (!c.accept(keyword)) return true;
  int i = 0;
  while (c.more_values(LIST_KEYWORDS)) {
    // Tested before the entry is stored, so one entry too many is refused rather than written over
    // the closing -1.
    if (i == LOADOUT_ENTRIES) return c.fail(std::string("more than 8 ") + keyword);
    if (!c.integer(keyword, 0, count - 1, &list[i++])) return false;
  }
  return c.ok();
}

// Lists fill from the front, so a negative first entry means the whole list is empty.
bool no_loadout(const TYPE_LOADOUT& l) { return l.m_Mounts[0] < 0 && l.m_Missiles[0] < 0 && l.m_Guns[0] < 0; }

// The rules of the type classes; an empty text when the row keeps them.
std::string class_fault(int32_t t, const OBJECT_TYPE& r, const TYPE_LOADOUT& l) {
  // Model 0 counts as no model in the rules below. They are tried in order and the first one
  // broken is reported, so a row that breaks several shows them one at a time.
  const bool has_model = r.m_Model != 0;
  if (t == 0 && (has_model || r.m_Ship || r.m_fTargetable)) return "the empty type has no model, is no craft and is not targetable";
  if (t >= 1 && t <= 18 && !has_model) return "types 1-18 need a model (the backdrop planets show it)";
  if ((t == TYPE_RING || (t >= 19 && t <= 36)) && !r.m_Ship) return "type 18 and the player's ship types are craft";
  if (t >= 19 && t <= 36 && !has_model) return "the player's ship types need a model";
  if (t >= TYPE_FIRST_HOLD && t <= 42 && r.m_Strategy != HOLD_STRATEGY) return "types 37-42 fly strategy 58";
  if (t >= TYPE_FIRST_MISSILE && t <= TYPE_LAST_MISSILE) {
    const int16_t life = t == TYPE_LAST_MISSILE ? 1200 : 600;
    if (r.m_Life != life) return "a missile lives " + std::to_string(life) + " frames";
    if (!has_model) return "a missile needs a model";
  }
  if (t >= 52 && t <= 56 && (r.m_Life < 500 || r.m_Life > 900)) return "types 52-56 live 500-900 frames";
  if (t >= TYPE_FIRST_BOLT && t <= 65 && !has_model) return "a gun bolt needs a model";
  if ((t == TYPE_FLASH || t == TYPE_SMALL_FLASH) && has_model) return "the flashes have no model";
  if (t >= 80 && t <= 89 && r.m_Shield != 0) return "types 80-89 have no shields";
  if (t >= 90 && t <= 111 && r.m_Bounty == 0) return "types 90-111 carry a bounty";
  // These types have no row in the loadouts array, and parse_type() stores nothing for them, so a
  // list given here has to be refused or it would silently vanish.
  if (t >= TYPE_LOADOUT_COUNT && (has_model || !no_loadout(l))) return "types 134 and 135 have no model and no loadout";
  if (t == TYPE_CAMERA && (r.m_NameText != CAMERA_NAME_TEXT || r.m_Strategy != CAMERA_STRATEGY || r.m_fTargetable ||
                           r.m_Duration != DUR_UNIVERSE))
    return "the camera has name text 530, strategy 4, is not targetable and has dur 1";
  return "";
}

// Reads one type line in a fixed word order, where just the quoted name and the three lists may be
// left out. Fields go straight into the source as they are read, so a refused line leaves its row
// partly filled; the caller then drops the whole source.
bool parse_type(SourceCursor& c, ObjectTypeSource& s, std::vector<int>& seen) {
  int32_t t = 0;
  if (!c.integer("type", 0, OBJECT_TYPE_COUNT - 1, &t)) return false;
  if (seen[size_t(t)])
    return c.fail("type " + std::to_string(t) + " given twice (first on line " + std::to_string(seen[size_t(t)]) + ")");
  // The line number doubles as the "already given" mark, with 0 for not yet given, and lets the
  // duplicate message point to the first line.
  seen[size_t(t)] = c.line();
  OBJECT_TYPE& r = s.types[size_t(t)];
  // Read into a local first, because class_fault() has to judge lists even for types that have no
  // loadout row to store them in.
  TYPE_LOADOUT l{};
  if (!c.expect("name") || !c.integer("name text", 0, 32767, &r.m_NameText)) return false;
  // With no stop words passed, more_values() being false before the end of the line is taken to
  // mean that a quoted text comes next. Without one the name stays empty, and the formatter leaves
  // it out again.
  if (!c.at_end() && !c.more_values({}) && !c.text("name", &s.names[size_t(t)])) return false;
  if (!c.expect("model") || !c.integer("model", 0, MODEL_COUNT - 1, &r.m_Model)) return false;
  if (!c.expect("strategy") || !c.integer("strategy", 0, STRATEGY_COUNT - 1, &r.m_Strategy)) return false;
  if (r.m_Strategy % 2) return c.fail("strategy " + std::to_string(r.m_Strategy) + " is odd (the parked variant)");
  if (!c.expect("life") || !c.integer("life", 0, 32767, &r.m_Life)) return false;
  if (!flag(c, "targetable", &r.m_fTargetable) || !flag(c, "damageable", &r.m_fDamageable)) return false;
  if (!c.expect("radar") || !c.integer("radar colour", 0, 255, &r.m_RadarColour)) return false;
  if (!c.expect("dur") || !c.integer("dur", DUR_MISSION, DUR_LOCAL, &r.m_Duration)) return false;
  if (!flag(c, "ship", &r.m_Ship) || !flag(c, "wreck", &r.m_fWreck)) return false;
  if (!c.expect("bounty") || !c.integer("bounty", 0, 500, &r.m_Bounty)) return false;
  if (r.m_Bounty != 0 && r.m_Bounty != 50 && r.m_Bounty != 100 && r.m_Bounty != 500)
    return c.fail("bounty " + std::to_string(r.m_Bounty) + " is not 0, 50, 100 or 500");
  if (!c.expect("speed") || !c.number("speed", 0.0, SPEED_LIMIT, &r.m_MaxSpeed)) return false;
  if (!c.expect("drift") || !c.number("drift", 0.0, SPEED_LIMIT, &r.m_MaxDrift)) return false;
  if (!triple(c, "rates", RATE_LIMIT, r.m_RateLimits)) return false;
  if (!c.expect("accel") || !c.number("accel", 0.0, SPEED_LIMIT, &r.m_SpeedAccel)) return false;
  if (!c.expect("push") || !c.number("push", 0.0, SPEED_LIMIT, &r.m_DriftAccel)) return false;
  if (!triple(c, "rate-accel", RATE_LIMIT, r.m_RateAccels)) return false;
  // The upper bound is itself an accepted value, so a type with no pilot gives that number instead
  // of leaving the word out.
  if (!c.expect("pilot") || !c.integer("pilot", 0, NO_PILOT, &r.m_Pilot)) return false;
  if (!with_step(c, "shield", &r.m_Shield, &r.m_ShieldStep) || !with_step(c, "armour", &r.m_Armour, &r.m_ArmourStep))
    return false;
  // The order mounts, missiles, guns is binding: kinds() tries just its own keyword, so a list out
  // of turn stays unread and c.end() refuses the line.
  if (!kinds(c, "mounts", MOUNT_KIND_COUNT, l.m_Mounts) || !kinds(c, "missiles", MISSILE_KIND_COUNT, l.m_Missiles) ||
      !kinds(c, "guns", GUN_KIND_COUNT, l.m_Guns) || !c.end())
    return false;
  // Left until the whole line is read, since the rules combine the model, strategy, life and
  // loadout.
  const std::string fault = class_fault(t, r, l);
  if (!fault.empty()) return c.fail("type " + std::to_string(t) + ": " + fault);
  if (t < TYPE_LOADOUT_COUNT) s.loadouts[size_t(t)] = l;
  return true;
}

constexpr double MOUNT_LIMIT = 1000.0;

// A turret line; a type's lines must stand together.
bool parse_turret(SourceCursor& c, ObjectTypeSource& s) {
  TurretLine t{};
  TURRET_MOUNT& m = t.mount;
  if (!c.integer("turret type", 1, OBJECT_TYPE_COUNT - 1, &t.type) || !c.integer("direction", 0, 5, &m.m_Direction) ||
      !c.integer("pair", 0, 1, &m.m_Pair) || !c.number("x", -MOUNT_LIMIT, MOUNT_LIMIT, &m.m_X) ||
      !c.number("y", -MOUNT_LIMIT, MOUNT_LIMIT, &m.m_Y) || !c.number("z", -MOUNT_LIMIT, MOUNT_LIMIT, &m.m_Z) || !c.end())
    return false;
  // The table writer emits one array named turrets_N per run of equal types, so a second run of a
  // type would define that name twice. The search is needed just when the type changes: with types
  // 5, 5, 7, 5 the last line differs from 7, finds the earlier 5 and is refused.
  if (!s.turrets.empty() && s.turrets.back().type != t.type)
    for (const TurretLine& earlier : s.turrets)
      if (earlier.type == t.type)
        return c.fail("the turrets of type " + std::to_string(t.type) + " are not together");
  s.turrets.push_back(t);
  return true;
}

// The weapon tables by record word: rows, first kind, and the lines that
// gave them.
struct WEAPON_TABLE {
  const char* m_Word;
  // Borrowed from the ObjectTypeSource given to weapon_tables(), which must outlive this table and
  // stay where it is.
  WEAPON_DESCRIPTION* m_pRows;
  // Kinds run from m_FirstKind to m_FirstKind + m_Count - 1, and the row of a kind is the kind
  // minus m_FirstKind.
  int32_t m_Count, m_FirstKind;
  // One entry a row: the line that gave it, or 0 while it is missing.
  std::vector<int> m_Seen;
};

// The parser and the formatter both take their record words and kind ranges from here, which keeps
// the two in step.
std::vector<WEAPON_TABLE> weapon_tables(ObjectTypeSource& s) {
  return {{"missile", s.missiles.data(), MISSILE_DESCRIPTION_COUNT, 0, std::vector<int>(MISSILE_DESCRIPTION_COUNT)},
          {"gun", s.guns.data(), GUN_DESCRIPTION_COUNT, 0, std::vector<int>(GUN_DESCRIPTION_COUNT)},
          {"countermeasure", s.countermeasures.data(), COUNTERMEASURE_DESCRIPTION_COUNT,
           FIRST_DESCRIBED_COUNTERMEASURE, std::vector<int>(COUNTERMEASURE_DESCRIPTION_COUNT)}};
}

bool parse_weapon(SourceCursor& c, WEAPON_TABLE& table) {
  int32_t kind = 0;
  // The range check comes first because the kind, less the first kind, indexes both m_Seen and the
  // rows below.
  if (!c.integer(table.m_Word, table.m_FirstKind, table.m_FirstKind + table.m_Count - 1, &kind)) return false;
  int& seen = table.m_Seen[size_t(kind - table.m_FirstKind)];
  if (seen)
    return c.fail(std::string(table.m_Word) + " " + std::to_string(kind) + " given twice (first on line " +
                  std::to_string(seen) + ")");
  seen = c.line();
  int32_t* v = table.m_pRows[kind - table.m_FirstKind].m_Values;
  // The name text is the first of the row's four values and is limited to 0-32767; the other three
  // accept the full 32-bit range.
  return c.expect("name") && c.integer("name text", 0, 32767, &v[0]) && c.expect("values") &&
         c.integer("value", INT32_MIN, INT32_MAX, &v[1]) && c.integer("value", INT32_MIN, INT32_MAX, &v[2]) &&
         c.integer("value", INT32_MIN, INT32_MAX, &v[3]) && c.end();
}

// `count` is the name of the constant printed between the brackets, while `n` is the number of
// rows written, so both must stand for the same number.
void write_weapon_table(std::string& out, const char* name, const char* count, const WEAPON_DESCRIPTION* rows,
                        int32_t n) {
  append_format(out, "\nconst WEAPON_DESCRIPTION %s[%s] = {\n", name, count);
  for (int32_t k = 0; k < n; ++k)
    append_format(out, "    {{%d, %d, %d, %d}},\n", rows[k].m_Values[0], rows[k].m_Values[1], rows[k].m_Values[2],
                  rows[k].m_Values[3]);
  out += "};\n";
}

void format_list(std::string& out, const char* keyword, const int16_t* list) {
  // An empty list writes nothing, not even its keyword, which kinds() reads back as an empty list.
  if (list[0] < 0) return;
  out += ' ';
  out += keyword;
  for (int i = 0; i < LOADOUT_ENTRIES && list[i] >= 0; ++i) append_format(out, " %d", list[i]);
}

// Writes the -1 slots too, since C++ sets elements left out of an initialiser to 0, and 0 is a
// valid kind. A list of 4 and 7 gives {4, 7, -1, ...}.
void write_list(std::string& out, const int16_t* list) {
  out += "{";
  for (int i = 0; i <= LOADOUT_ENTRIES; ++i) append_format(out, i ? ", %d" : "%d", list[i]);
  out += "}";
}

// The table writer appends an f suffix to this text, which C++ accepts just after a decimal point
// or an exponent, so the text needs one even for whole numbers.
std::string f(float v) { return float_text(v); }

}  // namespace

std::optional<ObjectTypeSource> parse_object_type_source(const std::string& text, std::string* error) {
  const auto lines = split_source(text, error);
  if (!lines) return std::nullopt;
  ObjectTypeSource s;
  std::vector<int> seen(OBJECT_TYPE_COUNT, 0);
  // These tables point into s, so the weapon parsers fill s directly.
  std::vector<WEAPON_TABLE> weapons = weapon_tables(s);
  for (const SourceLine& line : *lines) {
    SourceCursor c(line);
    WEAPON_TABLE* weapon = nullptr;
    for (WEAPON_TABLE& w : weapons)
      if (!weapon && c.accept(w.m_Word)) weapon = &w;
    if (weapon)
      parse_weapon(c, *weapon);
    else if (c.accept("type"))
      parse_type(c, s, seen);
    else if (c.accept("turret"))
      parse_turret(c, s);
    else
      c.fail("unknown record '" + line.words[0].text + "'");
    // The parsers' results are not looked at above, because a failure also marks the cursor, which
    // holds the message.
    if (!c.ok()) {
      *error = c.error();
      return std::nullopt;
    }
  }
  // Types must all be given, as the table is indexed by type number; turret lines are optional and
  // get no such check.
  for (int32_t t = 0; t < OBJECT_TYPE_COUNT; ++t)
    if (!seen[size_t(t)]) {
      *error = "end of source: no line for type " + std::to_string(t);
      return std::nullopt;
    }
  for (const WEAPON_TABLE& w : weapons)
    for (int32_t k = 0; k < w.m_Count; ++k)
      if (!w.m_Seen[size_t(k)]) {
        *error = std::string("end of source: no line for ") + w.m_Word + " " + std::to_string(w.m_FirstKind + k);
        return std::nullopt;
      }
  return s;
}

std::string format_object_type_source(const ObjectTypeSource& s) {
  std::string out;
  for (int32_t t = 0; t < OBJECT_TYPE_COUNT; ++t) {
    const OBJECT_TYPE& r = s.types[size_t(t)];
    append_format(out, "type %d name %d", t, r.m_NameText);
    if (!s.names[size_t(t)].empty()) out += " " + quoted_text(s.names[size_t(t)]);
    append_format(out, " model %d strategy %d life %d targetable %d damageable %d radar %d dur %d ship %d wreck %d",
                  r.m_Model, r.m_Strategy, r.m_Life, r.m_fTargetable, r.m_fDamageable, r.m_RadarColour, r.m_Duration,
                  r.m_Ship, r.m_fWreck);
    out += " bounty " + std::to_string(r.m_Bounty) + " speed " + f(r.m_MaxSpeed) + " drift " + f(r.m_MaxDrift);
    out += " rates " + f(r.m_RateLimits[0]) + " " + f(r.m_RateLimits[1]) + " " + f(r.m_RateLimits[2]);
    out += " accel " + f(r.m_SpeedAccel) + " push " + f(r.m_DriftAccel);
    out += " rate-accel " + f(r.m_RateAccels[0]) + " " + f(r.m_RateAccels[1]) + " " + f(r.m_RateAccels[2]);
    append_format(out, " pilot %d shield %d %d armour %d %d", r.m_Pilot, r.m_Shield, r.m_ShieldStep, r.m_Armour,
                  r.m_ArmourStep);
    if (t < TYPE_LOADOUT_COUNT) {
      const TYPE_LOADOUT& l = s.loadouts[size_t(t)];
      format_list(out, "mounts", l.m_Mounts);
      format_list(out, "missiles", l.m_Missiles);
      format_list(out, "guns", l.m_Guns);
    }
    out += "\n";
  }
  // weapon_tables() needs a source it may write to, hence the copy, though its rows are just read
  // here.
  ObjectTypeSource copy = s;
  for (const WEAPON_TABLE& w : weapon_tables(copy))
    for (int32_t k = 0; k < w.m_Count; ++k) {
      const int32_t* v = w.m_pRows[k].m_Values;
      append_format(out, "%s %d name %d values %d %d %d\n", w.m_Word, w.m_FirstKind + k, v[0], v[1], v[2], v[3]);
    }
  // Kept in stored order, so a type's turrets stay together and parse_turret() accepts them again.
  for (const TurretLine& t : s.turrets) {
    const TURRET_MOUNT& m = t.mount;
    append_format(out, "turret %d %d %d ", t.type, m.m_Direction, m.m_Pair);
    out += f(m.m_X) + " " + f(m.m_Y) + " " + f(m.m_Z) + "\n";
  }
  return out;
}

std::string write_object_type_tables(const ObjectTypeSource& s) {
  std::string out =
      "// The object-type table and the type loadouts, made by make_tables from the\n"
      "// object type source: edit the source, not this file.\n"
      "#include \"space/geo/object_types.h\"\n\n"
      "const OBJECT_TYPE object_type_table[OBJECT_TYPE_COUNT] = {\n";
  for (const OBJECT_TYPE& r : s.types) {
    // The initialisers are positional, so the values here and in the next two statements must
    // follow the member order of OBJECT_TYPE.
    append_format(out, "    {%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, ", r.m_NameText, r.m_Model, r.m_Strategy,
                  r.m_Life, r.m_fTargetable, r.m_fDamageable, r.m_RadarColour, r.m_Duration, r.m_Ship, r.m_fWreck,
                  r.m_Bounty);
    out += f(r.m_MaxSpeed) + "f, " + f(r.m_MaxDrift) + "f, {" + f(r.m_RateLimits[0]) + "f, " + f(r.m_RateLimits[1]) +
           "f, " + f(r.m_RateLimits[2]) + "f}, " + f(r.m_SpeedAccel) + "f, " + f(r.m_DriftAccel) + "f, {" +
           f(r.m_RateAccels[0]) + "f, " + f(r.m_RateAccels[1]) + "f, " + f(r.m_RateAccels[2]) + "f}, ";
    append_format(out, "%d, %d, %d, %d, %d},\n", r.m_Pilot, r.m_Shield, r.m_ShieldStep, r.m_Armour, r.m_ArmourStep);
  }
  out += "};\n\nconst TYPE_LOADOUT type_loadout_table[TYPE_LOADOUT_COUNT] = {\n";
  for (const TYPE_LOADOUT& l : s.loadouts) {
    out += "    {";
    write_list(out, l.m_Mounts);
    out += ", ";
    write_list(out, l.m_Missiles);
    out += ", ";
    write_list(out, l.m_Guns);
    out += "},\n";
  }
  out += "};\n";
  write_weapon_table(out, "missile_descriptions", "MISSILE_DESCRIPTION_COUNT", s.missiles.data(), MISSILE_DESCRIPTION_COUNT);
  write_weapon_table(out, "gun_descriptions", "GUN_DESCRIPTION_COUNT", s.guns.data(), GUN_DESCRIPTION_COUNT);
  write_weapon_table(out, "countermeasure_descriptions", "COUNTERMEASURE_DESCRIPTION_COUNT", s.countermeasures.data(),
                     COUNTERMEASURE_DESCRIPTION_COUNT);
  // A row a type, its turrets an array of their own.
  std::string rows;
  // No step here: the inner loop moves k past one type's run, and it takes at least one turret
  // because the type comes from the entry at k.
  for (size_t k = 0; k < s.turrets.size();) {
    const int32_t type = s.turrets[k].type;
    append_format(out, "\nstatic const TURRET_MOUNT turrets_%d[] = {\n", type);
    int32_t count = 0;
    for (; k < s.turrets.size() && s.turrets[k].type == type; ++k, ++count) {
      const TURRET_MOUNT& m = s.turrets[k].mount;
      append_format(out, "    {%d, %d, ", m.m_Direction, m.m_Pair);
      out += f(m.m_X) + "f, " + f(m.m_Y) + "f, " + f(m.m_Z) + "f},\n";
    }
    out += "};\n";
    // Collected apart from the output because the arrays must be declared before the table that
    // refers to them.
    append_format(rows, "    {%d, %d, turrets_%d},\n", type, count, type);
  }
  // The closing row marks the end with type 0, which no turret line can have as parse_turret()
  // starts at 1. It also keeps the array from being empty when there are no turrets.
  out += "\nconst TYPE_EFFECTS type_effects_table[] = {\n" + rows + "    {0, 0, nullptr},\n};\n";
  return out;
}

}  // namespace ves::tools

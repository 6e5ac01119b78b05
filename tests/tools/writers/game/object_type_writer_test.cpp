// The object type writer: its source form and the rules it checks.
#include "tools/writers/game/object_type_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ves::tools::parse_object_type_source;

// The defaults describe an ordinary craft, and valid_row changes just what a type's class demands.
// The loadout starts with a space because line() appends it straight after the armour values; an
// empty one leaves the row without mounts, missiles or guns.
struct ROW {
  int name = 0, model = 1, strategy = 2, life = 0, targetable = 1, ship = 1, bounty = 0, shield = 100, dur = 1;
  std::string loadout = " mounts 21 missiles 0 guns 1";
};

// A row of type t that keeps the rules of its class.
ROW valid_row(int t) {
  ROW r;
  // The camera is type 135 and has the fixed name text 530; the other types take 700 + t.
  r.name = t == TYPE_CAMERA ? 530 : 700 + t;
  // The empty type, the flashes 66 and 67, and types 134 and 135 must have no model, while gun
  // bolts and the backdrop types are refused without one.
  if (t == 0 || t == 66 || t == 67 || t >= 134) r.model = 0;
  if (t >= 37 && t <= 42) r.strategy = 58;
  if (t == TYPE_CAMERA) r.strategy = 4;
  // Missiles live exactly 600 frames, except type 51 with 1200. Types 52-56 may have 500 to 900,
  // and the next line takes the lowest value allowed.
  if (t >= 43 && t <= 51) r.life = t == 51 ? 1200 : 600;
  if (t >= 52 && t <= 56) r.life = 500;
  if (t == 0 || t == TYPE_CAMERA) r.targetable = 0;
  if (t == 0) r.ship = 0;
  if (t >= 90 && t <= 111) r.bounty = 100;
  // A shield of 0 also gives a step of 0, since line() derives the step from it.
  if (t >= 80 && t <= 89) r.shield = 0;
  if (t >= 134) r.loadout = "";
  return r;
}

// Writes the fields in one fixed order, with constants for those no class rule here varies. The
// shield step is worked out as a fifth of the shield, 100 giving 20, so a row built here cannot
// break that rule; the refusal test has to edit the text instead.
std::string line(int t, const ROW& r) {
  return "type " + std::to_string(t) + " name " + std::to_string(r.name) + " model " + std::to_string(r.model) +
         " strategy " + std::to_string(r.strategy) + " life " + std::to_string(r.life) + " targetable " +
         std::to_string(r.targetable) + " damageable 1 radar 79 dur " + std::to_string(r.dur) + " ship " +
         std::to_string(r.ship) + " wreck 1 bounty " + std::to_string(r.bounty) +
         " speed 1.0 drift 1.0 rates 2.7 2.7 2.7 accel 0.045 push 0.01 rate-accel 0.3 0.3 0.3 pilot 58 shield " +
         std::to_string(r.shield) + " " + std::to_string(r.shield / 5) + " armour 300 60" + r.loadout;
}

// The types' lines, then the weapons' descriptions.
std::vector<std::string> valid_lines() {
  // The order matters to the tests: type t stands at index t, so errors about it name line t + 1.
  // The weapons follow as nine missiles, seven guns and five countermeasures.
  std::vector<std::string> lines;
  for (int t = 0; t < OBJECT_TYPE_COUNT; ++t) lines.push_back(line(t, valid_row(t)));
  for (int k = 0; k < 9; ++k) lines.push_back("missile " + std::to_string(k) + " name " + std::to_string(261 + k) + " values 1 2 3");
  for (int k = 0; k < 7; ++k) lines.push_back("gun " + std::to_string(k) + " name " + std::to_string(270 + k) + " values 0 0 0");
  // Countermeasures are numbered 17 to 21 in the source, with name texts 256 to 260, but the
  // parsed table holds them from index 0.
  for (int k = 17; k < 22; ++k)
    lines.push_back("countermeasure " + std::to_string(k) + " name " + std::to_string(239 + k) + " values 0 -4 0");
  return lines;
}

constexpr size_t FIRST_WEAPON_LINE = OBJECT_TYPE_COUNT;  // missile 0, then guns at + 9, countermeasures at + 16

std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(ObjectTypeWriter, ReadsAValidSource) {
  std::vector<std::string> lines = valid_lines();
  // This row replaces the plain one for type 19. It adds the optional quoted name and gives each
  // axis its own rate, so values stored in the wrong order would show. The loadout lists have
  // different lengths.
  lines[19] = "type 19 name 171 \"Kestrel\" model 1 strategy 46 life 0 targetable 1 damageable 1 radar 79 dur 1 ship 1 "
              "wreck 1 bounty 0 speed 1.0 drift 1.0 rates 2.7 2.6 2.5 accel 0.045 push 0.01 rate-accel 0.3 0.2 0.1 "
              "pilot 58 shield 900 180 armour 300 60 mounts 21 17 10 14 missiles 0 0 2 3 4 guns 1 1 1 1";
  std::string error;
  const auto s = parse_object_type_source(join(lines), &error);
  ASSERT_TRUE(s) << error;
  const OBJECT_TYPE& r = s->types[19];
  EXPECT_EQ(s->names[19], "Kestrel");
  EXPECT_EQ(r.m_NameText, 171);
  EXPECT_EQ(r.m_Strategy, 46);
  EXPECT_EQ(r.m_RateLimits[1], 2.6f);
  EXPECT_EQ(r.m_RateAccels[2], 0.1f);
  EXPECT_EQ(r.m_ShieldStep, 180);
  const TYPE_LOADOUT& l = s->loadouts[19];
  EXPECT_EQ(l.m_Mounts[3], 14);
  // Slots past the end of a given list read -1, not 0, because 0 is itself a valid number: four
  // mounts fill slots 0 to 3 and slot 4 is the first unused one.
  EXPECT_EQ(l.m_Mounts[4], -1);
  EXPECT_EQ(l.m_Missiles[4], 4);
  EXPECT_EQ(l.m_Guns[8], -1);
  EXPECT_EQ(s->loadouts[0].m_Guns[0], 1);
}

TEST(ObjectTypeWriter, RefusesBrokenRowsNamingTheLineAndTheRule) {
  struct CASE {
    int type;
    const char* change;  // a field and its new value, in place of the valid one
    const char* error;
  };
  // Each case changes one field of a row that is otherwise valid, so the expected message can come
  // from that rule alone. Many values sit just past a limit, such as model 132 where 131 is the
  // last allowed.
  const CASE cases[] = {
      {20, "strategy 47", "strategy 47 is odd (the parked variant)"},
      {20, "strategy 174", "strategy 174 is out of range (0 to 173)"},
      {20, "model 132", "model 132 is out of range (0 to 131)"},
      {20, "pilot 113", "pilot 113 is out of range (0 to 112)"},
      {20, "dur 3", "dur 3 is out of range (0 to 2)"},
      {20, "bounty 75", "bounty 75 is not 0, 50, 100 or 500"},
      {20, "shield 100 21", "shield step 21 is not a fifth of 100"},
      {20, "targetable 2", "targetable 2 is out of range (0 to 1)"},
      {20, "speed -1.0", "speed -1.0 is out of range (0.0 to 100.0)"},
      {20, "mounts 1 2 3 4 5 6 7 8 9", "more than 8 mounts"},
      {20, "missiles 9", "missiles 9 is out of range (0 to 8)"},
      {20, "mounts 22", "mounts 22 is out of range (0 to 21)"},
      {0, "model 1", "type 0: the empty type has no model, is no craft and is not targetable"},
      {5, "model 0", "type 5: types 1-18 need a model (the backdrop planets show it)"},
      {20, "ship 0", "type 20: type 18 and the player's ship types are craft"},
      {38, "strategy 2", "type 38: types 37-42 fly strategy 58"},
      {44, "life 500", "type 44: a missile lives 600 frames"},
      {51, "life 600", "type 51: a missile lives 1200 frames"},
      {55, "life 1000", "type 55: types 52-56 live 500-900 frames"},
      {60, "model 0", "type 60: a gun bolt needs a model"},
      {66, "model 3", "type 66: the flashes have no model"},
      {85, "shield 100 20", "type 85: types 80-89 have no shields"},
      {95, "bounty 0", "type 95: types 90-111 carry a bounty"},
      {134, "guns 1", "type 134: types 134 and 135 have no model and no loadout"},
      {135, "strategy 6", "type 135: the camera has name text 530, strategy 4, is not targetable and has dur 1"},
  };
  for (const CASE& c : cases) {
    std::vector<std::string> lines = valid_lines();
    std::string& l = lines[size_t(c.type)];
    const std::string change = c.change;
    // The field name keeps its trailing space and is searched for with a leading one, so it
    // matches whole words: "accel " would otherwise also be found inside "rate-accel ".
    const std::string field = change.substr(0, change.find(' ') + 1);
    const size_t at = l.find(" " + field);
    // Type 134 has an empty loadout, so its "guns 1" is not in the row and has to be appended.
    if (at == std::string::npos) {
      l += " " + change;
    } else {
      // The field's values run to the next keyword (a word starting with a
      // letter) or the end.
      size_t end = at + 1 + field.size();
      // For "shield 100 20 armour", the space after 100 is followed by a digit, so the scan goes
      // on; the space after 20 is followed by a letter, so the field ends there. This lets one
      // change replace a field with several values.
      while (end < l.size()) {
        const size_t next = l.find(' ', end);
        if (next == std::string::npos) {
          end = l.size();
          break;
        }
        // The cast keeps the argument in the range isalpha accepts, since a negative char would be
        // undefined behaviour.
        if (std::isalpha(uint8_t(l[next + 1]))) {
          end = next;
          break;
        }
        end = next + 1;
      }
      // Starting at at + 1 keeps the space before the field, and the length stops short of the
      // space before the next keyword.
      l.replace(at + 1, end - at - 1, change);
    }
    std::string error;
    EXPECT_FALSE(parse_object_type_source(join(lines), &error)) << c.change;
    EXPECT_EQ(error, "line " + std::to_string(c.type + 1) + ": " + c.error) << l;
  }
}

TEST(ObjectTypeWriter, RefusesARowMissingOrTwice) {
  std::vector<std::string> lines = valid_lines();
  // A missing row can only be noticed once all lines are read, so the error names the end of the
  // source and not a line.
  lines.erase(lines.begin() + 7);
  std::string error;
  EXPECT_FALSE(parse_object_type_source(join(lines), &error));
  EXPECT_EQ(error, "end of source: no line for type 7");
  lines = valid_lines();
  // This also removes the row of type 8, but the repeated type 7 is met first and is what gets
  // reported.
  lines[8] = line(7, valid_row(7));
  EXPECT_FALSE(parse_object_type_source(join(lines), &error));
  EXPECT_EQ(error, "line 9: type 7 given twice (first on line 8)");
}

TEST(ObjectTypeWriter, ReadsTheWeaponsDescriptionsAndRefusesBrokenOnes) {
  std::string error;
  const auto s = parse_object_type_source(join(valid_lines()), &error);
  ASSERT_TRUE(s) << error;
  // Value 0 holds the name text and the three numbers after "values" follow from 1, so missile 8
  // has 269 there and the -4 of a countermeasure is value 2.
  EXPECT_EQ(s->missiles[8].m_Values[0], 269);
  EXPECT_EQ(s->missiles[0].m_Values[3], 3);
  EXPECT_EQ(s->guns[6].m_Values[0], 276);
  EXPECT_EQ(s->countermeasures[0].m_Values[0], 256);
  EXPECT_EQ(s->countermeasures[4].m_Values[2], -4);
  struct CASE {
    size_t line;
    const char* text;  // in place of that line; empty: the line removed
    const char* error;
  };
  const CASE cases[] = {
      {FIRST_WEAPON_LINE + 9, "gun 7 name 277 values 0 0 0", "line 146: gun 7 is out of range (0 to 6)"},
      {FIRST_WEAPON_LINE + 16, "countermeasure 16 name 255 values 0 0 0",
       "line 153: countermeasure 16 is out of range (17 to 21)"},
      {FIRST_WEAPON_LINE + 1, "missile 0 name 261 values 0 0 0", "line 138: missile 0 given twice (first on line 137)"},
      {FIRST_WEAPON_LINE + 2, "missile 2 name 263 values 0 0", "line 139: missing value"},
      {FIRST_WEAPON_LINE + 20, "", "end of source: no line for countermeasure 21"},
  };
  for (const CASE& c : cases) {
    std::vector<std::string> lines = valid_lines();
    // Replacing a line also takes away the weapon it described, yet the bad line is reported
    // before the missing weapon. Only the last case, which erases countermeasure 21, reaches the
    // check at the end.
    if (*c.text) lines[c.line] = c.text;
    else lines.erase(lines.begin() + std::ptrdiff_t(c.line));
    EXPECT_FALSE(parse_object_type_source(join(lines), &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ObjectTypeWriter, TheSourceFormReadsBackTheSame) {
  std::vector<std::string> lines = valid_lines();
  // Chosen for what is hard to write back: a quoted name, a rate in exponent form, zeros, and a
  // loadout with guns but no mounts or missiles.
  lines[3] = "type 3 name 427 \"Isk\" model 3 strategy 16 life 0 targetable 1 damageable 0 radar 143 dur 1 ship 0 "
             "wreck 0 bounty 0 speed 0.1 drift 0.3 rates 1e-05 0.0 360.0 accel 0.0 push 0.0 rate-accel 0.0 0.0 0.0 "
             "pilot 112 shield 0 0 armour 0 0 guns 8 7";
  std::string error;
  const auto s = parse_object_type_source("# types\n" + join(lines), &error);
  ASSERT_TRUE(s) << error;
  // The input's comment and layout need not survive formatting, so the formatted text is compared
  // with the text formatted after a second read. The field checks below then show that the values
  // themselves came through.
  const std::string text = ves::tools::format_object_type_source(*s);
  const auto again = parse_object_type_source(text, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(ves::tools::format_object_type_source(*again), text);
  EXPECT_EQ(again->names[3], "Isk");
  // Exact equality is meant: the number must be written with enough digits to read back as the
  // same float.
  EXPECT_EQ(again->types[3].m_RateLimits[0], 1e-05f);
  EXPECT_EQ(again->loadouts[3].m_Mounts[0], -1);
  EXPECT_EQ(again->loadouts[3].m_Guns[1], 7);
  EXPECT_EQ(again->countermeasures[4].m_Values[2], -4);
}

}  // namespace

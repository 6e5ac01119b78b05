// vdata types [--json]: the object-type table, the type loadouts and the
// weapons' descriptions the program is built with, in the object type
// source form (without the demo's names), with the types' turrets.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <string>

#include "space/geo/object_types.h"
#include "tools/common/table_source.h"
#include "tools/vdata/vdata_command.h"
#include "tools/writers/game/object_type_writer.h"

namespace {

std::string floats(const float* v, int n) {
  std::string s = "[";
  // float_text returns a std::string, which makes the + a string join and not pointer arithmetic.
  for (int i = 0; i < n; ++i) s += (i ? ", " : "") + ves::tools::float_text(v[i]);
  return s + "]";
}

std::string kinds(const int16_t* list) {
  std::string s = "[";
  // A negative entry ends the list early, so 3, 7, -1 gives "[3, 7]" and a leading -1 gives "[]".
  // The index is tested before the entry is read, as a full list has no end mark.
  for (int i = 0; i < LOADOUT_ENTRIES && list[i] >= 0; ++i) ves::tools::append_format(s, i ? ", %d" : "%d", list[i]);
  return s + "]";
}

void print_json() {
  // The whole document is gathered in one string and printed once at the end.
  std::string out = "{\"types\": [";
  for (int32_t t = 0; t < OBJECT_TYPE_COUNT; ++t) {
    const OBJECT_TYPE& r = object_type_table[t];
    ves::tools::append_format(out,
                              "%s{\"type\": %d, \"name_text\": %d, \"model\": %d, \"strategy\": %d, \"life\": %d, "
                              "\"targetable\": %d, \"damageable\": %d, \"radar_colour\": %d, \"dur\": %d, \"ship\": %d, "
                              "\"wreck\": %d, \"bounty\": %d, ",
                              t ? ", " : "", t, r.m_NameText, r.m_Model, r.m_Strategy, r.m_Life, r.m_fTargetable,
                              r.m_fDamageable, r.m_RadarColour, r.m_Duration, r.m_Ship, r.m_fWreck, r.m_Bounty);
    out += "\"max_speed\": " + ves::tools::float_text(r.m_MaxSpeed) +
           ", \"max_drift\": " + ves::tools::float_text(r.m_MaxDrift) + ", \"rate_limits\": " + floats(r.m_RateLimits, 3) +
           ", \"speed_accel\": " + ves::tools::float_text(r.m_SpeedAccel) +
           ", \"drift_accel\": " + ves::tools::float_text(r.m_DriftAccel) + ", \"rate_accels\": " + floats(r.m_RateAccels, 3);
    ves::tools::append_format(out, ", \"pilot\": %d, \"shield\": %d, \"shield_step\": %d, \"armour\": %d, \"armour_step\": %d",
                              r.m_Pilot, r.m_Shield, r.m_ShieldStep, r.m_Armour, r.m_ArmourStep);
    // The loadout table covers only the first TYPE_LOADOUT_COUNT types. Later ones get null, which
    // keeps "no loadout row" apart from the empty list of a row with nothing in it.
    if (t < TYPE_LOADOUT_COUNT) {
      const TYPE_LOADOUT& l = type_loadout_table[t];
      out += ", \"mounts\": " + kinds(l.m_Mounts) + ", \"missiles\": " + kinds(l.m_Missiles) + ", \"guns\": " + kinds(l.m_Guns);
    } else {
      out += ", \"mounts\": null, \"missiles\": null, \"guns\": null";
    }
    out += "}";
  }
  out += "]";
  // One loop prints all three weapon tables. first is the kind number of a table's row 0, so row k
  // is kind first + k; the countermeasure rows start at FIRST_DESCRIBED_COUNTERMEASURE and not at
  // 0.
  const struct {
    const char* name;
    const WEAPON_DESCRIPTION* rows;
    int32_t count, first;
  } tables[] = {{"missiles", missile_descriptions, MISSILE_DESCRIPTION_COUNT, 0},
                {"guns", gun_descriptions, GUN_DESCRIPTION_COUNT, 0},
                {"countermeasures", countermeasure_descriptions, COUNTERMEASURE_DESCRIPTION_COUNT,
                 FIRST_DESCRIBED_COUNTERMEASURE}};
  for (const auto& t : tables) {
    ves::tools::append_format(out, ", \"%s\": [", t.name);
    for (int32_t k = 0; k < t.count; ++k) {
      // The first value is the name's text number and is printed under its own key; the other
      // three follow as "values".
      const int32_t* v = t.rows[k].m_Values;
      ves::tools::append_format(out, "%s{\"kind\": %d, \"name_text\": %d, \"values\": [%d, %d, %d]}", k ? ", " : "",
                                t.first + k, v[0], v[1], v[2], v[3]);
    }
    out += "]";
  }
  out += ", \"turrets\": [";
  // k restarts at 0 for each type, so it cannot tell where the list begins. This flag spans both
  // loops and is cleared after the first turret printed; a type with a count of 0 leaves it as it
  // is.
  bool first = true;
  // The table has no count: a row with m_Type 0 ends it, so that row must stay last and type 0
  // cannot have turrets here.
  for (const TYPE_EFFECTS* r = type_effects_table; r->m_Type; ++r)
    for (int32_t k = 0; k < r->m_Count; ++k, first = false) {
      const TURRET_MOUNT& m = r->m_pEntries[k];
      ves::tools::append_format(out, "%s{\"type\": %d, \"direction\": %d, \"pair\": %d, \"point\": ", first ? "" : ", ",
                                r->m_Type, m.m_Direction, m.m_Pair);
      // floats() needs consecutive values, so the three members are gathered into an array first.
      const float point[3] = {m.m_X, m.m_Y, m.m_Z};
      out += floats(point, 3) + "}";
    }
  out += "]";
  // Passed as an argument and not as the format, so a percent sign in the text would print as it
  // stands.
  std::printf("%s}\n", out.c_str());
}

int run(int argc, char** argv) {
  // argv[1] is looked at only when there is exactly one argument. An unknown single argument
  // leaves json false and ends in the usage message.
  const bool json = argc == 2 && !std::strcmp(argv[1], "--json");
  if (argc > 2 || (argc == 2 && !json)) {
    std::fprintf(stderr, "usage: vdata types [--json]\n");
    return 2;
  }
  if (json) {
    print_json();
    return 0;
  }
  // The text form copies the built-in tables into the writer's structure and lets
  // format_object_type_source lay them out, while print_json reads the tables directly. A table
  // added to one path has to be added to the other as well.
  ves::tools::ObjectTypeSource s;
  for (int32_t t = 0; t < OBJECT_TYPE_COUNT; ++t) s.types[size_t(t)] = object_type_table[t];
  for (int32_t t = 0; t < TYPE_LOADOUT_COUNT; ++t) s.loadouts[size_t(t)] = type_loadout_table[t];
  // std::copy does not grow its target, so each list in the source structure must already hold as
  // many rows as the built-in array.
  std::copy(std::begin(missile_descriptions), std::end(missile_descriptions), s.missiles.begin());
  std::copy(std::begin(gun_descriptions), std::end(gun_descriptions), s.guns.begin());
  std::copy(std::begin(countermeasure_descriptions), std::end(countermeasure_descriptions), s.countermeasures.begin());
  // Flattens the per-type turret lists into one, each mount paired with its type, in the same
  // order as the JSON's "turrets".
  for (const TYPE_EFFECTS* r = type_effects_table; r->m_Type; ++r)
    for (int32_t k = 0; k < r->m_Count; ++k) s.turrets.push_back({r->m_Type, r->m_pEntries[k]});
  std::fputs(ves::tools::format_object_type_source(s).c_str(), stdout);
  return 0;
}

}  // namespace

VDATA_COMMAND(types, "types", "[--json]", run);

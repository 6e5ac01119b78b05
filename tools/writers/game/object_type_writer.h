// Writes the object-type table and the type loadouts (space/geo/
// object_types.h) as a C++ file from their readable source, one type a line
// (tools/common/table_source.h gives the words, comments and quoted texts):
//
//   type T name TEXT ["NAME"] model M strategy S life L targetable 0|1
//        damageable 0|1 radar COLOUR dur D ship 0|1 wreck 0|1 bounty B
//        speed MAX drift MAX rates ROLL PITCH YAW accel A push P
//        rate-accel YAW PITCH ROLL pilot P shield S STEP armour A STEP
//        [mounts K...] [missiles K...] [guns K...]
//
// (one line, the words in this order), and the weapons' descriptions
//
//   missile K name TEXT values A B C         (K 0-8)
//   gun K name TEXT values A B C             (K 0-6)
//   countermeasure K name TEXT values A B C  (K 17-21)
//
// and the turrets of the types that carry them, in the order of their rows
// (the lines of a type together, its first line giving its row's place):
//
//   turret T DIRECTION PAIR X Y Z   (T 1-135, DIRECTION 0-5, PAIR 0-1)
//
// Every type 0-135 and every weapon row has exactly one line. NAME is the demo's text for game text TEXT. The lists give up to 8
// kinds each (mounts 0-21, missiles and guns 0-8); the entries after them
// are empty. Checked: strategies even (0-172), models 0-131, pilots 0-112
// (112 none), dur 0-2, bounties 0, 50, 100 or 500, each step a fifth of its
// value, and the rules of the type classes:
//   0 no model, no craft, not targetable; 1-18 a model (the backdrop
//   planets use them); 18 and 19-36 craft; 19-36 and 57-65 a model;
//   37-42 strategy 58; 43-50 life 600 and 51 life 1200, with a model;
//   52-56 life 500-900; 66 and 67 no model; 80-89 no shields; 90-111 a
//   bounty; 134 and 135 no model and no loadout; 135 (the camera) name text
//   530, strategy 4, not targetable, dur 1.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "space/geo/object_types.h"

namespace ves::tools {

struct TurretLine {
  int32_t type;
  TURRET_MOUNT mount;
};

struct ObjectTypeSource {
  std::array<OBJECT_TYPE, OBJECT_TYPE_COUNT> types{};
  std::array<TYPE_LOADOUT, TYPE_LOADOUT_COUNT> loadouts{};
  std::array<std::string, OBJECT_TYPE_COUNT> names;  // empty: none given
  std::array<WEAPON_DESCRIPTION, MISSILE_DESCRIPTION_COUNT> missiles{};
  std::array<WEAPON_DESCRIPTION, GUN_DESCRIPTION_COUNT> guns{};
  std::array<WEAPON_DESCRIPTION, COUNTERMEASURE_DESCRIPTION_COUNT> countermeasures{};
  std::vector<TurretLine> turrets;  // grouped by type
};

// Empty, with "line N: reason" (or "end of source: reason") in *error, when
// the source is malformed or breaks a rule.
std::optional<ObjectTypeSource> parse_object_type_source(const std::string& text, std::string* error);

// The source of the tables; parsing it gives the same tables back.
std::string format_object_type_source(const ObjectTypeSource& source);

// The C++ file that defines the tables of object_types.h.
std::string write_object_type_tables(const ObjectTypeSource& source);

}  // namespace ves::tools

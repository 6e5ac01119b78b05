#include "game/scenes/location_sets.h"

#include "engine/core/fatal_error.h"

const char* const location_set_table[LOCATION_COUNT] = {
    "HERMES.IFF",   "CRIUS.IFF",   "ANHUR.IFF",   "HADES.IFF",   "HEPHAEST.IFF", "BEX.IFF",
    "JANUS.IFF",    "KARACTIK.IFF", "MOON_01.IFF", "MOON_02.IFF", "MOON_03.IFF",  "MOON_04.IFF",
    "MOON_05.IFF",  "MOON_06.IFF", "MOON_07.IFF", "MOON_08.IFF", "MOON_09.IFF",  "MOON_10.IFF",
    "KAPPA.IFF",    "SUPER.IFF",   "SUPER.IFF",   "COMMOD.IFF",  "COMMOD.IFF",   "COMMOD.IFF",
    "COMMOD.IFF",   "EQUIP.IFF",   "EQUIP.IFF",   "EQUIP.IFF",   "EQUIP.IFF",    "REPAIR.IFF",
    "REPAIR.IFF",   "REPAIR.IFF",  "REPAIR.IFF",  "ARSE.IFF",    "VINE.IFF",     "KRONOS.IFF",
};

const char* location_set_member(int32_t location) {
  // The location is a gamevar that scripts and saved games set; one outside
  // the table would name no member at all.
  if (location < 0 || location >= LOCATION_COUNT) fatal_error("No scene set for location %d", location);
  return location_set_table[location];
}

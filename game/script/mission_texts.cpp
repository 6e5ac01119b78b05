// Mission texts: fetching a script's text from its file and expanding the
// escapes of places, values and jump counts.
#include <cstring>

#include "engine/data/iff_file.h"
#include "engine/data/iff_packed.h"
#include "engine/gfx/text/text.h"
#include "engine/memory/memory.h"
#include "game/flow/texts/game_texts.h"
#include "game/script/mission_file.h"
#include "game/script/mission_script.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "space/geo/geography.h"

namespace {

constexpr IFF_ID ID_TEXT = ves::make_id("TEXT");
constexpr int32_t NAV_WORD_TEXT = 524;      // the word before a nav point's number
constexpr int32_t PLACE_NAME_TEXT = 425;    // + planet row: its name
constexpr int32_t BASE_NAME_TEXT = 427;     // + base location (18 + row): its name
constexpr int32_t VALUE_NAME_TEXT = 136;    // + value of parameters 9-10

char* copy_text(const char* text) {
  const size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(mem_alloc(size));
  std::memcpy(copy, text, size);
  return copy;
}

// Appends to a buffer of fixed size, stopping at its end.
struct OUT_TEXT {
  char* m_pOut;
  size_t m_Size;
  size_t m_Length = 0;
  void put(char c) {
    if (m_Length + 1 < m_Size) m_pOut[m_Length++] = c;
  }
  void put(const char* s) {
    while (*s) put(*s++);
  }
  void number(int64_t v) {
    char digits[NUMBER_TEXT_SIZE];
    format_number(digits, v);
    put(digits);
  }
};

bool valid_nav(int64_t nav) { return nav >= 0 && nav < NAV_POINT_COUNT; }

// The jump count to the nav point: the route's hops from the player's
// system less one; 0 for no route.
int32_t jumps_to(int32_t nav) {
  const int32_t hops = mission_jumps(player_state.m_CurrentSystem, nav);
  return hops > 1 ? hops - 1 : 0;
}

// "( " nav word " #" nav " )" after a place's name, and the jump count.
void place_text(OUT_TEXT& out, const char* name, int32_t nav, int32_t* jumps) {
  out.put(name);
  out.put("( ");
  out.put(game_text(NAV_WORD_TEXT));
  out.put(" #");
  out.number(nav);
  out.put(" )");
  *jumps = jumps_to(nav);
}

// Parameter k of the params as its text; the jump count of a place.
void param_text(OUT_TEXT& out, int32_t k, const MISSION_PARAMS& params, int32_t* jumps) {
  if (k < 0 || k >= MISSION_PARAM_COUNT) return;
  const int32_t v = params.m_Param[k];
  switch (k) {
    case 0:
    case 1:
    case 2:
      // A nav point outside the table is no place: nothing, and no jumps.
      if (!valid_nav(v)) break;
      out.put(game_text(NAV_WORD_TEXT));
      out.put(" ");
      out.number(v);
      *jumps = jumps_to(v);
      return;
    case 3:
    case 4:
    case 7:
    case 8:
      if (v < 0 || v >= PLANET_COUNT) break;
      place_text(out, game_text(PLACE_NAME_TEXT + v), nav_column(planet_table[v].m_Nav), jumps);
      return;
    case 5:
    case 6:
      if (v < LOCATION_FIRST_BASE || v >= LOCATION_FIRST_BASE + BASE_COUNT) break;
      place_text(out, game_text(BASE_NAME_TEXT + v), nav_column(base_table[v - LOCATION_FIRST_BASE].m_Nav), jumps);
      return;
    case 9:
    case 10:
      if (v >= 0 && v < INT32_MAX - VALUE_NAME_TEXT) out.put(game_text(VALUE_NAME_TEXT + v));
      return;
    default:
      out.number(v);
      return;
  }
  *jumps = 0;
}

}  // namespace

char* get_mission_text(int32_t n, int32_t t, int32_t above_one) {
  const MISSION_SCRIPT_PLACE place = mission_script_place(n, above_one ? 2 : 0);
  char* text = nullptr;
  // A script number that no file holds has no text.
  const uint64_t string = uint64_t(uint32_t(place.m_Index)) * MISSION_TEXTS_PER_SCRIPT + uint32_t(t);
  if (place.m_File < MISSION_FILE_COUNT && place.m_Index >= 0 && t >= 0 && t < MISSION_TEXTS_PER_SCRIPT &&
      string <= UINT32_MAX) {
    IFF_FILE file;
    open_mission_file(&file, place.m_File);
    find_mission_chunk(&file, ID_TEXT);
    text = iff_read_huffman_string(&file, uint32_t(string));
    file.iff_close();
  }
  if (text && text[0] != '\0') return text;
  if (text) mem_free(text);
  return copy_text(game_text(FALLBACK_MISSION_TEXT));
}

void expand_mission_text(char* out, size_t size, const char* text, const MISSION_PARAMS& params) {
  if (size == 0) return;
  OUT_TEXT o{out, size};
  int32_t jumps = 0;
  for (const char* s = text; *s != '\0' && o.m_Length + 1 < size; ++s) {
    const auto c = static_cast<uint8_t>(*s);
    if (c == ESCAPE_ROUTE) {
      if (s[1] == '\0') break;
      const auto nav = static_cast<uint8_t>(*++s);
      jumps = valid_nav(nav) ? jumps_to(nav) : 0;
    } else if (c == ESCAPE_JUMPS) {
      if (jumps != 0) {
        o.put("(");
        o.number(int64_t{jumps} + 1);
        o.put(")");
      }
    } else if (c == ESCAPE_PARAM) {
      if (s[1] == '\0') break;
      param_text(o, static_cast<uint8_t>(*++s) - ESCAPE_PARAM_BASE, params, &jumps);
    } else {
      o.put(*s);
    }
  }
  out[o.m_Length] = '\0';
}

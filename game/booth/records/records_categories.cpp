/*
 * Holds the tables of the four archives and the story entries, and answers from them which
 * animation an entry plays and what reading it changes in the game state.
 */
#include "game/booth/records/records_categories.h"

#include "game/state/game_state.h"

namespace {

constexpr int8_t SETS_A[30] = {6, 6, 0, 9, 4, 5, 5, 5, 1, 1, 5, 1, 5, 3, 0,
                               5, 1, 2, 9, 6, 3, 9, 9, 9, 3, 2, 5, 1, 1, 2};
constexpr int8_t SETS_B[27] = {5, 5, 3, 9, 9, 1, 1, 1, 4, 9, 5, 2, 9, 9, 9, 9, 1, 9, 4, 2, 1, 9, 0, 9, 9, 1, 1};
constexpr int8_t SETS_C[18] = {2, 8, 5, 8, 1, 8, 8, 3, 4, 0, 6, 7, 8, 8, 8, 8, 8, 8};

}  // namespace

const RECORDS_CATEGORY records_categories[RECORDS_CATEGORY_COUNT] = {
    {30, 5, 365, SETS_A},
    {27, 6, 338, SETS_B},
    {85, 4, 395, nullptr},
    {18, 6, 320, SETS_C},
};

const RECORDS_STORY_ENTRY records_story_entries[RECORDS_STORY_ENTRY_COUNT] = {
    {0, 28, 482, {364, -1}, 4}, {0, 7, 487, {79, -1}, 20},   {1, 26, 483, {66, -1}, 5},  {1, 20, 485, {64, -1}, 12},
    {1, 0, 486, {372, -1}, 19}, {2, 62, 481, {393, 388}, 3}, {2, 14, 484, {358, -1}, 7},
};

int32_t records_animation_base(int32_t k, int32_t i) {
  const int8_t* sets = records_categories[k].m_Sets;
  if (!sets) return RECORDS_PLAIN_ANIMATION;
  // Entry 3 of category 0 has set 9, so its base is 63 + 15 * 9 = 198.
  return RECORDS_ANIMATION_SHAPE + RECORDS_ANIMATION_FRAMES * sets[i];
}

bool read_story_entry(int32_t k, int32_t i) {
  for (const RECORDS_STORY_ENTRY& e : records_story_entries) {
    // The guard is tested here and set on the next line, so reading an entry again finds nothing
    // to do and returns false.
    if (e.m_Category != k || e.m_Entry != i || test_gameflow_flag(e.m_Guard)) continue;
    set_gameflow_flag(e.m_Guard, 1);
    for (int32_t f : e.m_Flags)
      if (f >= 0) set_gameflow_flag(f, 1);
    gamevars[RECORDS_STORY_GAMEVAR] = e.m_Gamevar45;
    return true;
  }
  return false;
}

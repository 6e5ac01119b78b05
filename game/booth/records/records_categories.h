// The public records' four archives and the entries whose reading moves the
// story. Entry i of category k is listed while gameflow flag (first flag + i)
// is set; its strings are m x i to m x i + m - 1 of chunk DAT(k + 1) of form
// RECD (m strings an entry: the first its title, the last its description),
// its picture the (i + 1)-th chunk after DAT(k + 1), and its animation the
// set its category's table gives it (category 2: shapes 198-212).
#pragma once

#include <cstdint>

constexpr int32_t RECORDS_CATEGORY_COUNT = 4;
constexpr int32_t RECORDS_FIRST_RESULT = 7;  // menu results 7-10

struct RECORDS_CATEGORY {
  int32_t m_Entries;
  int32_t m_Strings;  // strings an entry
  int32_t m_FirstFlag;
  const int8_t* m_Sets;  // the animation set of each entry, or null
};

extern const RECORDS_CATEGORY records_categories[RECORDS_CATEGORY_COUNT];

// RECD shapes.
constexpr int32_t RECORDS_LOADING_SHAPE = 47;    // 47-50
constexpr int32_t RECORDS_ANIMATION_SHAPE = 63;  // set s: 63 + 15 s to 77 + 15 s
constexpr int32_t RECORDS_ANIMATION_FRAMES = 15;
constexpr int32_t RECORDS_PLAIN_ANIMATION = 198;  // category 2: 198-212
constexpr int32_t RECORDS_ANIMATION_SETS = 10;

// The first animation shape of entry i of category k.
int32_t records_animation_base(int32_t k, int32_t i);

// Reading these entries the first time (their guard flag clear) sets the
// guard, the flags and gamevar 45.
constexpr int32_t RECORDS_STORY_GAMEVAR = 45;
struct RECORDS_STORY_ENTRY {
  int32_t m_Category, m_Entry;
  int32_t m_Guard;
  int32_t m_Flags[2];  // -1 none
  int32_t m_Gamevar45;
};
constexpr int32_t RECORDS_STORY_ENTRY_COUNT = 7;
extern const RECORDS_STORY_ENTRY records_story_entries[RECORDS_STORY_ENTRY_COUNT];

// Applies the story entry of (k, i), if any, once. Whether it acted.
bool read_story_entry(int32_t k, int32_t i);

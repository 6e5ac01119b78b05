// The bulletin board of an arrival: nine postings of cargo holds for rent,
// wingmen for hire and missions, each with its own value.
#include "engine/core/random.h"
#include "game/state/game_state.h"
#include "game/universe/universe.h"

namespace {

constexpr int32_t HOLD_KINDS = 6;
constexpr int32_t HOLD_DRAWS_MAX = 100;
constexpr int32_t WINGMAN_COUNT = 26;
constexpr int32_t WINGMAN_FLAG = 144;  // + wingman: may be hired
constexpr int32_t MISSION_FLAG = 220;  // + mission row: done
constexpr int32_t FIRST_BOARD_MISSION = 72;
constexpr int32_t MISSION_STEP = 4;
constexpr int32_t MISSION_DRAWS_MAX = 200;
constexpr int32_t MISSION_RANK_MIN = 2;
constexpr int32_t FIRST_BOARD_SLOT = 2;

int32_t mission_value(int32_t row) { return FIRST_BOARD_MISSION + MISSION_STEP * row; }

// Postings before p of the type with the value.
bool posted_before(int32_t p, int32_t type, int32_t value) {
  for (int32_t q = 0; q < p; ++q)
    if (bbs_postings[q].m_Type == type && bbs_postings[q].m_Value == value) return true;
  return false;
}

// Gives the type to a random empty posting (drawing until one has it).
void post_at_random(int32_t type) {
  for (;;) {
    BBS_POSTING& b = bbs_postings[rand15() % BBS_POSTING_COUNT];
    if (b.m_Type == POSTING_NONE) b.m_Type = type;
    if (b.m_Type == type) return;
  }
}

int32_t free_board_slots() {
  if (player_state.m_Rank < MISSION_RANK_MIN) return 0;
  int32_t free = 0;
  for (int32_t s = FIRST_BOARD_SLOT; s < MISSION_SLOT_COUNT; ++s) free += mission_slots[s].m_State == MISSION_FREE;
  return free;
}

void draw_hold(int32_t p) {
  BBS_POSTING& b = bbs_postings[p];
  int32_t draws = 0;
  do {
    b.m_Value = rand15() % HOLD_KINDS;
  } while (++draws < HOLD_DRAWS_MAX && posted_before(p, POSTING_HOLD, b.m_Value));
}

bool wingman_allowed(int32_t p, int32_t w) {
  return test_gameflow_flag(WINGMAN_FLAG + w) && !posted_before(p, POSTING_WINGMAN, w);
}

void draw_wingman(int32_t p) {
  BBS_POSTING& b = bbs_postings[p];
  // Without a wingman to offer the draws would never end: the posting stays
  // empty.
  bool any = false;
  for (int32_t w = 0; w < WINGMAN_COUNT && !any; ++w) any = wingman_allowed(p, w);
  if (!any) {
    b.m_Type = POSTING_NONE;
    return;
  }
  do b.m_Value = rand15() % WINGMAN_COUNT;
  while (!wingman_allowed(p, b.m_Value));
}

void draw_mission(int32_t p, const MISSION_OFFER_ROW* offers) {
  BBS_POSTING& b = bbs_postings[p];
  // Without a mission open now or after the reset of the repeatable ones the
  // draws would never end: the posting stays empty.
  bool any = false;
  for (int32_t l = 0; l < MISSION_OFFER_COUNT && !any; ++l)
    any = (!test_gameflow_flag(MISSION_FLAG + l) || offers[l].m_Flag != 0) &&
          !posted_before(p, POSTING_MISSION, mission_value(l));
  if (!any) {
    b.m_Type = POSTING_NONE;
    return;
  }
  for (int32_t draws = 0;;) {
    const int32_t l = rand15() % MISSION_OFFER_COUNT;
    b.m_Value = mission_value(l);
    if (!posted_before(p, POSTING_MISSION, b.m_Value) && !test_gameflow_flag(MISSION_FLAG + l)) return;
    if (++draws == MISSION_DRAWS_MAX) {
      for (int32_t r = 0; r < MISSION_OFFER_COUNT; ++r)
        if (offers[r].m_Flag != 0) set_gameflow_flag(MISSION_FLAG + r, 0);
      draws = 0;
    }
  }
}

}  // namespace

void fill_mission_board(const MISSION_OFFER_ROW* offers) {
  for (BBS_POSTING& b : bbs_postings) b = BBS_POSTING{};
  post_at_random(POSTING_HOLD);
  post_at_random(POSTING_WINGMAN);
  const bool missions = free_board_slots() != 0;
  if (missions) post_at_random(POSTING_MISSION);
  for (BBS_POSTING& b : bbs_postings)
    if (b.m_Type == POSTING_NONE) b.m_Type = 1 + rand15() % (missions ? 3 : 2);
  for (int32_t p = 0; p < BBS_POSTING_COUNT; ++p) {
    BBS_POSTING& b = bbs_postings[p];
    b.m_Status = 0;
    roll_mission_params(&b.m_Params);
    if (b.m_Type == POSTING_HOLD)
      draw_hold(p);
    else if (b.m_Type == POSTING_WINGMAN)
      draw_wingman(p);
    else if (b.m_Type == POSTING_MISSION)
      draw_mission(p, offers);
  }
}

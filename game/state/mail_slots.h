// The pending mission messages: ten MAIL_SLOTs kept with the game state,
// posted by mission scripts and opened by the flight's mail screen.
//
// MAIL_SLOT as saved (chunk MAIL, 10 records of 10 bytes, s16 each):
//   0 countdown (frames; 0 or less: free)   2 script   4 text index
//   6 mission slot                          8 answer wanted
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/state/record_fields.h"

constexpr int32_t MAIL_SLOT_COUNT = 10;

struct MAIL_SLOT {
  int16_t m_Countdown = 0;
  int16_t m_Script = 0;
  int16_t m_Text = 0;
  int16_t m_MissionSlot = 0;
  int16_t m_Answer = 0;  // the player is asked yes or no
};

constexpr size_t MAIL_SLOT_SIZE = 10;

inline constexpr auto mail_slot_fields = [](auto& io, auto& m) {
  io.s16("countdown", m.m_Countdown);
  io.s16("script", m.m_Script);
  io.s16("text", m.m_Text);
  io.s16("mission_slot", m.m_MissionSlot);
  io.s16("answer", m.m_Answer);
};

extern MAIL_SLOT mail_slots[MAIL_SLOT_COUNT];

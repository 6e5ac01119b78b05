// The pad's message boxes: a game text or a mission text in the pad's frame,
// with or without two answer buttons, on the pad framework.
#pragma once

#include <cstdint>

struct PAD;

// Answers of the mission box, stored in the mission slot.
constexpr int32_t MISSION_ANSWER_YES = 3;
constexpr int32_t MISSION_ANSWER_NO = 4;

// Shows game text 560 + n; 1 when the first button was clicked, 0 for the
// second button or the exit ring. Without buttons only the exit ring closes
// it.
int32_t pad_message(PAD* pad, int32_t n, int32_t buttons);
// Shows text t of mission script n (from the random-mission files for slots
// 2 and above); with buttons the answer (3 the first, 4 the second, 0 the
// exit ring) is stored in the slot, which is then evaluated.
void pad_mission_message(PAD* pad, int32_t n, int32_t t, int32_t slot, int32_t buttons);

// The answer button under a pad point: 1 the first, 2 the second, 0 none.
int32_t pad_answer_button(int32_t x, int32_t y);

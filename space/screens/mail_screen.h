// The mission message screen of the flight: a message that arrived during
// the flight, with a yes or no answer when it asks a question.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Shows mail_slots[slot] until the pilot leaves it or answers; an answer is
// written to the message's mission slot, which is then evaluated.
void mail_screen(SPACE_WORLD* world, int32_t slot);

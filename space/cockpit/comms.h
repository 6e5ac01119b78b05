// The comms panel and its replies.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// The C key: opens or closes the comms panel.
void open_comms_panel(SPACE_WORLD* world);
// An answer of the comms: its text, the reply code it leaves pending and
// the order it sends (-1 none).
struct COMMS_REPLY {
  int16_t m_Text, m_Value, m_Order;
};
// Answer key 1-5 of a speaker kind's table.
COMMS_REPLY comms_reply_row(int32_t kind, int32_t answer);
// The speaker's pending signal becomes the order (nothing for -1).
void set_comms_reply(SPACE_WORLD* world, int32_t speaker, int32_t order);
// The open comms slide's content by the comms state.
void draw_comms_content(SPACE_WORLD* world);

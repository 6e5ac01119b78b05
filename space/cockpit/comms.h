// The comms panel (cockpit slide 0): the lines of who can be called, the
// chosen speaker's answers, the ship that talks, and the replies the number
// keys send.
#pragma once

#include <cstdint>

struct SPACE_WORLD;

// Kinds of a COMMS_LINE.
constexpr int16_t COMMS_WINGMAN = 1;
constexpr int16_t COMMS_HOLD = 2;
constexpr int16_t COMMS_ESCORT = 3;
constexpr int16_t COMMS_TARGET = 4;  // answers as its role
constexpr int16_t COMMS_ROLE_5 = 5;
constexpr int16_t COMMS_BASE = 6;
constexpr int16_t COMMS_PLANET = 7;
// m_ReplySpeaker of the planet's line.
constexpr int16_t COMMS_PLANET_SPEAKER = 999;
// m_CommsState.
constexpr int16_t COMMS_LISTING = 0;
constexpr int16_t COMMS_CHOSEN = 1;
constexpr int16_t COMMS_TALKING = 2;
constexpr int16_t COMMS_ANSWERED = -1;

// An answer of the comms: its text, the reply code it leaves pending and
// the order it sends (-1 none).
struct COMMS_REPLY {
  int16_t m_Text, m_Value, m_Order;
};

// The C key: opens or closes the comms panel.
void open_comms_panel(SPACE_WORLD* world);
// Rebuilds the 8 lines; the number in use.
int32_t build_comms_lines(SPACE_WORLD* world);
// Answer key 1-5 of a speaker kind's table (1, 2, 3 or 5).
COMMS_REPLY comms_reply_row(int32_t kind, int32_t answer);
// The answers a speaker kind shows (0 for a kind without answers).
int32_t comms_answer_count(int32_t kind);
// The speaker's pending signal becomes the order (nothing for -1).
void set_comms_reply(SPACE_WORLD* world, int32_t speaker, int32_t order);
// The open comms slide's content by the comms state.
void draw_comms_content(SPACE_WORLD* world);
// The rows' answer texts as "1. ...", "2. ..." down the slide.
void draw_comms_answer_list(SPACE_WORLD* world, const COMMS_REPLY* rows, int32_t count);
// A ship speaks with its picture: unless the pilot is choosing on the open
// panel, the slide shows the speaker for some 60 frames.
void show_comms_talker(SPACE_WORLD* world, int32_t speaker);

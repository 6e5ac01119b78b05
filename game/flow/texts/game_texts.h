// The game's numbered texts of GAMEFLOW.IFF form INIT, loaded at the start of
// each pass: game_texts (chunk TEXT) and label_texts (chunk TXT3), the labels
// of scene objects. Indices come from the data; these are fixed.
#pragma once

#include <cstdint>

#include "game/flow/texts/text_table.h"

constexpr int32_t QUIT_QUESTION_TEXT = 592;     // game text: the quit prompt's question
constexpr int32_t FALLBACK_MISSION_TEXT = 595;  // game text: a mission text that is missing
constexpr int32_t CLOSED_BOOTH_LABEL = 27;      // label text: a closed booth entrance

extern OFFSET_TEXT_TABLE* game_texts;
extern OFFSET_TEXT_TABLE* label_texts;

// Text n of each table; empty when there is no such text.
const char* game_text(int32_t n);
const char* label_text(int32_t n);

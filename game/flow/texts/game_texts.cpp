/*
 * Number lookups through two shared table pointers, which give empty texts while null.
 */
#include "game/flow/texts/game_texts.h"

OFFSET_TEXT_TABLE* game_texts = nullptr;
OFFSET_TEXT_TABLE* label_texts = nullptr;

const char* game_text(int32_t n) { return text_table_entry(game_texts, n); }

const char* label_text(int32_t n) { return text_table_entry(label_texts, n); }

// The end credits, shown when the ending's film scene is over: pages of
// pictures and texts faded in and out on black, walked from credits_script.
//
// credits.iff (read from the CD path), every chunk loaded whole and inflated
// when it begins "Def!":
//   FORM CRED
//     FNT1  FONT_DATA: the first font (captions and lists)
//     FNT2  FONT_DATA: the second font (the closing page's line)
//     PICS  SHAPE_FILE: entry 0 the pages' palette, entry 1 a raw 256-byte
//           colour map for the texts, entries 2-15 the pictures, entry 16 the
//           closing page's palette, entry 17 its picture
//     CRAP  OFFSET_TEXT_TABLE: the credit texts, at least 227
//
// credits_script: 16-bit words, each page a command word and its operands:
//   1 picture, text a, text b  picture page, the texts centred below it
//   2 n, n texts               lines centred on the screen
//   3 n, n texts               lines left-aligned at x 120
//   4 n, n texts               lines left-aligned at x 80
//   5                          picture 17 and text 218 in the second font
//   0x8000                     the end
// Any other word is skipped. Text 217 is the empty line of lists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/gfx/text/text.h"
#include "game/flow/texts/text_table.h"

struct SHAPE_FILE;

constexpr size_t CREDITS_SCRIPT_SIZE = 324;
constexpr uint16_t CREDITS_END = 0x8000;
constexpr int32_t CREDITS_TEXT_COUNT = 227;  // texts CRAP must hold
extern const uint16_t credits_script[CREDITS_SCRIPT_SIZE];

// Plays the credit pages; any key but Shift ends them. Returns with the
// screen canvas filled with 0, the palette black and the install directory
// current.
void show_credits();

// What credits.iff holds, loaded and checked.
struct CREDITS_DATA {
  TEXT_FONT* m_pFont1 = nullptr;
  TEXT_FONT* m_pFont2 = nullptr;
  SHAPE_FILE* m_pPictures = nullptr;
  OFFSET_TEXT_TABLE* m_pTexts = nullptr;
  uint8_t m_ColourMap[256] = {};  // PICS entry 1; 0 drawn transparent, 255 as 0
};

// Loads credits.iff from the current directory. A missing file ends the
// program in the file object's exit; a missing or bad chunk through
// fatal_error, naming credits.iff and the chunk.
CREDITS_DATA load_credits_data();
void free_credits_data(CREDITS_DATA* data);

// Walks the script's pages. 1 when a key ended them, 0 at the end word or
// after the last word.
int32_t play_credits_script(const CREDITS_DATA& data, const uint16_t* words, size_t count);

// Fades the display palette toward the target (768 bytes of 6-bit values):
// each presented frame raises every component below its target by 1 (fade
// in) or lowers every component above 0 by 1 (fade out), until nothing
// changes. 1 when a key ended the fade there, else 0.
int32_t credits_fade_in(const uint8_t* target);
int32_t credits_fade_out();
// Keeps the page until timer_ticks reaches its value now plus ticks. 1 when
// a key ended the hold, else 0.
int32_t credits_hold(int32_t ticks);
// Takes the first latched press of the keys 1-82 but the Shift keys (42,
// 54): true when there was one.
bool credits_key_pressed();

// The space resources: the model and texture archives open for the whole
// run; the shapes, sounds, fonts, strategies and launch animation of a
// flight's space.iff; the flight's loading screen.
#pragma once

#include <cstdint>

#include "engine/data/iff_file.h"
#include "engine/gfx/shapes/shapes.h"
#include "engine/sound/sound_bank.h"

struct SPACE_WORLD;

// Once at game start, from the screen-buffer set-up; closed at shutdown.
void open_space_resources();
void close_space_resources();

// The space shapes of the open space.iff (null outside a flight); entry 0
// holds the space palette.
extern SHAPE_FILE* space_shapes;
// The space sound bank (empty outside a flight).
extern SOUND_BANK space_sounds;

// The flight's space.iff (the world's file object, open and inside FORM
// BOOT): a form entered or a chunk found in the current form, else the
// program ends with "SPACE IFF - form XXXX" or "SPACE IFF - chunk XXXX".
void enter_space_form(SPACE_WORLD* world, IFF_ID id);
void find_space_chunk(SPACE_WORLD* world, IFF_ID id);

// SMP2 is loaded when the largest free block of the engine heaps holds at
// least this many bytes, else SMP1.
constexpr int32_t LARGE_SOUNDS_FREE_BLOCK = 2097152;
// The largest free block of all engine heaps.
int32_t engine_largest_free_block();

// FORM STD_: the space shapes (SHP1) and the space sound bank (SMP1 or
// SMP2), each "Def!"-packed or plain. Freeing stops every voice first.
void load_space_std(SPACE_WORLD* world);
void free_space_std(SPACE_WORLD* world);
// FORM FONT: FNT1 (the flight font) and FNT2, LZ-packed, as the world's two
// fonts; the text colour map becomes the identity with entry 0 transparent.
void load_space_fonts(SPACE_WORLD* world);
void free_space_fonts(SPACE_WORLD* world);
// FORM MAN_: the 174 strategies in file order from chunk "0000", each a
// whole number of 8-byte instructions {s16 opcode, a1, a2, a3}.
void load_strategies(SPACE_WORLD* world);
void free_strategies(SPACE_WORLD* world);

// FORM TAKE: shapes 1-92 of its SHP1 drawn at the screen's top left corner,
// each shown for 5 vertical blanks, then the palette of entry 0 of the space
// shapes.
void play_launch_animation(SPACE_WORLD* world);
// The character of a pending key press, else 0.
int32_t read_key_char();
// Draws the text list at the space file's position: entries {s16 x, s16 y,
// u8 font (0 or 1), u8 colour (0 the world's text colour map, else every
// ink pixel in that colour), u8 alignment (0-2), the text with its NUL (at
// most 255 characters)} until an entry with an empty text.
void draw_text_list(SPACE_WORLD* world);
// The next byte of the space file (0 past its end).
uint8_t read_space_byte(SPACE_WORLD* world);

// Loading-screen lines: game texts 142-153, one under the other.
constexpr int32_t FIRST_LOADING_LINE = 142;
constexpr int32_t LAST_LOADING_LINE = 153;
constexpr int32_t LOADING_LINE_TOP = 110;

// Fades to black, clears the screen, draws the loading screen's frame and
// title and fades to the space palette.
void draw_loading_screen(SPACE_WORLD* world);
// Draws the next loading line and its bullet and presents the frame, while
// lines are left.
void add_loading_line(SPACE_WORLD* world);
// Presents the whole frame buffer.
void present_whole_frame();

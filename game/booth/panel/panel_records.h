// The record chunks of booth.iff, read value by value as little-endian s32
// from the current position of the booth file to the end of its chunk:
//
//   PANEL_LABEL (TXT1 of a panel)  text, x, y, font slot, colour map,
//                                  alignment; text -1 ends the list (the
//                                  other five values are not read)
//   HOT1                           x0, y0, x1, y1, id; x0 = -1 ends the list;
//                                  at most 25 records
//   BUT1                           x, y, shape set, first, hover, click;
//                                  x = -1 ends the list; at most 25 records
//   MENU_ENTRY (DAT1 of MEN0-MEN2) x, y, id, link; x = -1 ends the list; 1
//                                  to 6 records, centres on the 640x480
//                                  screen, ids 0-14, links -1 or below the
//                                  entry count
//   BBS_CELL (DAT1 of BBS_)        board x, board y, screen x, screen y;
//                                  exactly nine records, no terminator
//
// and the 24 NUL-terminated strings of STD_ TXT1. A list whose terminator
// does not lie inside its chunk, too many records, a label naming font slot
// 4 or one outside 0-5, or a colour map outside 0-35 is refused: the readers
// below end the program through the file object's fatal exit, naming the
// file and the chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/booth/booth_terminal.h"

struct PANEL_LABEL {
  int32_t m_Text = 0;  // booth text number; -1 ends the list
  int32_t m_X = 0, m_Y = 0;
  int32_t m_Font = 0;   // text font slot 0-3 or 5
  int32_t m_Map = 0;    // colour map 0-35
  int32_t m_Align = 0;  // 0 left, 1 centred on x, 2 right-aligned to x
};

struct MENU_ENTRY {
  int32_t m_X = 0, m_Y = 0;  // the centre of the entry's button; -1 ends the list
  int32_t m_Id = 0;
  int32_t m_Link = -1;
};

struct BBS_CELL {
  int32_t m_BoardX = 0, m_BoardY = 0;    // the card in the board buffer
  int32_t m_ScreenX = 0, m_ScreenY = 0;  // and on the screen
};

constexpr size_t PANEL_LABEL_SIZE = 24;
constexpr size_t HOTSPOT_RECORD_SIZE = 20;
constexpr size_t BUTTON_RECORD_SIZE = 24;
constexpr size_t MENU_ENTRY_SIZE = 16;
constexpr size_t BBS_CELL_SIZE = 16;
constexpr int32_t BOOTH_MAX_MENU_ENTRIES = 6;
constexpr int32_t MENU_ID_COUNT = 15;  // 0 leave, 1-11 screens, 12-14 pages
constexpr int32_t BBS_CELL_COUNT = 9;
constexpr int32_t BOOTH_LIST_END = -1;

// The field lists, in file order.
inline constexpr auto panel_label_fields = [](auto& io, auto& r) {
  io.s32("text", r.m_Text);
  io.s32("x", r.m_X);
  io.s32("y", r.m_Y);
  io.s32("font", r.m_Font);
  io.s32("map", r.m_Map);
  io.s32("align", r.m_Align);
};
inline constexpr auto hotspot_record_fields = [](auto& io, auto& r) {
  io.s32("x0", r.m_X0);
  io.s32("y0", r.m_Y0);
  io.s32("x1", r.m_X1);
  io.s32("y1", r.m_Y1);
  io.s32("id", r.m_Id);
};
inline constexpr auto button_record_fields = [](auto& io, auto& r) {
  io.s32("x", r.m_X);
  io.s32("y", r.m_Y);
  io.s32("set", r.m_Set);
  io.s32("first", r.m_First);
  io.s32("hover", r.m_Hover);
  io.s32("click", r.m_Click);
};
inline constexpr auto menu_entry_fields = [](auto& io, auto& r) {
  io.s32("x", r.m_X);
  io.s32("y", r.m_Y);
  io.s32("id", r.m_Id);
  io.s32("link", r.m_Link);
};
inline constexpr auto bbs_cell_fields = [](auto& io, auto& r) {
  io.s32("board_x", r.m_BoardX);
  io.s32("board_y", r.m_BoardY);
  io.s32("screen_x", r.m_ScreenX);
  io.s32("screen_y", r.m_ScreenY);
};

// Readers and writers of one record's bytes. A hotspot read has link -1; a
// button read starts with current and shown frame = first.
PANEL_LABEL read_panel_label(const uint8_t* in);
BOOTH_HOTSPOT read_hotspot_record(const uint8_t* in);
BOOTH_BUTTON read_button_record(const uint8_t* in);
MENU_ENTRY read_menu_entry(const uint8_t* in);
BBS_CELL read_bbs_cell(const uint8_t* in);
void write_panel_label(const PANEL_LABEL& r, uint8_t* out);
void write_hotspot_record(const BOOTH_HOTSPOT& r, uint8_t* out);
void write_button_record(const BOOTH_BUTTON& r, uint8_t* out);
void write_menu_entry(const MENU_ENTRY& r, uint8_t* out);
void write_bbs_cell(const BBS_CELL& r, uint8_t* out);

enum class BOOTH_RECORDS { LABELS, HOTSPOTS, BUTTONS, MENU_ENTRIES, BBS_CELLS };

// Bytes of one record of the kind.
size_t booth_record_size(BOOTH_RECORDS kind);

// Checks a list's bytes (from its first record to the end of its chunk).
// Returns the number of records before the terminator (nine cells), or -1
// with what is wrong in *problem.
int32_t check_booth_records(BOOTH_RECORDS kind, const uint8_t* bytes, size_t size, std::string* problem);
// What is wrong with one label, or an empty string.
std::string panel_label_problem(const PANEL_LABEL& label);

// The 24 strings of STD_ TXT1: each read into its 20-byte slot with that
// capacity, the rest of a longer one skipped to its NUL; a string that the
// chunk's end cuts ends there, and strings past the end are empty.
void parse_booth_strings(const uint8_t* bytes, size_t size, char (*out)[BOOTH_STRING_SIZE]);

// The rest of the current chunk from the file's position, in new mem_alloc
// memory (at least one byte); its length in *size.
uint8_t* load_rest_of_chunk(IFF_FILE* file, size_t* size);

// The readers of the panel records at the booth file's position: labels
// drawn on the screen canvas, hotspots, buttons and menu entries into the
// booth's tables.
void draw_panel_labels(BOOTH_TERMINAL* booth);
void read_panel_hotspots(BOOTH_TERMINAL* booth);
void read_panel_buttons(BOOTH_TERMINAL* booth);
// The nine cells of the bulletin board's DAT1.
void read_bbs_cells(BOOTH_TERMINAL* booth, BBS_CELL* cells);
// A menu page's entries as 80x80 hotspots.
void read_menu_hotspots(BOOTH_TERMINAL* booth);

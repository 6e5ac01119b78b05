// The record chunks of pad.iff, lists of little-endian s32 values:
//
//   PAD_TEXT (the page chunks of SCRN from TXT1 on, TXT5)
//       text, x, y, font, colour map, alignment; text -1 ends the list (its
//       other five values are not read). A chunk may hold a second list
//       after the first one's end record.
//   MAP_PLACE (DAT1 of TMAP and every second chunk after it)
//       text, place, flag, x, y, side; text -1 ends the list; at most 10
//       places.
//
// A list whose end record does not lie inside its chunk, a text whose colour
// map lies outside 0-4 or whose alignment lies outside 0-2, and a map of
// more than 10 places are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct PAD_TEXT {
  int32_t m_Text = 0;  // game text; -1 ends the list
  int32_t m_X = 0, m_Y = 0;
  int32_t m_Font = 0;   // 0 the first font, any other value the second
  int32_t m_Map = 0;    // colour map 0-4
  int32_t m_Align = 0;  // 0 left, 1 centred on x, 2 right-aligned to x
};

struct MAP_PLACE {
  int32_t m_Text = 0;   // game text of the name; -1 ends the list
  int32_t m_Place = 0;  // returned when chosen
  int32_t m_Flag = 0;   // gameflow flag that shows it
  int32_t m_X = 0, m_Y = 0;  // pad coordinates
  int32_t m_Side = 0;   // 0 label to the right, else to the left
};

constexpr size_t PAD_TEXT_SIZE = 24;
constexpr size_t MAP_PLACE_SIZE = 24;
constexpr int32_t PAD_LIST_END = -1;
constexpr int32_t PAD_COLOUR_MAP_COUNT = 5;
constexpr int32_t PAD_ALIGN_COUNT = 3;
constexpr int32_t MAP_MAX_PLACES = 10;

// The field lists, in file order.
inline constexpr auto pad_text_fields = [](auto& io, auto& r) {
  io.s32("text", r.m_Text);
  io.s32("x", r.m_X);
  io.s32("y", r.m_Y);
  io.s32("font", r.m_Font);
  io.s32("map", r.m_Map);
  io.s32("align", r.m_Align);
};
inline constexpr auto map_place_fields = [](auto& io, auto& r) {
  io.s32("text", r.m_Text);
  io.s32("place", r.m_Place);
  io.s32("flag", r.m_Flag);
  io.s32("x", r.m_X);
  io.s32("y", r.m_Y);
  io.s32("side", r.m_Side);
};

PAD_TEXT read_pad_text(const uint8_t* in);
MAP_PLACE read_map_place(const uint8_t* in);
void write_pad_text(const PAD_TEXT& r, uint8_t* out);
void write_map_place(const MAP_PLACE& r, uint8_t* out);

// What is wrong with one text record (its colour map or alignment), or an
// empty string.
std::string pad_text_problem(const PAD_TEXT& text);

// Checks a text list starting at bytes (size bytes to the chunk's end): the
// number of records before its end record, or -1 with what is wrong in
// *problem (which may be null).
int32_t check_pad_text_list(const uint8_t* bytes, size_t size, std::string* problem);
// Checks a map's places the same way.
int32_t check_map_places(const uint8_t* bytes, size_t size, std::string* problem);

// vdata pad's page rendering (vdata_pad_page.cpp), for the command in
// vdata_pad.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace ves::vdata {

struct PAD_RENDER {
  std::string m_File;  // pad.iff
  int32_t m_Page = 0;  // 0 status, 1 ship, 2 cargo, 3 options
  std::string m_Out;   // the PNG written
  std::string m_Texts; // GAMEFLOW.IFF whose game texts are drawn; empty: numbers
  int32_t m_Map = -1;  // a map of TMAP to draw instead of the page
  bool m_Known = true; // the map's places all known, or none
};

// A decimal page 0-3.
bool parse_pad_page(const char* text, int32_t* page);
// A decimal map number 0-999.
bool parse_pad_map(const char* text, int32_t* map);

// Draws the pad's base picture, the page's background and the text lists of
// its chunk with the pad's fonts and colour maps, in the pad's palette, and
// writes it as a paletted PNG; with a map, TMAP's frame, the map's picture
// after its build-up, its title and its known places with their names and
// markers instead. Returns the exit code.
int render_pad_page(const PAD_RENDER& how);

}  // namespace ves::vdata

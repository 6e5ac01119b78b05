// vdata booth's panel rendering (vdata_booth_panel.cpp), for the command in
// vdata_booth.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace ves::vdata {

struct BOOTH_RENDER {
  std::string m_File;   // booth.iff
  std::string m_Panel;  // NEWS, BBS_, COMM, BUY_, REPR, EQUP, RECD, SPEC or a menu page MEN0-MEN2
  std::string m_Out;    // the PNG written
  int32_t m_Variant = 0;
  bool m_Hotspots = false;  // outline each hotspot and give its id
  int32_t m_Location = -1;  // the player's location (a menu page's planet)
};

// A decimal variant 0-3; a decimal location 0-35.
bool parse_variant(const char* text, int32_t* variant);
bool parse_location(const char* text, int32_t* location);

// Opens the panel as the game does (the booth's assets loaded, the panel's
// sets, open_booth_panel), or draws the menu page as the menu shows it once
// it has appeared (in the logo's palette, which the menu keeps), and writes
// the screen as a paletted PNG in the palette then in force. Returns the
// exit code.
int render_booth_panel(const BOOTH_RENDER& how);

}  // namespace ves::vdata

// vdata booth's panel rendering (vdata_booth_panel.cpp), for the command in
// vdata_booth.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace ves::vdata {

struct BOOTH_RENDER {
  std::string m_File;   // booth.iff
  std::string m_Panel;  // NEWS, BBS_, COMM, BUY_, REPR, EQUP, RECD or SPEC
  std::string m_Out;    // the PNG written
  int32_t m_Variant = 0;
  bool m_Hotspots = false;  // outline each hotspot and give its id
};

// A decimal variant 0-3.
bool parse_variant(const char* text, int32_t* variant);

// Opens the panel as the game does (the booth's assets loaded, the panel's
// sets, open_booth_panel) and writes the screen it leaves as a paletted PNG
// in the palette then in force. Returns the exit code.
int render_booth_panel(const BOOTH_RENDER& how);

}  // namespace ves::vdata

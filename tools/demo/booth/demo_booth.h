// The demo's booth.iff assets, drawn and synthesised here and named by the
// source tools/demo/sources/booth.txt: the shape sets, the sound bank, and where the
// panel's buttons sit (the source's hotspots and buttons follow them).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "tools/common/png_image.h"
#include "tools/writers/containers/byte_writer.h"
#include "tools/writers/gfx/shape_writer.h"

namespace ves::demo {

// The shape set of a name of the source (logo, tiles, standard, comm), as
// plain bytes; empty for an unknown name.
std::optional<tools::Bytes> booth_shape_set(const std::string& name);

// The palette every booth panel shares (entries 0-191: ink, interface
// colours, a grey ramp and ten hue ramps), its own entries 192-254 a
// gradient between two 6-bit colours.
tools::Palette6 booth_panel_palette(std::array<double, 3> from, std::array<double, 3> to);
// The panel opening's frames as entries 2-27 of a panel's set: 9 travelling
// backgrounds, 8 overlays and 9 sprites.
void add_panel_transitions(tools::ShapeSetWriter& set);
// The bulletin board's and public records' sets (bbs, records, and
// record-K-I, the picture of entry I of category K); empty for another name.
std::optional<tools::Bytes> board_shape_set(const std::string& name);
// The news booth's and test booth's sets (news, spec); empty for another
// name.
std::optional<tools::Bytes> news_shape_set(const std::string& name);

// The booth bank: 0 hover, 1 a soft tick, 2 click, 3 and 4 two chimes, 5-7
// three ambient loops.
tools::Bytes booth_sound_bank();

}  // namespace ves::demo

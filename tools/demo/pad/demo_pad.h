// The demo's pad.iff assets, drawn and synthesised here and named by the
// source tools/demo/sources/pad.txt: a hand-held device framing the screen
// area 60-591 by 23-397 with tabs on its four edges and the exit ring at its
// lower right, in a palette of its own.
#pragma once

#include <optional>
#include <string>

#include "tools/common/png_image.h"
#include "tools/demo/demo_paint.h"
#include "tools/writers/containers/byte_writer.h"

namespace ves::demo {

// The pad palette's ramps and its transparent colour.
namespace pad_art {
inline constexpr uint8_t CLEAR = 255;
inline constexpr Ramp CASING{16, 32}, SCREEN{48, 48}, AMBER{96, 32}, RED{128, 32}, BLUE{160, 32}, GREY{192, 63};
}  // namespace pad_art

// The screen area 532 x 375 with the tabs (own lit, -1 none) and the exit
// ring, the screen's glow at a level 0-1.
tools::IndexedImage pad_screen_area(int32_t own, double level);
// A panel outline over an image of the screen area (screen coordinates).
void draw_pad_panel(tools::IndexedImage& img, double x0, double y0, double x1, double y1);

// The area maps' sets: "map-marks" (TMAP's frame and markers) and "map-K"
// (map K's picture: build-up 0-10, then each place's highlight), K 0-8.
std::optional<tools::Bytes> pad_map_shape_set(const std::string& name);

// The shape set of a name of the source (flic, standard, pages, message),
// as plain bytes; empty for an unknown name.
std::optional<tools::Bytes> pad_shape_set(const std::string& name);

// The pad's bank: 0 the chime (a soft loop), 1 page, 2 click, 3 unused, 4
// open, 5 close.
tools::Bytes pad_sound_bank();

}  // namespace ves::demo

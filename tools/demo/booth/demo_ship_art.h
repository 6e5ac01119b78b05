// The demo's pictures of the ship screens (form SHIP of booth.iff): the
// shared set A (SHIP SHP1: the panel transitions and the repair and
// equipment screens' buttons), the dealer's BUY_ set and turning ship
// pictures, the repair panel REPR, and the equipment shop's EQUP set, list
// icons, ship top views and turning item pictures.
#pragma once

#include <optional>
#include <string>

#include "tools/common/png_image.h"
#include "tools/writers/containers/byte_writer.h"

namespace ves::demo {

// The set of a name of the booth source: ship, buy, repair, equip,
// ship_turn_T and ship_top_T (ship type T), icons_C (category C) and
// item_C_K (item K of category C); empty for another name.
std::optional<tools::Bytes> ship_shape_set(const std::string& name);

// Shared between the ship screens' art files.
namespace ship_art {

using tools::IndexedImage;

constexpr uint8_t CLEAR = 0, OPAQUE = 255;
constexpr uint8_t UI_BLACK = 13, UI_NIGHT = 14, GREY = 16, OWN = 192;
enum HUE : int { RED = 2, ORANGE, AMBER, LIME, GREEN, TEAL, BLUE, CYAN, MINT, VIOLET };
constexpr uint8_t ramp(int r, int level) { return uint8_t(16 * r + (level < 0 ? 0 : level > 15 ? 15 : level)); }

// A sunken box: dark inside, shadowed top-left and lit bottom-right edges.
void inset_box(IndexedImage& img, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// A button frame n of a sequence (0 at rest, rising to the click), a ring
// three pixels wide with the inside left clear.
IndexedImage bezel_frame(int32_t w, int32_t h, int n, int hue);
// The panel plate: a steel gradient in the panel's own colours with a
// framed border and the title band.
IndexedImage panel_plate();
// The equipment shop's picture and marker sets.
tools::Bytes equip_set();
std::optional<tools::Bytes> equip_chunk_set(const std::string& name);

}  // namespace ship_art

}  // namespace ves::demo

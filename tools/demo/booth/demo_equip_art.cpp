// The equipment shop's pictures (form EQUP): the panel with its mount
// markers, the list icons and the turning item pictures. Devices and guns
// are small models of their own, the missiles the flight's (models 22-30),
// all rendered by the 3D kit on ramps of the booth palette.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/demo/booth/demo_booth.h"
#include "tools/demo/booth/demo_model_picture.h"
#include "tools/demo/booth/demo_ship_art.h"
#include "tools/demo/demo_paint.h"
#include "tools/demo/scenes/demo_scene_paint.h"
#include "tools/demo/space/demo_mesh.h"
#include "tools/writers/gfx/shape_writer.h"

namespace ves::demo::ship_art {

namespace {

using tools::Bytes;
using tools::ShapeSetWriter;

constexpr int32_t ITEM_COUNTS[3] = {22, 9, 7};
constexpr int32_t MARKER_BASE[3] = {11, 57, 77};
constexpr int32_t MARKER = 16;
constexpr int32_t ITEM_W = 310, ITEM_H = 110, ITEM_FRAMES = 17;
constexpr int32_t ICON_W = 44, ICON_H = 28;
constexpr int32_t FIRST_MISSILE_MODEL = 22;
constexpr uint32_t LIT_FLAG = 0x01;  // the kit lights every material of a picture anyway

const tools::Palette6& equip_palette() {
  static const tools::Palette6 p = booth_panel_palette({2, 3, 8}, {36, 42, 60});
  return p;
}

// The hue an item is drawn in: one per item, running over the ramps.
int item_hue(int32_t category, int32_t item) { return RED + (item * 3 + category * 4) % 10; }

// A small model of a device (category 0) or a gun (category 2).
tools::ModelSource item_model(int32_t category, int32_t item) {
  if (category == 1) return demo_model(FIRST_MISSILE_MODEL + item, 0);
  const std::string body = "ITEM-BODY", trim = "ITEM-TRIM";
  Mesh m("ITEM");
  m.material(body, 0, 16, LIT_FLAG);
  m.material(trim, 0, 16, LIT_FLAG);
  const float g = 1.0f + 0.15f * float(item % 4);
  if (category == 2) {  // guns: a housing and one or two barrels
    m.box({0, 0, 0.4f}, {0.6f, 0.35f, 0.6f}, body);
    const int barrels = item % 2 ? 2 : 1;
    for (int b = 0; b < barrels; ++b) {
      const float x = barrels == 1 ? 0.0f : (b ? 0.25f : -0.25f);
      m.box({x, 0.05f, -0.6f * g}, {0.09f, 0.09f, 0.8f * g}, trim);
    }
  } else if (item <= 3) {  // coolers: a block with fins
    m.box({0, 0, 0}, {0.5f, 0.4f, 0.8f}, body);
    for (int f = 0; f <= item + 1; ++f) m.box({0, 0.45f, -0.6f + 0.3f * float(f)}, {0.55f, 0.05f, 0.05f}, trim);
  } else if (item <= 5) {  // repair drones: a sphere with arms
    m.sphere({0, 0, 0}, 0.5f, 1, body);
    m.box({0, 0, 0}, {1.0f * g, 0.06f, 0.06f}, trim);
  } else if (item <= 8) {  // afterburners: a nozzle
    m.cone({0, 0, 0}, 0.45f * g, 1.6f, 8, body);
    m.box({0, 0, 0.85f}, {0.5f, 0.5f, 0.1f}, trim);
  } else if (item <= 11) {  // shield chargers: a core in a ring
    m.sphere({0, 0, 0}, 0.35f, 1, trim);
    m.box({0, 0, 0}, {0.9f * g, 0.08f, 0.9f * g}, body);
  } else if (item <= 16) {  // disablers, cloak, booster, bomb: a dish on a post
    m.cone({0, 0.2f, 0}, 0.7f, 0.5f, 10, body, 0.3f);
    m.box({0, -0.3f, 0}, {0.12f, 0.4f, 0.12f}, trim);
  } else {  // countermeasures: a pod
    m.box({0, 0, 0}, {0.35f, 0.35f, 0.7f}, body);
    m.cone({0, 0, -0.9f}, 0.3f, 0.4f, 6, trim);
  }
  return m.take();
}

uint8_t item_ramp(int32_t category, int32_t item, const std::string& material) {
  const bool trim = material.find("TRIM") != std::string::npos;
  return trim ? ramp(AMBER, 0) : category == 0 || category == 2 ? ramp(item_hue(category, item), 0) : ramp(RED, 0);
}

IndexedImage item_picture(int32_t category, int32_t item, int32_t w, int32_t h, const ModelView& view) {
  return model_picture(item_model(category, item), w, h, view,
                       [&](const std::string& m) { return item_ramp(category, item, m); });
}

Bytes item_set(int32_t category, int32_t item) {
  ShapeSetWriter set;
  for (int k = 0; k < ITEM_FRAMES; ++k) {
    const double yaw = 180.0 * k / (ITEM_FRAMES - 1) - 90.0;
    set.add_shape(item_picture(category, item, ITEM_W, ITEM_H, {yaw, 20.0, 46.0}), CLEAR, 0, 0);
  }
  return set.finish();
}

Bytes icon_set(int32_t category) {
  ShapeSetWriter set;
  for (int32_t item = 0; item < ITEM_COUNTS[category]; ++item)
    set.add_shape(item_picture(category, item, ICON_W, ICON_H, {-50.0, 30.0, 12.0}), CLEAR, 0, 0);
  return set.finish();
}

IndexedImage equip_picture() {
  IndexedImage img = panel_plate();
  inset_box(img, 40, 100, 280, 145);
  inset_box(img, 37, 203, 283, 443);
  inset_box(img, 288, 103, 600, 267);
  inset_box(img, 288, 298, 597, 442);
  return img;
}

// A mount marker: a ring, brighter when selected, filled with the item's
// hue when fitted.
IndexedImage marker(int32_t category, int32_t item, bool selected) {
  IndexedImage img = blank_image(MARKER, MARKER, CLEAR);
  const double c = (MARKER - 1) / 2.0;
  for (int32_t y = 0; y < MARKER; ++y)
    for (int32_t x = 0; x < MARKER; ++x) {
      const double r = std::hypot(x - c, y - c);
      if (r > 7.5) continue;
      if (r > 5.5) img.at(x, y) = selected ? ramp(AMBER, 15) : ramp(CYAN, 8);
      else if (item >= 0) img.at(x, y) = ramp(item_hue(category, item), selected ? 14 : 10);
      else if (r > 4.5) img.at(x, y) = UI_BLACK;
    }
  return img;
}

}  // namespace

Bytes equip_set() {
  ShapeSetWriter set;
  set.add_shape(equip_picture(), OPAQUE, 0, 0);
  set.add_palette(equip_palette());
  while (set.add_shape(blank_image(1, 1, CLEAR), CLEAR, 0, 0) < MARKER_BASE[0] - 1) {
  }
  for (int32_t category = 0; category < 3; ++category)
    for (int32_t item = -1; item < ITEM_COUNTS[category]; ++item)
      for (bool selected : {false, true}) set.add_shape(marker(category, item, selected), CLEAR, MARKER / 2, MARKER / 2);
  return set.finish();
}

std::optional<Bytes> equip_chunk_set(const std::string& name) {
  int32_t category = -1, item = -1;
  if (std::sscanf(name.c_str(), "item_%d_%d", &category, &item) == 2 && category >= 0 && category < 3 && item >= 0 &&
      item < ITEM_COUNTS[category])
    return item_set(category, item);
  if (std::sscanf(name.c_str(), "icons_%d", &category) == 1 && category >= 0 && category < 3)
    return icon_set(category);
  return std::nullopt;
}

}  // namespace ves::demo::ship_art

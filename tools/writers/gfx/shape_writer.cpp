/*
 * Encodes indexed images with the engine's grab_shape and gathers them, with palettes, into one
 * shape set. The add methods queue finished bytes as entries, set_patch attaches a patch to an
 * entry already added, and finish lays everything out and fills in the offsets.
 */
#include "tools/writers/gfx/shape_writer.h"

#include <cstring>
#include <stdexcept>

#include "engine/data/byte_order.h"
#include "engine/gfx/shapes/shapes.h"

namespace ves::tools {

Bytes encode_shape(const IndexedImage& image, uint8_t transparent, int32_t anchor_x, int32_t anchor_y) {
  if (image.width < 1 || image.height < 1) throw std::invalid_argument("empty image");
  // The bitmap and the canvas take the last column and row, not the sizes, hence the - 1.
  GFX_BITMAP bitmap{const_cast<uint8_t*>(image.pixels.data()), image.width - 1, image.height - 1};
  const CANVAS canvas{&bitmap, 0, 0, image.width - 1, image.height - 1};
  // The first call, without a buffer, only asks for the size; the second writes into a buffer of
  // exactly that size.
  const int32_t size = grab_shape(&canvas, transparent, anchor_x, anchor_y, nullptr, 0);
  if (size < 0) throw std::runtime_error("shape encoder refused the image");
  Bytes out(static_cast<size_t>(size));
  if (grab_shape(&canvas, transparent, anchor_x, anchor_y, out.data(), out.size()) != size)
    throw std::runtime_error("shape encoder gave two sizes");
  return out;
}

int ShapeSetWriter::add_shape(const IndexedImage& image, uint8_t transparent, int32_t anchor_x, int32_t anchor_y) {
  return add_encoded(encode_shape(image, transparent, anchor_x, anchor_y));
}

int ShapeSetWriter::add_encoded(Bytes shape) {
  entries_.push_back({std::move(shape), {}});
  return int(entries_.size()) - 1;
}

int ShapeSetWriter::add_palette(const Palette6& palette) {
  return add_encoded(Bytes(palette.begin(), palette.end()));
}

void ShapeSetWriter::set_patch(int entry, std::vector<PatchRecord> records) {
  // An index that no add method returned makes at() throw; a second call replaces the earlier
  // patch.
  entries_.at(size_t(entry)).patch = std::move(records);
}

Bytes ShapeSetWriter::finish() const {
  const size_t table = SHAPE_SET_HEADER_SIZE + SHAPE_ENTRY_SIZE * entries_.size();
  Bytes out(table);
  std::memcpy(out.data(), SHAPE_MAGIC, 4);
  ves::write_le32(out.data() + 4, uint32_t(entries_.size()));
  for (size_t n = 0; n < entries_.size(); ++n) {
    // Offsets count from the start of the set, so each is taken just before its data is appended.
    ves::write_le32(out.data() + SHAPE_SET_HEADER_SIZE + SHAPE_ENTRY_SIZE * n, uint32_t(out.size()));
    out.insert(out.end(), entries_[n].data.begin(), entries_[n].data.end());
  }
  // Patches need a second pass because they follow all the data. An entry without one keeps zero
  // in its second table word.
  for (size_t n = 0; n < entries_.size(); ++n) {
    if (entries_[n].patch.empty()) continue;
    ves::write_le32(out.data() + SHAPE_SET_HEADER_SIZE + SHAPE_ENTRY_SIZE * n + 4, uint32_t(out.size()));
    uint8_t count[4];
    ves::write_le32(count, uint32_t(entries_[n].patch.size()));
    out.insert(out.end(), count, count + 4);
    for (const PatchRecord& r : entries_[n].patch) out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

}  // namespace ves::tools

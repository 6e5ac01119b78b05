/*
 * Reduces a set of RGB pictures to one shared palette of at most 256 colours, with black fixed at
 * index 0. It counts each distinct colour over all the pictures. If the others fit into the
 * remaining 255 entries they are kept exactly; otherwise a median cut makes 255 averages and each
 * colour goes to its nearest entry. A table from colour to index then rewrites the pictures.
 */
#include "tools/common/quantise.h"

#include <algorithm>
#include <unordered_map>

namespace ves::tools {

namespace {

uint32_t key(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }

struct COLOUR {
  uint32_t rgb;
  uint64_t count;
  int c(int k) const { return int(rgb >> (16 - 8 * k)) & 0xFF; }
};

// Splits the colours into boxes, each time the box of the widest spread
// along its widest component, at the weighted median.
Rgb8Palette median_cut(std::vector<COLOUR> colours, size_t boxes_wanted) {
  struct BOX {
    size_t first, last;  // [first, last)
  };
  std::vector<BOX> boxes{{0, colours.size()}};
  auto spread = [&](const BOX& b, int& axis) {
    int best = -1;
    for (int k = 0; k < 3; ++k) {
      int lo = 255, hi = 0;
      for (size_t i = b.first; i < b.last; ++i) {
        lo = std::min(lo, colours[i].c(k));
        hi = std::max(hi, colours[i].c(k));
      }
      // Strictly greater, so red wins ties over green and green over blue.
      if (hi - lo > best) {
        best = hi - lo;
        axis = k;
      }
    }
    return best;
  };
  while (boxes.size() < boxes_wanted) {
    int axis = 0, widest = 0;
    size_t pick = boxes.size();
    for (size_t i = 0; i < boxes.size(); ++i) {
      int a = 0;
      // A box of one colour cannot be split and counts as having no spread.
      const int s = boxes[i].last - boxes[i].first > 1 ? spread(boxes[i], a) : 0;
      if (s > widest) {
        widest = s;
        axis = a;
        pick = i;
      }
    }
    if (pick == boxes.size()) break;  // nothing left to split
    BOX& b = boxes[pick];
    std::sort(colours.begin() + long(b.first), colours.begin() + long(b.last),
              [axis](const COLOUR& x, const COLOUR& y) { return x.c(axis) < y.c(axis); });
    uint64_t total = 0, half = 0;
    for (size_t i = b.first; i < b.last; ++i) total += colours[i].count;
    // The cut stays between first + 1 and last - 1, so neither half is empty. Pixel counts 5, 1,
    // 1, 1 total 8, and the first colour alone reaches half, so the cut falls right after it.
    size_t cut = b.first + 1;
    for (size_t i = b.first; i < b.last - 1; ++i) {
      half += colours[i].count;
      cut = i + 1;
      if (half * 2 >= total) break;
    }
    boxes.push_back({cut, b.last});
    // Indexed again rather than through b, because push_back may have moved the boxes and left
    // that reference dangling.
    boxes[pick].last = cut;
  }
  Rgb8Palette out;
  for (const BOX& b : boxes) {
    uint64_t sum[3] = {}, n = 0;
    for (size_t i = b.first; i < b.last; ++i) {
      for (int k = 0; k < 3; ++k) sum[k] += uint64_t(colours[i].c(k)) * colours[i].count;
      n += colours[i].count;
    }
    // Mean weighted by pixel count, and adding n / 2 rounds to nearest. n is not 0, as each box
    // holds a colour and each colour was counted at least once.
    out.push_back({uint8_t((sum[0] + n / 2) / n), uint8_t((sum[1] + n / 2) / n), uint8_t((sum[2] + n / 2) / n)});
  }
  return out;
}

uint8_t nearest(const Rgb8Palette& palette, uint32_t rgb) {
  const int r = int(rgb >> 16), g = int(rgb >> 8) & 0xFF, b = int(rgb) & 0xFF;
  // Above the largest squared distance, 3 * 255 * 255 = 195075.
  int best = 1 << 30;
  size_t answer = 0;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int dr = palette[i][0] - r, dg = palette[i][1] - g, db = palette[i][2] - b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < best) {
      best = d;
      answer = i;
    }
  }
  return uint8_t(answer);
}

}  // namespace

QUANTISED quantise(const std::vector<RgbImage>& pictures) {
  std::unordered_map<uint32_t, uint64_t> counts;
  for (const RgbImage& p : pictures)
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) ++counts[key(&p.rgb[i])];
  QUANTISED out;
  out.palette.push_back({0, 0, 0});
  std::vector<COLOUR> colours;
  for (const auto& [rgb, n] : counts)
    if (rgb != 0) colours.push_back({rgb, n});
  // The hash map's order is unspecified; sorting makes the palette the same for the same pictures.
  std::sort(colours.begin(), colours.end(), [](const COLOUR& a, const COLOUR& b) { return a.rgb < b.rgb; });
  std::unordered_map<uint32_t, uint8_t> index{{0u, uint8_t(0)}};
  if (colours.size() <= 255) {
    out.exact = true;
    for (const COLOUR& c : colours) {
      index[c.rgb] = uint8_t(out.palette.size());
      out.palette.push_back({uint8_t(c.c(0)), uint8_t(c.c(1)), uint8_t(c.c(2))});
    }
  } else {
    const Rgb8Palette cut = median_cut(colours, 255);
    out.palette.insert(out.palette.end(), cut.begin(), cut.end());
    // The search includes black at index 0, so a very dark colour can end up there.
    for (const COLOUR& c : colours) index[c.rgb] = nearest(out.palette, c.rgb);
  }
  for (const RgbImage& p : pictures) {
    IndexedImage img;
    img.width = p.width;
    img.height = p.height;
    img.pixels.resize(size_t(p.width) * size_t(p.height));
    // Each picture needs three bytes a pixel in rgb. All its colours were counted above, so the
    // lookup finds an entry and does not insert one.
    for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = index[key(&p.rgb[3 * i])];
    out.pictures.push_back(std::move(img));
  }
  return out;
}

}  // namespace ves::tools

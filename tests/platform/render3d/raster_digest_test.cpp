// Every kind of run the rasteriser fills (flat, smooth, blended; textured
// with and without shading, blending and a power-of-two texture) kept byte
// for byte: seeded random triangles, overlapping so that the depth test
// both passes and fails, are drawn into a target wider than any batch of
// pixels, and the colours, depths, bounds and pixel counts are hashed;
// with each of the fills' depth loops the processor has.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render3d/raster.h"

namespace {

using ves::kit::RASTER_FILLS;
using ves::kit::RASTER_SHADING;
using ves::kit::RASTER_TARGET;
using ves::kit::RASTER_VERTEX;
using ves::kit::SUBPIXEL;

constexpr int W = 700, H = 90;
constexpr RASTER_FILLS ALL_FILLS[3] = {RASTER_FILLS::AVX512, RASTER_FILLS::AVX2, RASTER_FILLS::SSE2};

struct Random {
  uint32_t seed;
  uint32_t bits() {
    seed = seed * 214013u + 2531011u;
    return (seed >> 8) & 0xFFFFFF;
  }
  int32_t next(int32_t lo, int32_t hi) { return lo + int32_t(bits() % uint32_t(hi - lo + 1)); }
  double real(double lo, double hi) { return lo + (hi - lo) * double(bits()) / double(0xFFFFFF); }
};

struct Hash {
  uint64_t h = 14695981039346656037ull;
  void add(const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
  }
  template <typename T>
  void add(const T& v) {
    add(&v, sizeof v);
  }
};

// The hash of random triangles drawn with one kind of shading: 60 mostly
// large ones, or 1500 small ones (a pixel to a few dozen across, some
// across the target's sides).
uint64_t draw_kind(int kind, bool small = false) {
  const bool textured = kind & 1, smooth = kind & 2, shaded = kind & 4, blended = kind & 8, pow2 = kind & 16;
  // Textures with rows longer than they are wide; a shade table of 16 rows
  // and a blend table.
  const int tw = pow2 ? 64 : 13, th = pow2 ? 32 : 11, tstride = tw + 7;
  std::vector<uint8_t> texture(size_t(tstride) * th), shade(256 * 16), blend(256 * 256);
  for (size_t i = 0; i < texture.size(); ++i) texture[i] = uint8_t(i * 37 + i / 5);
  for (size_t i = 0; i < shade.size(); ++i) shade[i] = uint8_t((i & 255) ^ (i >> 8) * 17);
  for (size_t i = 0; i < blend.size(); ++i) blend[i] = uint8_t((i & 255) + (i >> 8) / 2);
  std::vector<uint8_t> colour(size_t(W) * H, 7);
  std::vector<uint16_t> depth(size_t(W) * H, 0xFFFF);
  const RASTER_TARGET target{colour.data(), W, depth.data(), W, W, H};
  RASTER_SHADING s{};
  s.m_fTextured = textured;
  s.m_fSmooth = smooth;
  s.m_fShaded = shaded;
  s.m_fBlended = blended;
  s.m_Base = 3;
  s.m_FlatLevel = 9;
  s.m_pTexture = texture.data();
  s.m_TextureStride = tstride;
  s.m_TextureWidth = tw;
  s.m_TextureHeight = th;
  s.m_pShade = shade.data();
  s.m_ShadeStride = 256;
  s.m_ShadeLast = 15;
  s.m_pBlend = blend.data();
  s.m_BlendStride = 256;
  constexpr int32_t RANGE = 12;
  Random r{uint32_t(1000 + kind)};
  Hash hash;
  constexpr int32_t SMALL_REACH[6] = {1, 2, 3, 6, 12, 30};
  for (int t = 0; t < (small ? 1500 : 60); ++t) {
    RASTER_VERTEX v[3];
    // Mostly large faces (corners beyond the target), some small ones; the
    // distance along -Z from near to far across a face, so that some runs
    // divide more often than every 8 pixels and small faces go affine.
    const int32_t reach = small ? SMALL_REACH[t % 6] : t % 4 == 3 ? 40 : 900;
    const int32_t cx = small ? r.next(-8, W + 8) : r.next(0, W), cy = small ? r.next(-8, H + 8) : r.next(0, H);
    for (RASTER_VERTEX& q : v) {
      const int32_t dy = small ? reach : reach / 4;
      q.m_P = {(cx + r.next(-reach, reach)) * SUBPIXEL + r.next(0, SUBPIXEL - 1),
               (cy + r.next(-dy, dy)) * SUBPIXEL + r.next(0, SUBPIXEL - 1)};
      q.m_Depth = r.real(0, 65534);
      q.m_Level = r.real(0, RANGE - 0.001);
      q.m_W = t % 3 == 0 ? r.real(0.5, 1.0) : r.real(0.01, 1.0);
      q.m_Uw = r.real(-300, 300) * q.m_W;
      q.m_Vw = r.real(-300, 300) * q.m_W;
    }
    if (ves::kit::raster_area2(v[0].m_P, v[1].m_P, v[2].m_P) < 0) std::swap(v[1], v[2]);
    if (ves::kit::raster_area2(v[0].m_P, v[1].m_P, v[2].m_P) == 0) continue;
    KIT_BOUNDS bounds{W, H, -1, -1};
    const int64_t covered = ves::kit::raster_triangle(target, s, v[0], v[1], v[2], RANGE * 65536 - 1, &bounds);
    hash.add(covered);
    hash.add(bounds);
  }
  hash.add(colour.data(), colour.size());
  hash.add(depth.data(), depth.size() * sizeof depth[0]);
  return hash.h;
}

TEST(RasterDigest, EveryKindOfRunDrawsAsBefore) {
  // Kinds: 1 textured, 2 smooth, 4 shaded, 8 blended, 16 a power-of-two texture.
  const uint64_t expected[32] = {
      0x601e63d15ee18ab2ull, 0x1100783a1fc933ecull, 0x0becf0ccd4b433b0ull, 0xbfe93c0af33787d3ull,
      0xf60d8182d8b7dfc7ull, 0xa832dfc671e33993ull, 0x479707d7ba29972eull, 0x5736f5c72e5e2459ull,
      0xd1be92353364cbc4ull, 0xc45f8784006542deull, 0x7140ca9a91b2bb5aull, 0x47ddfd9b0789e2acull,
      0xb71bcf4de12e2053ull, 0x68055737ec8db061ull, 0x7e76d22fe2cf11deull, 0xb1ecb54a36d157c3ull,
      0x25c9a677d2473a83ull, 0x3430f404a700b15bull, 0xe2e2c6f6bba1440cull, 0x9da4d994756044fcull,
      0x46eb6d951b467824ull, 0x833dc4acb294b31dull, 0x818cb1bfe1afebceull, 0x1e3ea022abf558a5ull,
      0x7ba932a6599b77aeull, 0x640da172a2dc4151ull, 0xdb745461c8da25e9ull, 0xd07dad21fc530f47ull,
      0x612ec55da272fcf8ull, 0x056c99bc100d58c6ull, 0x4713d44f2b3457d2ull, 0x48aa803e64df8b79ull,
  };
  for (RASTER_FILLS fills : ALL_FILLS) {
    const RASTER_FILLS before = ves::kit::raster_use_fills(fills);
    for (int kind = 0; kind < 32; ++kind)
      EXPECT_EQ(draw_kind(kind), expected[kind]) << "kind " << kind << " fills " << int(fills);
    ves::kit::raster_use_fills(before);
  }
}

TEST(RasterDigest, SmallFacesDrawAsBefore) {
  const uint64_t expected[32] = {
      0x89835bfcb4ade315ull, 0x536da1587625f77full, 0x1489c38832d16379ull, 0xb036aff30a569f6aull,
      0xca05b9717f2b27bcull, 0x17e58ee5801cbfcaull, 0xc61b6390ec22f877ull, 0x7d5000fa7ea987b0ull,
      0xf96f5a7bb8e0925cull, 0x36a083bb4d4b2e6full, 0x6e9a1be393eec4c7ull, 0x297f251c1221778aull,
      0x9705945b216ba616ull, 0x94d223fc1302bd81ull, 0x98f768695ebc33e3ull, 0x55c5c26c2d8ed50eull,
      0x1af75d04a1a04e14ull, 0x6a55115b5bf3cdc7ull, 0xfe645e6486d9280cull, 0x82614fcc687104d9ull,
      0xf7f0d166ebe12939ull, 0xd9dba641eb64d1a1ull, 0x5e3c3262f3eb76cdull, 0xae2a9091a814ec72ull,
      0x03e4ad2897b03f91ull, 0x46d109b4fcb14be7ull, 0x21aa89e550c48225ull, 0x63a97af0c18f76afull,
      0xe8ca8456d2719e88ull, 0x89ffa2ab6a2d82f3ull, 0x1f476fdcf62e1b1dull, 0xe92e46b4fa726e3dull,
  };
  for (RASTER_FILLS fills : ALL_FILLS) {
    const RASTER_FILLS before = ves::kit::raster_use_fills(fills);
    for (int kind = 0; kind < 32; ++kind)
      EXPECT_EQ(draw_kind(kind, true), expected[kind]) << "kind " << kind << " fills " << int(fills);
    ves::kit::raster_use_fills(before);
  }
}

}  // namespace

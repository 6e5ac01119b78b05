// Every kind of run the rasteriser fills (flat, smooth, blended; textured
// with and without shading, blending and a power-of-two texture) kept byte
// for byte: seeded random triangles, overlapping so that the depth test
// both passes and fails, are drawn into a target wider than any batch of
// pixels, and the colours, depths, bounds and pixel counts are hashed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render3d/raster.h"

namespace {

using ves::kit::RASTER_SHADING;
using ves::kit::RASTER_TARGET;
using ves::kit::RASTER_VERTEX;
using ves::kit::SUBPIXEL;

constexpr int W = 700, H = 90;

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

// The hash of 60 random triangles drawn with one kind of shading.
uint64_t draw_kind(int kind) {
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
  for (int t = 0; t < 60; ++t) {
    RASTER_VERTEX v[3];
    // Mostly large faces (corners beyond the target), some small ones; the
    // distance along -Z from near to far across a face, so that some runs
    // divide more often than every 8 pixels and small faces go affine.
    const int32_t reach = t % 4 == 3 ? 40 : 900;
    const int32_t cx = r.next(0, W), cy = r.next(0, H);
    for (RASTER_VERTEX& q : v) {
      q.m_P = {(cx + r.next(-reach, reach)) * SUBPIXEL + r.next(0, SUBPIXEL - 1),
               (cy + r.next(-reach / 4, reach / 4)) * SUBPIXEL + r.next(0, SUBPIXEL - 1)};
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
  for (int kind = 0; kind < 32; ++kind) {
    const uint64_t got = draw_kind(kind);
    EXPECT_EQ(got, expected[kind]) << "kind " << kind;
  }
}

}  // namespace

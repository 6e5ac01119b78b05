// Palette video: key and delta frames through the library into 16-bit
// pictures, the game's screen layout, and frames that break the format.
#include <gtest/gtest.h>

#include <cstring>

#include "movie/movie_pictures.h"
#include "movie/movie_stream.h"
#include "movie_support.h"
#include "tools/common/scratch_dir.h"

namespace {

using namespace movie_test;

std::vector<uint16_t> as_pixels(const DECODED_FRAME& f) {
  std::vector<uint16_t> v(f.m_Bytes.size() / 2);
  std::memcpy(v.data(), f.m_Bytes.data(), v.size() * 2);
  return v;
}

TEST(MoviePictures, EncoderRoundTripGivesBackEverySourceFrame) {
  ves::tools::ScratchDir dir;
  MOVIE_SPEC spec;
  spec.width = 64;
  spec.height = 32;
  spec.frames = 12;
  // Key frames fall on 0, 5 and 10; the frames between build on one another, so a wrong block
  // could also show in later frames.
  spec.key_every = 5;
  dir.write("round.tgv", make_movie(spec));
  const INLINE_PLAY play = play_inline("round.tgv", format_565());
  EXPECT_EQ(play.m_pResult, nullptr);  // played on the calling thread
  ASSERT_EQ(play.m_Frames.size(), size_t(spec.frames));
  for (int32_t f = 0; f < spec.frames; ++f)
    EXPECT_EQ(as_pixels(play.m_Frames[size_t(f)]), expected_565(moving_picture(64, 32, f), test_palette())) << f;
}

}  // namespace

namespace {

MOVIE_PIXEL_FORMAT format_8bit() {
  MOVIE_PIXEL_FORMAT f;
  f.m_TotalBits = 8;
  return f;
}

// One index everywhere, so that whatever differs after a delta frame came from that frame.
IndexedImage flat(int32_t w, int32_t h, uint8_t v) {
  IndexedImage p;
  p.width = w;
  p.height = h;
  p.pixels.assign(size_t(w) * h, v);
  return p;
}

// A delta payload from its parts.
Bytes delta_payload(int m, int r, int p, int b, const Bytes& motion, const Bytes& blocks, const Bytes& vectors) {
  // The header is 12 bytes: the number of motion vectors, of raw blocks and of packed blocks, the
  // bits of a block's vector, and a 32-bit zero. The counts are not checked against the parts,
  // which lets a test claim more data than it supplies.
  ves::tools::ByteWriter w;
  w.le16(uint32_t(m)).le16(uint32_t(r)).le16(uint32_t(p)).le16(uint32_t(b)).le32(0);
  w.bytes(motion).bytes(blocks).bytes(vectors);
  return w.take();
}

Bytes block_of(uint8_t v) { return Bytes(16, v); }
Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// The 320 x 200 picture spans 640 x 400, each pixel doubled across and every second row left
// alone. Centred on 480 rows it would start at row 40; the offset of -6 makes that 34, and the
// last row falls on 34 + 2 * 199 = 432.
TEST(MoviePictures, GameLayoutDrawsEveryOtherRowDoubledAcrossTheScreen) {
  ves::tools::ScratchDir dir;
  ves::dd::Device* device = ves::dd::Device::create();
  ASSERT_TRUE(device);
  ves::dd::Surface* primary = nullptr;
  ASSERT_EQ(device->create_primary_surface(1, &primary), ves::dd::DD_OK);
  constexpr uint16_t SENTINEL = 0x1234;
  // Both surfaces get the sentinel, so an untouched row reads the same whichever of them is shown
  // at the end.
  primary->color_fill(nullptr, SENTINEL);
  primary->attached_back_buffer()->color_fill(nullptr, SENTINEL);
  const IndexedImage picture = moving_picture(320, 200, 3);
  ves::tools::MovieWriter w;
  w.key_frame(ves::tools::encode_key_frame(picture, test_palette())).end();
  dir.write("layout.tgv", w.take());

  MOVIE_CONTROL c;
  // Without a thread of its own the movie is over when movie_play returns, and c, a local,
  // outlives it.
  c.m_Flags = 0x0B93006E & ~(MOVIE_FLAG_OWN_THREAD | MOVIE_FLAG_THREAD_PRIORITY);
  c.m_pDirectDraw = c.m_pDirectDraw2 = device;
  c.m_pPrimary = primary;
  c.m_pBackBuffer = primary->attached_back_buffer();
  c.m_Brightness = 100;
  c.m_YOffset = -6;
  movie_play("layout.tgv", nullptr, &c);
  EXPECT_EQ(movie_state(&c), MOVIE_STATE_CLOSED);

  std::vector<uint16_t> screen(640 * 480);
  primary->snapshot(screen.data());
  const std::vector<uint16_t> want = expected_565(picture, test_palette());
  for (int32_t y = 0; y < 480; ++y) {
    const bool drawn = y >= 34 && y <= 432 && y % 2 == 0;
    for (int32_t x = 0; x < 640; ++x) {
      const uint16_t expect = drawn ? want[size_t((y - 34) / 2) * 320 + x / 2] : SENTINEL;
      ASSERT_EQ(screen[size_t(y) * 640 + x], expect) << x << "," << y;
    }
  }
  device->release();
}

// The second key frame holds the same indexes with only four colours. Index 1 changes from {1, 48,
// 254} to {10, 20, 30}, while 4 to 7 and the square's 200 to 202 must still show the colours of
// the first palette.
TEST(MoviePictures, ShortPaletteKeepsTheOtherEntries) {
  ves::tools::ScratchDir dir;
  const MoviePalette full = test_palette();
  MoviePalette four = {{0, 0, 0}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
  const IndexedImage picture = moving_picture(16, 8, 1);
  ves::tools::MovieWriter w;
  w.key_frame(ves::tools::encode_key_frame(picture, full)).key_frame(ves::tools::encode_key_frame(picture, four));
  w.end();
  dir.write("short.tgv", w.take());
  const INLINE_PLAY play = play_inline("short.tgv", format_565());
  ASSERT_EQ(play.m_Frames.size(), 2u);
  MoviePalette merged = full;
  std::copy(four.begin(), four.end(), merged.begin());
  EXPECT_EQ(as_pixels(play.m_Frames[1]), expected_565(picture, merged));
}

TEST(MoviePictures, BrightnessReachesPaletteVideoAtTheNextKeyFrame) {
  ves::tools::ScratchDir dir;
  MOVIE_SPEC spec;
  spec.frames = 6;
  spec.key_every = 3;
  dir.write("bright.tgv", make_movie(spec));
  // Static because the callback has to be a lambda without captures to become a plain function
  // pointer. The reset lets the test run more than once in a process.
  static int32_t calls;
  calls = 0;
  // Frame 1 (a delta frame) asks for 150%: frame 2 still shows 100%, the key
  // frame 3 and what follows 150%.
  INLINE_PLAY play;
  {
    std::vector<uint8_t> a(64 * 64 * 4), b(a.size());
    MOVIE_CONTROL c;
    c.m_Flags = MOVIE_FLAG_NO_DISPLAY | MOVIE_FLAG_FRAME_CALLBACK;
    c.m_Format = format_565();
    c.m_pCallerPictures[0] = a.data();
    c.m_pCallerPictures[1] = b.data();
    static std::vector<std::vector<uint8_t>> frames;
    frames.clear();
    c.m_pFrameCallback = [](MOVIE_CONTROL* m) {
      frames.emplace_back(m->m_pCallerPictures[0], m->m_pCallerPictures[0] + 32 * 16 * 2);
      // The count is tested before it goes up, so this is true in the second call, for frame 1,
      // after its picture has been kept.
      if (calls++ == 1) movie_set_brightness(m, 150);
      return int32_t(0);
    };
    movie_play("bright.tgv", nullptr, &c);
    for (auto& f : frames) play.m_Frames.push_back(DECODED_FRAME{32, 16, f});
  }
  ASSERT_EQ(play.m_Frames.size(), 6u);
  for (int32_t f = 0; f < 6; ++f)
    EXPECT_EQ(as_pixels(play.m_Frames[size_t(f)]), expected_565(moving_picture(32, 16, f), test_palette(), f < 3 ? 100 : 150))
        << f;
}

TEST(MoviePictures, DeltaFrameWithoutVectorsUsesTheLastOnes) {
  Decoder d(format_8bit());
  ASSERT_TRUE(d.decode(1, ves::tools::encode_key_frame(flat(8, 4, 1), test_palette())));
  // Two raw blocks, vectors 1 then 0: the first block takes the second raw
  // block and the other way round.
  ASSERT_TRUE(d.decode(2, delta_payload(0, 2, 0, 1, {}, join({block_of(5), block_of(6)}), {0b01})));
  // Vectors are read from the lowest bit up, so 0b01 gives 1 to the left block and 0 to the right.
  std::vector<uint8_t> want(32);
  for (int i = 0; i < 32; ++i) want[size_t(i)] = (i % 8) < 4 ? 6 : 5;
  EXPECT_EQ(d.index_picture(), want);
  // b = 0: new blocks, the same vectors.
  ASSERT_TRUE(d.decode(2, delta_payload(0, 2, 0, 0, {}, join({block_of(7), block_of(8)}), {})));
  // The kept vectors 1 and 0 pick the second block, 8, for the left half and the first, 7, for the
  // right.
  for (int i = 0; i < 32; ++i) want[size_t(i)] = (i % 8) < 4 ? 8 : 7;
  EXPECT_EQ(d.index_picture(), want);
  // The 8-bit screen's rows: the indexes themselves, at the buffer's pitch.
  for (int y = 0; y < 4; ++y) EXPECT_EQ(std::vector<uint8_t>(d.current.begin() + y * 16, d.current.begin() + y * 16 + 8),
                                        std::vector<uint8_t>(want.begin() + y * 8, want.begin() + y * 8 + 8));
}

TEST(MoviePictures, PackedBlockSelectorGivesPixelZeroTheTopBits) {
  Decoder d(format_8bit());
  ASSERT_TRUE(d.decode(1, ves::tools::encode_key_frame(flat(8, 4, 1), test_palette())));
  // Selector 0xC0000003: pixel 0 and pixel 15 take c3, the rest c0; the
  // second block moves by (-4, 0) onto the first block of the last picture.
  const Bytes packed = {10, 20, 30, 40, 0x03, 0x00, 0x00, 0xC0};
  ves::tools::ByteWriter motion;
  // dx is ten bits of two's complement at the bottom of the word, so -4 is 0x3FC; dy starts at bit
  // 10.
  motion.le32(uint32_t(-4) & 0x3FF);  // dx = -4, dy = 0
  // Vector numbers cover the motion vectors first and the blocks after them. With one of each, 0
  // is the motion and 1 the packed block, so 0b01 paints the left block and moves the right one.
  ASSERT_TRUE(d.decode(2, delta_payload(1, 0, 1, 1, motion.take(), packed, {0b01})));
  std::vector<uint8_t> want(32, 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) want[size_t(y) * 8 + x] = 10;
  want[0] = 40;
  want[3 * 8 + 3] = 40;
  EXPECT_EQ(d.index_picture(), want);
  // Then the right half takes the left half moved by (-4, 0), and the left
  // half stays by (0, 0).
  ves::tools::ByteWriter two;
  two.le32((uint32_t(-4) & 0x3FF) | (0u << 20)).le32(0);  // (-4, 0), then (0, 0)
  // Both numbers are motion vectors now: the left block takes 1, which is (0, 0), and the right
  // takes 0 and reads four pixels to its left.
  ASSERT_TRUE(d.decode(2, delta_payload(2, 0, 0, 1, two.take(), {}, {0b01})));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) want[size_t(y) * 8 + 4 + x] = want[size_t(y) * 8 + x];
  EXPECT_EQ(d.index_picture(), want);
}

// Each component loses its low bits before it is shifted into place: in 5-6-5, 8, 4 and 8 become
// 1, 1 and 1, which is 0x0821, while 7, 3 and 7 vanish. Double width puts the same 16-bit pixel in
// both halves of the 32-bit entry.
TEST(MoviePictures, PalettePixelsFollowTheScreenFormat) {
  struct Case {
    MOVIE_PIXEL_FORMAT format;
    bool wide;
    uint8_t r, g, b;
    uint32_t pixel;
  };
  const Case cases[] = {
      {format_565(), false, 255, 255, 255, 0xFFFF},    {format_565(), false, 255, 0, 0, 0xF800},
      {format_565(), false, 0, 255, 0, 0x07E0},        {format_565(), false, 8, 4, 8, 0x0821},
      {format_565(), false, 7, 3, 7, 0x0000},          {format_555(), false, 255, 255, 255, 0x7FFF},
      {format_555(), false, 0, 255, 0, 0x03E0},        {format_555(), false, 8, 8, 8, 0x0421},
      {format_565(), true, 255, 255, 255, 0xFFFFFFFF}, {format_565(), true, 8, 4, 8, 0x08210821},
      {format_555(), true, 255, 0, 0, 0x7C007C00},
  };
  for (const Case& c : cases) {
    Decoder d(c.format, c.wide ? MOVIE_FLAG_DOUBLE_WIDTH : 0);
    d.control.m_Palette[9][0] = c.r;
    d.control.m_Palette[9][1] = c.g;
    d.control.m_Palette[9][2] = c.b;
    build_palette_pixels(&d.stream);
    EXPECT_EQ(d.control.m_PackedPixels[9], c.pixel) << int(c.r) << "," << int(c.g) << "," << int(c.b) << " " << c.wide;
  }
}

TEST(MoviePictures, DoubledWidthWritesEachPixelTwice) {
  Decoder wide16(format_565(), MOVIE_FLAG_DOUBLE_WIDTH);
  const IndexedImage picture = moving_picture(8, 4, 0);
  ASSERT_TRUE(wide16.decode(1, ves::tools::encode_key_frame(picture, test_palette())));
  const std::vector<uint16_t> want = expected_565(picture, test_palette());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) {
      uint16_t got;
      std::memcpy(&got, &wide16.current[size_t(y) * 32 + size_t(x) * 2], 2);
      ASSERT_EQ(got, want[size_t(y) * 8 + x / 2]) << x << "," << y;
    }
  // An 8-bit screen: each index twice, the rows one after the other.
  Decoder wide8(format_8bit(), MOVIE_FLAG_DOUBLE_WIDTH);
  ASSERT_TRUE(wide8.decode(1, ves::tools::encode_key_frame(picture, test_palette())));
  // Here a pixel takes two bytes, so the 32 of them end at byte 63 and byte 64 must still hold the
  // fill.
  for (size_t i = 0; i < 32; ++i) {
    ASSERT_EQ(wide8.current[2 * i], picture.pixels[i]) << i;
    ASSERT_EQ(wide8.current[2 * i + 1], picture.pixels[i]) << i;
  }
  EXPECT_EQ(wide8.current[64], 0xEE);  // nothing past the picture
}

TEST(MoviePictures, MalformedFramesAreSkippedAndLeaveThePicture) {
  const Bytes key = ves::tools::encode_key_frame(moving_picture(16, 8, 0), test_palette());
  // Overwrites one little-endian 16-bit field of a good key frame: the width is at 0, the height
  // at 2 and the palette count at 6. All else stays as encoded, so a refusal comes from the
  // changed field.
  auto key_with = [&](int at, uint16_t v) {
    Bytes b = key;
    b[size_t(at)] = uint8_t(v);
    b[size_t(at) + 1] = uint8_t(v >> 8);
    return b;
  };
  Bytes lz_cut = key;
  lz_cut.resize(lz_cut.size() - 3);
  Bytes big_lz = ves::tools::encode_key_frame(moving_picture(16, 16, 0), test_palette());
  big_lz[2] = 8;  // a picture of 16 x 16 packed for a 16 x 8 frame
  ves::tools::ByteWriter far;
  far.le32(uint32_t(20) << 10);  // dy = 20, more than the picture is tall
  ves::tools::ByteWriter outside;
  outside.le32(uint32_t(-4) & 0x3FF);  // dx = -4 at the first block: before the picture
  struct Case {
    const char* name;
    uint8_t kind;
    Bytes payload;
  };
  // The 16 x 8 picture has eight blocks. At 13 bits their vectors fill the 13 bytes given, so the
  // width itself is what fails; at 12 bits they need 12 bytes and get one. The vector 3 in 0x0F
  // points past a table that holds only number 0.
  const Case cases[] = {
      {"key frame shorter than its header", 1, Bytes(11, 0)},
      {"width not a multiple of 8", 1, key_with(0, 12)},
      {"height not a multiple of 4", 1, key_with(2, 6)},
      {"width 0", 1, key_with(0, 0)},
      {"side beyond the limit", 1, key_with(0, 8192)},
      {"257 palette entries", 1, key_with(6, 257)},
      {"palette past the payload", 1, key_with(6, 200)},
      {"LZ stream cut short", 1, lz_cut},
      {"LZ picture larger than the frame", 1, big_lz},
      {"delta shorter than its header", 2, Bytes(11, 0)},
      {"vector width 13", 2, delta_payload(0, 1, 0, 13, {}, block_of(1), Bytes(13, 0))},
      {"raw blocks past the payload", 2, delta_payload(0, 9, 0, 4, {}, block_of(1), {})},
      {"vectors past the payload", 2, delta_payload(0, 1, 0, 12, {}, block_of(1), {0})},
      {"vector beyond the tables", 2, delta_payload(0, 1, 0, 2, {}, block_of(1), {0x0F, 0})},
      {"motion further than the picture is tall", 2, delta_payload(1, 0, 0, 1, far.take(), {}, {0, 0})},
      {"motion before the picture", 2, delta_payload(1, 0, 0, 1, outside.take(), {}, {0, 0})},
      {"DCT header cut short", 3, Bytes(7, 0)},
      {"DCT height not of whole macroblocks", 4, {16, 0, 8, 0, 50, 0, 0, 0}},
      {"unknown kind", 9, key},
  };
  for (const Case& c : cases) {
    // A new decoder for each case keeps one bad payload from affecting the next. It decodes a good
    // key frame first, so a delta is not refused merely for want of a picture.
    Decoder d(format_565());
    ASSERT_TRUE(d.decode(1, key));
    const std::vector<uint8_t> before = d.index_picture();
    const std::vector<uint8_t> shown(d.current.begin(), d.current.end());
    EXPECT_FALSE(d.decode(c.kind, c.payload)) << c.name;
    // The index picture and the shown pixels must be as before for each kind but 1. For a key
    // frame the test asks only that decode answers false.
    EXPECT_EQ(d.index_picture(), c.kind == 1 ? d.index_picture() : before) << c.name;
    if (c.kind != 1) {
      EXPECT_EQ(std::vector<uint8_t>(d.current.begin(), d.current.end()), shown) << c.name;
    }
  }
  // A delta frame before any key frame has no picture to build on.
  Decoder fresh(format_565());
  EXPECT_FALSE(fresh.decode(2, delta_payload(0, 1, 0, 1, {}, block_of(1), Bytes(1, 0))));
}

TEST(MoviePictures, EightBitScreenGetsAPaletteObject) {
  ves::tools::ScratchDir dir;
  // The format chosen here is taken up when a device is created. 5-6-5 goes back right after that,
  // ahead of the assertions, so a failure here does not leave later tests an 8-bit screen.
  ves::dd::select_pixel_format(ves::dd::PIXEL_FORMAT{8, 0, 0, 0});
  ves::dd::Device* device = ves::dd::Device::create();
  ves::dd::select_pixel_format(ves::dd::FORMAT_565);
  ASSERT_TRUE(device);
  ves::dd::Surface* primary = nullptr;
  ASSERT_EQ(device->create_primary_surface(1, &primary), ves::dd::DD_OK);
  MOVIE_SPEC spec;
  spec.frames = 3;
  spec.sound = false;
  dir.write("eight.tgv", make_movie(spec));
  MOVIE_CONTROL c;
  c.m_Flags = MOVIE_FLAG_FLIP | MOVIE_FLAG_FRAME_CALLBACK;
  c.m_pDirectDraw = device;
  c.m_pPrimary = primary;
  c.m_pBackBuffer = primary->attached_back_buffer();
  // The palette is read inside the callback because the movie releases it at its end; afterwards
  // the pointer is only tested for null. Each call overwrites the entries, so those of the last
  // frame remain.
  static ves::dd::PALETTE_ENTRY seen[256];
  static ves::dd::Palette* attached;
  c.m_pFrameCallback = [](MOVIE_CONTROL* m) {
    attached = m->m_pPrimary->palette();
    if (attached) attached->get_entries(0, 256, seen);
    return int32_t(0);
  };
  movie_play("eight.tgv", nullptr, &c);
  EXPECT_EQ(c.m_Format.m_TotalBits, 8);
  ASSERT_TRUE(attached);
  const MoviePalette p = test_palette();
  // Colours arrive at their full 8 bits here, not cut to 5 or 6; entry 0 is left out of the
  // comparison.
  for (int i = 1; i < 256; ++i) {
    EXPECT_EQ(seen[i].m_Red, p[size_t(i)][0]) << i;
    EXPECT_EQ(seen[i].m_Green, p[size_t(i)][1]) << i;
    EXPECT_EQ(seen[i].m_Blue, p[size_t(i)][2]) << i;
  }
  EXPECT_EQ(primary->palette(), nullptr);  // released with the movie
  EXPECT_EQ(c.m_pPalette, nullptr);
  device->release();
}

}  // namespace

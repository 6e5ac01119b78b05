// The credits writer: the file's chunk order, the PICS entries in their
// places with the colour map as raw bytes, and the texts from their source.
#include "tools/writers/game/credits_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/data/byte_order.h"
#include "engine/gfx/shapes/shapes.h"
#include "tools/writers/game/text_table_writer.h"

namespace {

using ves::tools::Bytes;

// Each field gets a value the checks can tell apart: the palettes hold 1 and 2, the colour map
// counts 0 to 255, and picture n is filled with 10 + n. The fonts are three and two bytes long, so
// one chunk needs a padding byte and the other does not. Text 1 is left out on purpose.
ves::tools::CreditsSource small_source() {
  ves::tools::CreditsSource source;
  source.font1 = {1, 2, 3};
  source.font2 = {4, 5};
  source.palette.fill(1);
  source.closing_palette.fill(2);
  for (int i = 0; i < 256; ++i) source.colour_map[size_t(i)] = uint8_t(i);
  for (size_t n = 0; n < ves::tools::CREDIT_PICTURE_COUNT; ++n) {
    source.pictures[n].image.width = source.pictures[n].image.height = 2;
    source.pictures[n].image.pixels.assign(4, uint8_t(10 + n));
  }
  source.texts = "0: first\n2: third\n";
  return source;
}

TEST(CreditsWriter, ChunksInOrderWithThePicturesInTheirEntries) {
  ves::tools::CreditsSource source = small_source();
  // With deflate off, the chunk bytes can be compared directly with what write_credit_pictures and
  // write_text_table return.
  source.deflate = false;
  std::string error;
  const auto file = ves::tools::write_credits(source, &error);
  ASSERT_TRUE(file) << error;
  ASSERT_GE(file->size(), 12u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), 4), "FORM");
  // The size in the FORM header leaves out the eight bytes of id and size before it.
  EXPECT_EQ(ves::read_be32(file->data() + 4), file->size() - 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data() + 8), 4), "CRED");
  std::vector<std::string> ids;
  std::vector<Bytes> data;
  // Chunks start at 12, after FORM, its size and CRED. Sizes are big-endian and leave out the
  // padding byte, so the step adds it for odd sizes: FNT1 has 3 bytes of data and takes 8 + 3 + 1
  // = 12, putting FNT2 at 24.
  for (size_t at = 12; at + 8 <= file->size();) {
    const uint32_t size = ves::read_be32(file->data() + at + 4);
    ids.emplace_back(reinterpret_cast<const char*>(file->data() + at), 4);
    data.emplace_back(file->begin() + long(at + 8), file->begin() + long(at + 8 + size));
    at += 8 + size + (size & 1);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"FNT1", "FNT2", "PICS", "CRAP"}));
  ASSERT_EQ(data.size(), 4u);
  EXPECT_EQ(data[0], source.font1);
  EXPECT_EQ(data[1], source.font2);
  EXPECT_EQ(data[2], ves::tools::write_credit_pictures(source));
  // Number 1 has no line in the source, so an empty string must hold its place and keep "third" at
  // 2.
  EXPECT_EQ(data[3], ves::tools::write_text_table({"first", "", "third"}));

  const Bytes& pics = data[2];
  EXPECT_EQ(shape_set_problem(pics.data(), pics.size(), SHAPE_SET_CHECK::KEEP_DATA), "");
  ASSERT_EQ(ves::read_le32(pics.data() + 4), 18u);
  for (int32_t n = 0; n < 18; ++n) {
    const SHAPE_ENTRY_KIND kind = shape_entry_kind(pics.data(), pics.size(), n);
    if (n == 0 || n == 16)
      EXPECT_EQ(kind, SHAPE_ENTRY_KIND::PALETTE) << n;
    else if (n == 1)
      EXPECT_EQ(kind, SHAPE_ENTRY_KIND::DATA) << n;
    else
      EXPECT_EQ(kind, SHAPE_ENTRY_KIND::SHAPE) << n;
  }
  // Inside PICS the numbers are little-endian. The entry table starts at 8 with eight bytes an
  // entry, so entry 1 is at 16 and entry 16 at 136. Each offset counts from the start of the set.
  const uint32_t map_at = ves::read_le32(pics.data() + 16);
  EXPECT_EQ(std::memcmp(pics.data() + map_at, source.colour_map.data(), 256), 0);
  EXPECT_EQ(shape_entry_extent(pics.data(), pics.size(), 1), 256u);
  const uint32_t closing_at = ves::read_le32(pics.data() + 8 + 8 * 16);
  EXPECT_EQ(pics[closing_at], 2);
}

TEST(CreditsWriter, DeflatesPicturesAndTextsAndRefusesABadSource) {
  ves::tools::CreditsSource source = small_source();
  std::string error;
  const auto file = ves::tools::write_credits(source, &error);
  ASSERT_TRUE(file) << error;
  // PICS and CRAP begin "Def!"; the fonts stand as they are.
  size_t at = 12;
  for (const char* id : {"FNT1", "FNT2", "PICS", "CRAP"}) {
    // Twelve bytes cover the chunk header and the four compared below. FNT2 has only two bytes of
    // data, so its comparison runs on into the next chunk's header.
    ASSERT_LE(at + 12, file->size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data() + at), 4), id);
    const bool deflated = std::memcmp(file->data() + at + 8, "Def!", 4) == 0;
    EXPECT_EQ(deflated, std::string(id) == "PICS" || std::string(id) == "CRAP") << id;
    const uint32_t size = ves::read_be32(file->data() + at + 4);
    at += 8 + size + (size & 1);
  }
  source.texts = "x: not a number\n";
  EXPECT_FALSE(ves::tools::write_credits(source, &error));
  EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

}  // namespace

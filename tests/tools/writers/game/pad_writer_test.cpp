// The pad.iff writer: the records of its text lists and map places, byte by
// byte against their layout, and each thing it refuses as the game would.
#include "tools/writers/game/pad_writer.h"

#include <gtest/gtest.h>

#include "engine/data/byte_order.h"
#include "game/pad/pad_records.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace {

using ves::tools::Bytes;
using ves::tools::CHUNK_ASSET;
using ves::tools::PAD_CHUNK_KIND;

// Stands in for the lookup that write_pad_source calls for chunks naming an asset. "broken" is
// tested first, so it yields four meaningless bytes for any kind and reaches the writer's own
// checks. Fonts and banks accept any other name, shapes only "one"; the rest fails with an error
// text and no value.
std::optional<CHUNK_ASSET> assets(PAD_CHUNK_KIND kind, const std::string& name, std::string* error) {
  if (name == "broken") return CHUNK_ASSET{{1, 2, 3, 4}, false};
  if (kind == PAD_CHUNK_KIND::FONT) return CHUNK_ASSET{ves::tools::write_font(3, {{2, {1, 1, 1, 1, 1, 1}}}), false};
  if (kind == PAD_CHUNK_KIND::BANK)
    return CHUNK_ASSET{ves::tools::write_sound_bank({ves::tools::pcm16_sound({1, 2}, false, 1, 5)}), false};
  if (kind == PAD_CHUNK_KIND::SHAPES && name == "one") {
    // The smallest useful set: one shape of a single pixel.
    ves::tools::ShapeSetWriter set;
    ves::tools::IndexedImage img;
    img.width = img.height = 1;
    img.pixels = {3};
    set.add_shape(img, 0, 0, 0);
    return CHUNK_ASSET{set.finish(), false};
  }
  *error = "no such asset";
  return std::nullopt;
}

// The data of the first chunk of a one-FORM file.
Bytes first_chunk(const Bytes& file) {
  // The FORM header takes 12 bytes and the chunk's id four more, so its size is at 16 and its data
  // starts at 20.
  const uint32_t size = ves::read_be32(file.data() + 16);
  return Bytes(file.begin() + 20, file.begin() + 20 + size);
}

// The END added here closes the FORM. A chunk of records must bring its own END as well, while a
// chunk naming an asset is a single line.
std::string one_chunk(const std::string& chunk) { return "FORM SCRN\n" + chunk + "END\n"; }

TEST(PadWriter, TextListsAreSixValuesEachWithAnEndRecordAfterEachList) {
  std::string error;
  // The fields of the first record are shuffled, and NEXT carries a comment, to show that fields
  // go by name and that comments are skipped.
  const auto file = ves::tools::write_pad_source(one_chunk("TXT2 texts\n"
                                                           "  align=2 map=4 font=7 y=-5 x=10 text=700\n"
                                                           "  NEXT   # the second list\n"
                                                           "  text=1 x=2 y=3 font=0 map=1 align=1\n"
                                                           "END\n"),
                                                 assets, &error);
  ASSERT_TRUE(file) << error;
  const Bytes chunk = first_chunk(*file);
  // Records are stored as text, x, y, font, map, align, whatever order the source used. Each list
  // closes with a record of -1 and five zeros, so two lists of one record make 4 records, or 24
  // values.
  const int32_t want[] = {700, 10, -5, 7, 4, 2, -1, 0, 0, 0, 0, 0, 1, 2, 3, 0, 1, 1, -1, 0, 0, 0, 0, 0};
  ASSERT_EQ(chunk.size(), sizeof want);
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(ves::read_le32s(chunk.data() + 4 * i), want[i]) << i;
  std::string why;
  // Reading splits the chunk at the end records and leaves them out of the result, so each list
  // holds just its own record.
  const auto lists = ves::tools::read_pad_records(PAD_CHUNK_KIND::TEXTS, chunk, &why);
  ASSERT_TRUE(lists) << why;
  ASSERT_EQ(lists->size(), 2u);
  // The line comes out in stored order, which is also how the second record was written in the
  // source.
  EXPECT_EQ(ves::tools::pad_record_line(PAD_CHUNK_KIND::TEXTS, (*lists)[1][0]), "text=1 x=2 y=3 font=0 map=1 align=1");
}

TEST(PadWriter, MapPlacesEndWithTheirEndRecord) {
  std::string error;
  const auto file = ves::tools::write_pad_source(
      one_chunk("DAT1 places\n  text=420 place=3 flag=100 x=200 y=150 side=1\nEND\n"), assets, &error);
  ASSERT_TRUE(file) << error;
  const Bytes chunk = first_chunk(*file);
  // One place and the end record that the writer adds; the source never spells out the latter.
  ASSERT_EQ(chunk.size(), 2 * MAP_PLACE_SIZE);
  const MAP_PLACE p = read_map_place(chunk.data());
  EXPECT_EQ(p.m_Text, 420);
  EXPECT_EQ(p.m_Place, 3);
  EXPECT_EQ(p.m_Flag, 100);
  EXPECT_EQ(p.m_Side, 1);
  EXPECT_EQ(read_map_place(chunk.data() + MAP_PLACE_SIZE).m_Text, PAD_LIST_END);
}

// Like one_chunk, but for the area map form, which needs several chunks in a set order.
std::string tmap(const std::string& chunks) { return "FORM TMAP\n" + chunks + "END\n"; }

TEST(PadWriter, AnAreaMapFormIsRecordsAndPicturesByTurns) {
  const std::string one_place = "  text=1 place=1 flag=1 x=1 y=1 side=0\nEND\n";
  std::string error;
  // SHP1 comes first, then each map is a pair of places and picture: DAT1 with MAP0, PLA1 with
  // MAP1. The refusal cases below break this order one chunk at a time.
  EXPECT_TRUE(ves::tools::write_pad_source(tmap("SHP1 shapes one\nDAT1 places\n" + one_place + "MAP0 shapes one\n"
                                                "PLA1 places\n" + one_place + "MAP1 shapes one\n"),
                                           assets, &error))
      << error;
}

TEST(PadWriter, RefusesWhatThePadRefuses) {
  const std::string one_place = "  text=1 place=1 flag=1 x=1 y=1 side=0\n";
  std::string places;
  // Eleven places, one more than a list may hold.
  for (int i = 0; i < 11; ++i) places += "  text=1 place=1 flag=1 x=1 y=1 side=0\n";
  struct CASE {
    std::string source, why;
  };
  // The cases cover single values (colour map 5 and -1 on either side of 0-4), the shape of lists,
  // the order of an area map, bad assets and broken syntax. Text -1 is refused because that value
  // marks the end of a list, so such a record would cut the list short.
  const CASE cases[] = {
      {one_chunk("TXT1 texts\n  text=1 x=1 y=1 font=1 map=5 align=0\nEND\n"), "colour map 5 outside 0-4"},
      {one_chunk("TXT1 texts\n  text=1 x=1 y=1 font=1 map=-1 align=0\nEND\n"), "colour map -1 outside 0-4"},
      {one_chunk("TXT1 texts\n  text=1 x=1 y=1 font=1 map=0 align=3\nEND\n"), "alignment 3 outside 0-2"},
      {one_chunk("TXT1 texts\n  NEXT\n  NEXT\nEND\n"), "a third list"},
      {one_chunk("TXT1 texts\n  text=-1 x=1 y=1 font=1 map=0 align=0\nEND\n"), "text -1 ends a list"},
      {one_chunk("TXT1 texts\n  text=1 x=1 y=1 font=1 map=0\nEND\n"), "field align missing"},
      {one_chunk("TXT1 texts\n  text=1 x=1 y=1 font=1 map=0 align=0 side=1\nEND\n"), "side=1"},
      {one_chunk("DAT1 places\n" + places + "END\n"), "more than 10 records"},
      {one_chunk("DAT1 places\nEND\n"), "no place before the end record"},
      {tmap("DAT1 places\n" + one_place + "END\nMAP0 shapes one\n"), "FORM TMAP without SHP1 shapes"},
      {tmap("SHP1 shapes one\n"), "FORM TMAP without DAT1"},
      {tmap("SHP1 shapes one\nDAT1 places\n" + one_place + "END\n"), "map 0 has no picture"},
      {tmap("SHP1 shapes one\nDAT1 places\n" + one_place + "END\nMAP0 shapes one\nMAP1 shapes one\n"),
       "map 1's places must be places"},
      {tmap("SHP1 shapes one\nDAT1 places\n" + one_place + "END\nPLA1 places\n" + one_place + "END\n"),
       "map 0's picture must be shapes"},
      {one_chunk("SHP1 shapes missing\n"), "missing: no such asset"},
      {one_chunk("SHP1 shapes broken\n"), "bad shape set"},
      {one_chunk("FNT1 font broken\n"), "bad font"},
      {one_chunk("TXT1 texts\n"), "has no END"},
      {one_chunk("TXT1 strings\nEND\n"), "expected ID KIND"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    EXPECT_FALSE(ves::tools::write_pad_source(c.source, assets, &error));
    // Only part of the message is looked for, so its wording around the reason is left open.
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

TEST(PadRecords, AListWithoutItsEndInsideTheChunkIsRefused) {
  // Room for two records and ten bytes more, too few for a third, so the search for an end record
  // must stop inside the chunk instead of reading past it.
  Bytes bytes(2 * PAD_TEXT_SIZE + 10, 0);
  write_pad_text({5, 0, 0, 0, 0, 0}, bytes.data());
  write_pad_text({6, 0, 0, 0, 0, 0}, bytes.data() + PAD_TEXT_SIZE);
  std::string why;
  // Both records have an ordinary text number, so no end is found and the result is -1 with a
  // reason.
  EXPECT_EQ(check_pad_text_list(bytes.data(), bytes.size(), &why), -1);
  EXPECT_NE(why.find("end record"), std::string::npos) << why;
  // The text value alone marks the end: the 9s in the other fields do not matter. The result is
  // now 1, for the one record before it.
  write_pad_text({-1, 9, 9, 9, 9, 9}, bytes.data() + PAD_TEXT_SIZE);
  EXPECT_EQ(check_pad_text_list(bytes.data(), bytes.size(), &why), 1);
}

}  // namespace

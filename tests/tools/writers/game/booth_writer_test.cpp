// The booth.iff writer: its source form, the chunks it writes, and what it
// refuses (as the game's readers would, and glow masks above 6).
#include "tools/writers/game/booth_writer.h"

#include <gtest/gtest.h>

#include "engine/data/byte_order.h"
#include "engine/data/lz_unpack.h"
#include "tools/writers/gfx/font_writer.h"
#include "tools/writers/gfx/shape_writer.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace {

using ves::tools::BOOTH_ASSET;
using ves::tools::BOOTH_CHUNK_KIND;
using ves::tools::Bytes;

// 25 one-pixel shapes of colour 3, entry `glow` (when given) of colour 7.
Bytes shapes(int glow = -1) {
  // The default of -1 matches no index, so all 25 shapes then have colour 3.
  ves::tools::ShapeSetWriter set;
  for (int n = 0; n < 25; ++n) {
    ves::tools::IndexedImage img;
    img.width = img.height = 1;
    img.pixels = {uint8_t(n == glow ? 7 : 3)};
    set.add_shape(img, 0, 0, 0);
  }
  return set.finish();
}

// One frame of w x h pixels.
Bytes frame(int32_t w, int32_t h) {
  ves::tools::ShapeSetWriter set;
  ves::tools::IndexedImage img;
  img.width = w;
  img.height = h;
  // The frame has w * h pixels, and its size is what the turning pictures are tested for.
  img.pixels.assign(size_t(w) * size_t(h), 3);
  set.add_shape(img, 0, 0, 0);
  return set.finish();
}

// The lookup handed to the booth writer: it turns the kind and name on a chunk line into bytes.
// The kind has to match as well as the name, so a known name under another kind is unknown. The
// flag beside the bytes says that they are already in their stored, packed form. A failed lookup
// sets the error text, which the writer puts after the asset's name.
std::optional<BOOTH_ASSET> assets(BOOTH_CHUNK_KIND kind, const std::string& name, std::string* error) {
  // Turning pictures: 40,000 bytes, 36,000 (the dealer's scratch takes it,
  // the shop's does not) and 34,200.
  if (kind == BOOTH_CHUNK_KIND::TURNING && name == "big") return BOOTH_ASSET{frame(200, 200), false};
  // 36,000 pixels lie between the two limits of 34,200 and 39,475 bytes, so this frame passes in
  // BUY_ and fails in EQUP.
  if (kind == BOOTH_CHUNK_KIND::TURNING && name == "mid") return BOOTH_ASSET{frame(200, 180), false};
  // 310 x 110 makes 34,100 pixels, just under the smaller limit.
  if (kind == BOOTH_CHUNK_KIND::TURNING && name == "fits") return BOOTH_ASSET{frame(310, 110), false};
  if (kind == BOOTH_CHUNK_KIND::SHAPES && name == "set") return BOOTH_ASSET{shapes(), false};
  // Entry 20 gets colour 7, one above the highest value a glow mask may hold.
  if (kind == BOOTH_CHUNK_KIND::SHAPES && name == "glow7") return BOOTH_ASSET{shapes(20), false};
  // Marked as packed, so the writer must test the three bytes as an LZ stream instead of packing
  // them.
  if (kind == BOOTH_CHUNK_KIND::SHAPES && name == "packed") return BOOTH_ASSET{{1, 2, 3}, true};
  // The set ends right after its first eight bytes, which leaves no room for the entry table they
  // call for.
  if (kind == BOOTH_CHUNK_KIND::SHAPES && name == "bad") return BOOTH_ASSET{{'1', '.', '4', '0', 9, 0, 0, 0}, false};
  if (kind == BOOTH_CHUNK_KIND::FONT && name == "f")
    return BOOTH_ASSET{ves::tools::write_font(2, {ves::tools::FontGlyph{1, {1, 1}}}), false};
  if (kind == BOOTH_CHUNK_KIND::FONT && name == "broken") return BOOTH_ASSET{{0, 0, 0}, false};
  if (kind == BOOTH_CHUNK_KIND::BANK && name == "b")
    return BOOTH_ASSET{ves::tools::write_sound_bank({ves::tools::pcm16_sound({1, 2, 3}, false, 1, 5)}), false};
  *error = "unknown";
  return std::nullopt;
}

// Ties the fixture lookup to the writer, so that a test needs to give only the source text.
std::optional<Bytes> write(const std::string& source, std::string* error) {
  return ves::tools::write_booth_source(source, assets, error);
}

// The data of the chunk with the ID, the first in the file (no FORM nests
// deeper than the fixtures do).
Bytes chunk(const Bytes& file, const char* id) {
  // The loop goes on while a whole eight-byte chunk header still fits, so it stops at the end of
  // the file without reading past it.
  for (size_t at = 0; at + 8 <= file.size();) {
    // IFF sizes are big-endian and count the data without the header or the pad byte.
    const uint32_t size = ves::read_be32(&file[at + 4]);
    if (std::string(file.begin() + long(at), file.begin() + long(at) + 4) == "FORM") {
      // Skips the ID, the size and the form type, which leads into the form instead of over it.
      // The end of a form needs no handling, because the next header follows directly.
      at += 12;
      continue;
    }
    if (std::string(file.begin() + long(at), file.begin() + long(at) + 4) == id)
      return Bytes(file.begin() + long(at) + 8, file.begin() + long(at) + 8 + long(size));
    // Chunks are padded to an even length: 5 bytes of data advance by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  // A chunk that is not found looks the same as one without data.
  return {};
}

TEST(BoothWriter, ChunksAsTheGameReadsThem) {
  // The source mixes the cases that are easy to get wrong: a comment after a form or a record is
  // dropped, but a # in a text line or inside quotes is data. The label gives its fields in
  // another order than they are stored, and the buttons block has no records.
  const std::string source =
      "# a comment\n"
      "FORM BOOT  # the outer form\n"
      "  FORM STD_\n"
      "    SMP1 bank b\n"
      "    SHP1 shapes set\n"
      "    TEXT texts\n"
      "      2: A\\xF9\\x81 # not a comment\n"
      "    END\n"
      "    TXT1 strings\n"
      "      1: one\n"
      "    END\n"
      "  END\n"
      "  FORM COMM\n"
      "    TXT1 labels\n"
      "      align=2 map=28 font=5 y=-3 x=7 text=64\n"
      "    END\n"
      "    HOT1 hotspots\n"
      "      x0=1 y0=2 x1=3 y1=4 id=5  # one\n"
      "    END\n"
      "    BUT1 buttons\n"
      "    END\n"
      "    LOGO data \"a\\\"b\\\\\\x00#\"  # bytes\n"
      "  END\n"
      "END\n";
  std::string error;
  const auto file = write(source, &error);
  ASSERT_TRUE(file) << error;
  // Spells out the expected records as 32-bit little-endian words, the byte order of the records
  // inside a chunk, unlike the IFF headers around them.
  auto le32s = [](std::initializer_list<int32_t> v) {
    Bytes out;
    for (int32_t x : v)
      for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(x) >> (8 * i)));
    return out;
  };
  // Records in file order with their terminators.
  EXPECT_EQ(chunk(*file, "HOT1"), le32s({1, 2, 3, 4, 5, -1, 0, 0, 0, 0}));
  // A block without records still gets its terminator, a record of six words that starts with -1.
  EXPECT_EQ(chunk(*file, "BUT1"), le32s({-1, 0, 0, 0, 0, 0}));
  // The escape takes exactly two hex digits, so the # behind \x00 is a byte of its own.
  EXPECT_EQ(chunk(*file, "LOGO"), Bytes({'a', '"', 'b', '\\', 0, '#'}));
  // The text table is LZ-packed; texts not given are empty.
  const Bytes packed = chunk(*file, "TEXT");
  // The header gives the unpacked size, which the buffer must have before the data is unpacked.
  ves::LZ_HEADER lz;
  ASSERT_TRUE(ves::lz_read_header(packed.data(), packed.size(), &lz));
  Bytes table(lz.m_UnpackedSize);
  ASSERT_EQ(ves::lz_unpack(packed.data(), packed.size(), table.data(), table.size(), 1).m_Status, ves::LZ_STATUS::OK);
  // Three offsets of four bytes take up 12 bytes. Texts 0 and 1 are empty, a zero byte each at 12
  // and 13, so text 2 begins at 14.
  EXPECT_EQ(table, Bytes({12, 0, 0, 0, 13, 0, 0, 0, 14, 0, 0, 0, 0, 0, 'A', 0xF9, 0x81, ' ', '#', ' ', 'n', 'o',
                          't', ' ', 'a', ' ', 'c', 'o', 'm', 'm', 'e', 'n', 't', 0}));
}

// The same ID, TXT1, holds strings in one form and labels in the other: the kind on the chunk's
// line decides how its lines are read.
TEST(BoothWriter, TwentyFourStringsAndLabelsInFileOrder) {
  std::string error;
  const auto file = write("FORM STD_\n  TXT1 strings\n    1: one\n    23: z\n  END\nEND\n", &error);
  ASSERT_TRUE(file) << error;
  // String 0 is an empty one, then comes "one". Strings 2 to 22 add 21 zero bytes, and "z" is
  // string 23, which makes 24 in all.
  Bytes want = {0, 'o', 'n', 'e', 0};
  want.insert(want.end(), 21, 0);
  want.insert(want.end(), {'z', 0});
  EXPECT_EQ(chunk(*file, "TXT1"), want);
  const auto labels = write("FORM COMM\n  TXT1 labels\n    align=2 map=28 font=5 y=-3 x=7 text=64\n  END\nEND\n", &error);
  ASSERT_TRUE(labels) << error;
  const Bytes l = chunk(*labels, "TXT1");
  // Two records of six words with four bytes each: the label and its terminator.
  ASSERT_EQ(l.size(), 48u);
  // The stored order is text, x, y, font, map, align, whatever the order in the source: y is the
  // third word at offset 8 and align the sixth at 20.
  EXPECT_EQ(ves::read_le32s(&l[0]), 64);
  EXPECT_EQ(ves::read_le32s(&l[8]), -3);
  EXPECT_EQ(ves::read_le32s(&l[20]), 2);
  // The second record begins with the -1 that ends the list.
  EXPECT_EQ(ves::read_le32s(&l[24]), -1);
}

TEST(BoothWriter, RefusesWhatTheGameRefuses) {
  std::string hotspots26, entries7;
  // One record above the limit of 25; the seven menu entries below are likewise one above theirs.
  for (int i = 0; i < 26; ++i) hotspots26 += "x0=0 y0=0 x1=1 y1=1 id=" + std::to_string(i) + "\n";
  for (int i = 0; i < 7; ++i) entries7 += "x=100 y=100 id=1 link=-1\n";
  // The field what names the case in a failure's trace; error is the complete message expected.
  struct CASE {
    const char* what;
    std::string source;
    const char* error;
  };
  // Most cases go just past a limit or break a single rule, with the rest of the source valid, so
  // that no other check can answer first. The x of 2147483600 still fits a 32-bit number, so it
  // has to be refused as a position and not as a malformed field.
  const CASE cases[] = {
      {"26 hotspots", "FORM COMM\nHOT1 hotspots\n" + hotspots26 + "END\nEND\n",
       "line 2: chunk HOT1 of COMM: more than 25 hotspot records"},
      {"font slot 4", "FORM COMM\nTXT1 labels\ntext=1 x=0 y=0 font=4 map=0 align=0\nEND\nEND\n",
       "line 2: chunk TXT1 of COMM: label 0: font slot 4"},
      {"colour map 36", "FORM COMM\nTXT1 labels\ntext=1 x=0 y=0 font=0 map=36 align=0\nEND\nEND\n",
       "line 2: chunk TXT1 of COMM: label 0: colour map 36"},
      {"seven menu entries", "FORM MEN0\nDAT1 menu\n" + entries7 + "END\nEND\n",
       "line 2: chunk DAT1 of MEN0: more than 6 menu entry records"},
      {"a menu entry linked past the page", "FORM MEN0\nDAT1 menu\nx=100 y=100 id=6 link=3\nEND\nEND\n",
       "line 2: chunk DAT1 of MEN0: menu entry 0: link 3 of 1 entries"},
      {"a menu entry centred off the screen", "FORM MEN0\nDAT1 menu\nx=2147483600 y=100 id=6 link=-1\nEND\nEND\n",
       "line 2: chunk DAT1 of MEN0: menu entry 0: centre (2147483600, 100) off the 640x480 screen"},
      {"eight cells", "FORM BBS_\nDAT1 cells\nboard_x=0 board_y=0 screen_x=0 screen_y=0\nEND\nEND\n",
       "line 2: chunk DAT1 of BBS_: cells hold exactly 9 records"},
      {"25 strings", "FORM STD_\nTXT1 strings\n24: x\nEND\nEND\n", "line 2: chunk TXT1 of STD_: more than 24 strings"},
      {"a glow mask above 6", "FORM STD_\nSHP1 shapes glow7\nEND\n",
       "line 2: chunk SHP1 of STD_: glow7: glow mask 20 has pixel values above 6"},
      {"a bad shape set", "FORM COMM\nSHP1 shapes bad\nEND\n", "line 2: chunk SHP1 of COMM: bad: bad shape set (entry table outside the set)"},
      {"stored bytes that are no LZ stream", "FORM COMM\nSHP1 shapes packed\nEND\n",
       "line 2: chunk SHP1 of COMM: packed: not an LZ-packed chunk"},
      {"a bad font", "FORM FONT\nFT10 font broken\nEND\n", "line 2: chunk FT10 of FONT: broken: bad font"},
      {"an unknown asset", "FORM FONT\nFT10 font nothing\nEND\n", "line 2: chunk FT10 of FONT: nothing: unknown"},
      {"a Huffman string with byte 255", "FORM NEWS\nTXT2 huffman\n0: \\xFF\nEND\nEND\n",
       "line 2: chunk TXT2 of NEWS: a string holds byte 255"},
      {"a ship picture above the dealer's scratch", "FORM BUY_\nSHP2 turning big\nEND\n",
       "line 2: chunk SHP2 of BUY_: big: frame 0 is larger than the 39475-byte scratch"},
      {"an item picture above the shop's scratch", "FORM EQUP\nEQ20 turning mid\nEND\n",
       "line 2: chunk EQ20 of EQUP: mid: frame 0 is larger than the 34200-byte scratch"},
      {"a turning picture elsewhere", "FORM COMM\nSHP2 turning fits\nEND\n",
       "line 2: chunk SHP2 of COMM: fits: turning pictures belong to BUY_ or EQUP"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(write(c.source, &error));
    EXPECT_EQ(error, c.error);
  }
  // Glow masks of lower values are fine, and a value of 7 outside STD_.
  std::string error;
  EXPECT_TRUE(write("FORM STD_\nSHP1 shapes set\nEND\n", &error)) << error;
  EXPECT_TRUE(write("FORM COMM\nSHP1 shapes glow7\nEND\n", &error)) << error;
  // Turning pictures up to their scratch.
  EXPECT_TRUE(write("FORM BUY_\nSHP2 turning mid\nEND\n", &error)) << error;
  // Each form is given the largest fixture frame that its own limit admits.
  EXPECT_TRUE(write("FORM EQUP\nEQ20 turning fits\nEND\n", &error)) << error;
}

// n strings "s<i>" as a huffman block.
std::string strings(const char* id, int n) {
  // The block takes n + 2 lines with its heading and END, which the line numbers expected below
  // depend on.
  std::string out = std::string(id) + " huffman\n";
  for (int i = 0; i < n; ++i) out += std::to_string(i) + ": s" + std::to_string(i) + "\n";
  return out + "END\n";
}

// n picture chunks.
std::string pictures(int n) {
  // One line to a picture, again counted in the line numbers below.
  std::string out;
  for (int i = 0; i < n; ++i) out += "PICT shapes set\n";
  return out;
}

// The public records' four string tables (entries x strings: 30 x 5,
// 27 x 6, 85 x 4, 18 x 6) and their pictures, with one category short.
std::string records(int k, int strings_short, int pictures_short) {
  // The products are the numbers of strings due: 150, 162, 340 and 108.
  const int entries[4] = {30, 27, 85, 18}, per[4] = {5, 6, 4, 6};
  std::string out = "FORM RECD\n";
  for (int c = 0; c < 4; ++c) {
    const std::string id = "DAT" + std::to_string(c + 1);
    // Only category k is cut short; with both amounts at 0 the form is complete, whatever k is.
    out += strings(id.c_str(), entries[c] * per[c] - (c == k ? strings_short : 0));
    out += pictures(entries[c] - (c == k ? pictures_short : 0));
  }
  return out + "END\n";
}

// Checks counts that belong to a certain form: two strings for each wingman in BBS_, and in RECD
// the strings and pictures of every category. Complete sources must pass first, so that the
// failures below come from the one missing piece.
TEST(BoothWriter, RefusesBoardTextsAndRecordsShortOfTheirEntries) {
  std::string error;
  EXPECT_TRUE(write(records(0, 0, 0), &error)) << error;
  // 52 strings are two for each of the 26 wingmen.
  EXPECT_TRUE(write("FORM BBS_\n" + strings("TXT2", 52) + "END\n", &error)) << error;
  // Another form's TXT2 may be shorter; so may a RECD without its tables.
  EXPECT_TRUE(write("FORM NEWS\n" + strings("TXT2", 3) + "END\n", &error)) << error;
  EXPECT_TRUE(write("FORM RECD\nSHP1 shapes set\nEND\n", &error)) << error;
  struct CASE {
    const char* what;
    std::string source;
    const char* error;
  };
  const CASE cases[] = {
      {"51 board strings", "FORM BBS_\n" + strings("TXT2", 51) + "END\n",
       "line 2: chunk TXT2 of BBS_: 51 strings, short of two for each of the 26 wingmen"},
      {"DAT1 a string short", records(0, 1, 0),
       "FORM RECD: line 2: chunk DAT1: 149 strings, short of 150 (30 entries of 5)"},
      {"DAT4 a picture short", records(3, 0, 1),
       "FORM RECD: line 802: chunk DAT4: 17 chunks after it, short of a picture for each of its 18 entries"},
      {"DAT2 two pictures short, DAT3 behind them", records(1, 0, 2),
       "FORM RECD: line 184: chunk DAT2: 25 chunks after it, short of a picture for each of its 27 entries"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // The string is shared with the checks above and between the cases, so old text must not stand
    // in for a message that was never set.
    error.clear();
    EXPECT_FALSE(write(c.source, &error));
    EXPECT_EQ(error, c.error);
  }
}

// These sources go to the parser alone, without the asset lookup, so faults of form are found
// before any asset is asked for.
TEST(BoothWriter, MalformedSourcesNameTheLine) {
  struct CASE {
    std::string source;
    const char* error;
  };
  // The first END closes the innermost open block: with a single END after the hotspots the chunk
  // is complete and it is the form that is reported as open. A fault inside a block is reported on
  // its own line, not on the line that opens the block.
  const CASE cases[] = {
      {"", "line 0: no FORM"},
      {"SHP1 shapes set\n", "line 1: a chunk outside every FORM"},
      {"FORM BOOT\n", "line 1: FORM BOOT has no END"},
      {"FORM BOOT\nEND\nFORM COMM\nEND\n", "line 3: a second top FORM"},
      {"FORM TOOLONG\nEND\n", "line 1: expected FORM TYPE, the type of four characters"},
      {"FORM COMM\nHOT1 spots\nEND\n", "line 2: expected ID KIND, the ID of four characters"},
      {"FORM COMM\nHOT1 hotspots\nx0=1 y0=2 x1=3 y1=4\nEND\nEND\n", "line 3: field id missing"},
      {"FORM COMM\nHOT1 hotspots\nx0=1 x0=1\nEND\nEND\n", "line 3: field x0 given twice"},
      {"FORM COMM\nHOT1 hotspots\nx0=1 y0=2 x1=3 y1=4 id=five\nEND\nEND\n", "line 3: field id is no 32-bit number"},
      {"FORM COMM\nHOT1 hotspots\nx0=1 y0=2 x1=3 y1=4 id=5 w=1\nEND\nEND\n",
       "line 3: expected NAME=VALUE with a field of hotspots: w=1"},
      {"FORM COMM\nHOT1 hotspots\nEND\n", "line 3: FORM COMM has no END"},
      {"FORM COMM\nHOT1 hotspots\n", "line 2: chunk HOT1 has no END"},
      {"FORM COMM\nTEXT texts\n1: a\n1: b\nEND\nEND\n", "line 4: text 1 given twice"},
      {"FORM COMM\nTEXT texts\nfree text\nEND\nEND\n", "line 3: expected N: text"},
      {"FORM COMM\nLOGO data \"abc\nEND\n", "line 2: no closing quote"},
      {"FORM COMM\nLOGO data \"a\" b\nEND\n", "line 2: text after the literal"},
      {"FORM COMM\nSHP1 shapes\nEND\n", "line 2: expected ID shapes NAME"},
      {"FORM COMM\nHOT1 hotspots now\nEND\n", "line 2: expected ID hotspots alone, its lines following"},
      {"END\n", "line 1: END without a FORM"},
  };
  for (const CASE& c : cases) {
    std::string error;
    EXPECT_FALSE(ves::tools::parse_booth_source(c.source, &error)) << c.source;
    EXPECT_EQ(error, c.error) << c.source;
  }
}

// Covers the way back, from stored values to source lines. The text literal is split after \xFB
// because a C++ hex escape takes in all the hex digits that follow, and the "a" would become part
// of it.
TEST(BoothWriter, SourceLinesAsTheListingPrintsThem) {
  EXPECT_EQ(ves::tools::booth_record_line(BOOTH_CHUNK_KIND::BUTTONS, {1, -2, 0, 3, 4, 5}),
            "x=1 y=-2 set=0 first=3 hover=4 click=5");
  // The escape bytes stay escapes; other Latin-1 bytes are written as UTF-8.
  EXPECT_EQ(ves::tools::booth_text_line(7, "\xFB" "a\xF9\x81 caf\xE9\\\n\xFA"), "7: \\xFBa\\xF9\\x81 caf\xC3\xA9\\\\\\n\\xFA");
  // A data literal keeps its bytes exact: 0x80 is written as an escape and not turned into UTF-8
  // as in a text line, and the quote and backslash are escaped so that the closing quote stays
  // unambiguous.
  EXPECT_EQ(ves::tools::booth_data_literal({'a', '"', '\\', 0, 0x80, '\n'}), "\"a\\\"\\\\\\x00\\x80\\n\"");
}

}  // namespace

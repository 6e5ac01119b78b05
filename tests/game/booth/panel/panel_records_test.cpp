// The record chunks of booth.iff: their byte layout, the checks of each
// list, the 24 strings of STD_ TXT1, and the readers' refusal of a bad list
// in the file (tiny fixtures made with the IFF writer, which the booth
// writer would refuse to make).
#include "game/booth/panel/panel_records.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "engine/data/byte_order.h"
#include "tests/game/booth/booth_fixture.h"
#include "tools/writers/containers/iff_writer.h"

namespace {

using ves::tools::Bytes;
using ves::tools::ByteWriter;

// Builds chunk bytes as the file holds them, 32-bit little-endian values one after the other. A -1
// becomes four bytes of FF, which ends a list when it stands where a record's first value would
// be.
Bytes values(std::initializer_list<int32_t> list) {
  ByteWriter w;
  for (int32_t v : list) w.le32(uint32_t(v));
  return w.take();
}

// Every record is written with values that differ within it and then read back as raw numbers at
// fixed offsets, so two swapped fields show up even if the writer and the reader swap them alike.
TEST(PanelRecords, FieldsLieWhereTheLayoutSays) {
  struct FIELD {
    size_t offset;
    int32_t value;
  };
  uint8_t label[PANEL_LABEL_SIZE], hotspot[HOTSPOT_RECORD_SIZE], button[BUTTON_RECORD_SIZE];
  uint8_t entry[MENU_ENTRY_SIZE], cell[BBS_CELL_SIZE];
  write_panel_label({11, 12, 13, 2, 28, 1}, label);
  // The link of 99 must not reach the file: the record has only five values, and reading it back
  // gives -1.
  write_hotspot_record({21, 22, 23, 24, 25, 99}, hotspot);
  // The last two values are the current and the shown frame, which are not stored either. The
  // reader sets both from the first frame, 34.
  write_button_record({31, 32, 1, 34, 35, 36, 0, 0}, button);
  write_menu_entry({41, 42, 43, 44}, entry);
  write_bbs_cell({51, 52, 53, 54}, cell);
  const struct {
    const uint8_t* bytes;
    std::vector<FIELD> fields;  // text x y font map align; x0 y0 x1 y1 id; ...
  } records[] = {
      {label, {{0, 11}, {4, 12}, {8, 13}, {12, 2}, {16, 28}, {20, 1}}},
      {hotspot, {{0, 21}, {4, 22}, {8, 23}, {12, 24}, {16, 25}}},
      {button, {{0, 31}, {4, 32}, {8, 1}, {12, 34}, {16, 35}, {20, 36}}},
      {entry, {{0, 41}, {4, 42}, {8, 43}, {12, 44}}},
      {cell, {{0, 51}, {4, 52}, {8, 53}, {12, 54}}},
  };
  for (const auto& r : records)
    for (const FIELD& f : r.fields) EXPECT_EQ(ves::read_le32s(r.bytes + f.offset), f.value) << f.offset;
  // Read back: a hotspot has no link in the file; a button starts at its
  // first frame.
  EXPECT_EQ(read_hotspot_record(hotspot).m_Link, -1);
  const BOOTH_BUTTON b = read_button_record(button);
  EXPECT_EQ(b.m_Current, 34);
  EXPECT_EQ(b.m_Shown, 34);
  EXPECT_EQ(read_panel_label(label).m_Map, 28);
}

// Each list is checked for its count and for the exact text of the problem. The lists built first
// sit at the limits or just past them, and are otherwise valid, so that only the count can be the
// reason for a refusal.
TEST(PanelRecords, ListChecks) {
  Bytes hotspots26, buttons26, entries7;
  for (int i = 0; i < 26; ++i) {
    const Bytes h = values({i, 0, i + 5, 5, i}), b = values({i, 0, 0, 1, 2, 3});
    hotspots26.insert(hotspots26.end(), h.begin(), h.end());
    buttons26.insert(buttons26.end(), b.begin(), b.end());
  }
  // Drops the last whole record, leaving exactly the 25 that are still accepted.
  Bytes hotspots25(hotspots26.begin(), hotspots26.end() - HOTSPOT_RECORD_SIZE);
  // Ids 0 to 6, centres on the screen and links of -1 are all allowed, so the seventh entry is
  // refused for the count alone.
  for (int i = 0; i < 7; ++i) {
    const Bytes e = values({i, i, i, -1});
    entries7.insert(entries7.end(), e.begin(), e.end());
  }
  // Takes its list by value, so the list passed in stays without an end and can be used again.
  auto with_end = [](Bytes b) {
    const Bytes end = values({-1});
    b.insert(b.end(), end.begin(), end.end());
    return b;
  };
  // Cells carry no end value: the list is nine records of 16 bytes, and cutting 16 bytes off
  // leaves the eight that are refused.
  Bytes cells9;
  for (int i = 0; i < 9; ++i) {
    const Bytes c = values({i, i, i, i});
    cells9.insert(cells9.end(), c.begin(), c.end());
  }
  struct CASE {
    const char* what;
    BOOTH_RECORDS kind;
    Bytes bytes;
    int32_t count;  // -1: refused
    const char* problem;
  };
  // A -1 ends a list only as the first value of a record; as a link it means none, and as a menu
  // id it is an error. A link must be below the number of entries, so link 1 is good in a list of
  // two and bad in a list of one. Five values without a -1 make a full hotspot but still no
  // finished list.
  const CASE cases[] = {
      {"an empty list", BOOTH_RECORDS::HOTSPOTS, values({-1}), 0, ""},
      {"25 hotspots", BOOTH_RECORDS::HOTSPOTS, with_end(hotspots25), 25, ""},
      {"26 hotspots", BOOTH_RECORDS::HOTSPOTS, with_end(hotspots26), -1, "more than 25 hotspot records"},
      {"26 buttons", BOOTH_RECORDS::BUTTONS, with_end(buttons26), -1, "more than 25 button records"},
      {"seven menu entries", BOOTH_RECORDS::MENU_ENTRIES, with_end(entries7), -1, "more than 6 menu entry records"},
      {"no menu entries", BOOTH_RECORDS::MENU_ENTRIES, values({-1}), -1, "no menu entries"},
      {"menu ids 0 and 14, links -1 and 1", BOOTH_RECORDS::MENU_ENTRIES,
       values({100, 100, 0, -1, 200, 100, 14, 1, -1}), 2, ""},
      {"menu id 15", BOOTH_RECORDS::MENU_ENTRIES, values({100, 100, 0, -1, 200, 100, 15, 0, -1}), -1,
       "menu entry 1: id 15"},
      {"menu id -1", BOOTH_RECORDS::MENU_ENTRIES, values({100, 100, -1, -1, -1}), -1, "menu entry 0: id -1"},
      // The entry's box is its centre +/- 40: a centre near INT_MAX overflowed.
      {"centre near INT_MAX", BOOTH_RECORDS::MENU_ENTRIES, values({INT32_MAX - 10, 100, 1, -1, -1}), -1,
       "menu entry 0: centre (2147483637, 100) off the 640x480 screen"},
      {"centres at the screen's edges", BOOTH_RECORDS::MENU_ENTRIES, values({0, 0, 1, -1, 639, 479, 2, -1, -1}), 2,
       ""},
      {"centre right of the screen", BOOTH_RECORDS::MENU_ENTRIES, values({100, 100, 1, -1, 640, 100, 2, -1, -1}), -1,
       "menu entry 1: centre (640, 100) off the 640x480 screen"},
      {"centre below the screen", BOOTH_RECORDS::MENU_ENTRIES, values({100, 480, 1, -1, -1}), -1,
       "menu entry 0: centre (100, 480) off the 640x480 screen"},
      {"centre above the screen", BOOTH_RECORDS::MENU_ENTRIES, values({100, INT32_MIN, 1, -1, -1}), -1,
       "menu entry 0: centre (100, -2147483648) off the 640x480 screen"},
      {"a link past the entries", BOOTH_RECORDS::MENU_ENTRIES, values({100, 100, 1, 1, -1}), -1,
       "menu entry 0: link 1 of 1 entries"},
      {"no end inside the chunk", BOOTH_RECORDS::HOTSPOTS, values({1, 2, 3, 4, 5}), -1,
       "no end of the hotspot list inside the chunk"},
      {"a record cut by the chunk's end", BOOTH_RECORDS::BUTTONS, values({1, 2, 3}), -1,
       "no end of the button list inside the chunk"},
      {"an empty chunk", BOOTH_RECORDS::LABELS, {}, -1, "no end of the label list inside the chunk"},
      {"a label end needs only its text value", BOOTH_RECORDS::LABELS, values({5, 1, 2, 0, 0, 0, -1}), 1, ""},
      {"font slot 4 is empty", BOOTH_RECORDS::LABELS, values({5, 1, 2, 4, 0, 0, -1}), -1, "label 0: font slot 4"},
      {"font slot 6", BOOTH_RECORDS::LABELS, values({5, 1, 2, 6, 0, 0, -1}), -1, "label 0: font slot 6"},
      {"font slot -1", BOOTH_RECORDS::LABELS, values({5, 1, 2, -1, 0, 0, -1}), -1, "label 0: font slot -1"},
      {"font slot 5", BOOTH_RECORDS::LABELS, values({5, 1, 2, 5, 35, 0, -1}), 1, ""},
      {"colour map 36", BOOTH_RECORDS::LABELS, values({5, 1, 2, 0, 36, 0, -1}), -1, "label 0: colour map 36"},
      {"colour map -1", BOOTH_RECORDS::LABELS, values({5, 1, 2, 0, -1, 0, -1}), -1, "label 0: colour map -1"},
      {"nine cells", BOOTH_RECORDS::BBS_CELLS, cells9, 9, ""},
      {"eight cells", BOOTH_RECORDS::BBS_CELLS, Bytes(cells9.begin(), cells9.end() - 16), -1, "8 of 9 cells"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh string for each case, since an accepted list has to leave it empty.
    std::string problem;
    EXPECT_EQ(check_booth_records(c.kind, c.bytes.data(), c.bytes.size(), &problem), c.count);
    EXPECT_EQ(problem, c.problem);
  }
}

// Strings lie end to end in the chunk, each closed by a NUL, and are copied into slots of 20
// bytes. A slot holds 19 characters and its NUL, so the 26 letters lose their last 7, which are
// skipped and do not become the next string.
TEST(PanelRecords, TwentyFourStringsInTwentyByteSlots) {
  struct CASE {
    const char* what;
    std::string bytes;
    std::vector<std::string> expected;  // the first strings; the rest empty
  };
  // The lengths are given because a string made from a plain literal would stop at the first NUL.
  // The 14 bytes of the third case leave out the literal's own closing NUL, so the text runs right
  // up to the chunk's end.
  const CASE cases[] = {
      {"short strings", std::string("one\0two\0", 8), {"one", "two"}},
      // The long one is cut to 19 characters and the next starts after its NUL.
      {"a string longer than its slot", std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ\0next\0", 32),
       {"ABCDEFGHIJKLMNOPQRS", "next"}},
      {"the chunk's end cuts a string", std::string("one\0unfinished", 14), {"one", "unfinished"}},
      {"an empty chunk", "", {}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    char out[BOOTH_STRING_COUNT][BOOTH_STRING_SIZE];
    // Filled with a letter so that a slot left unwritten, or a string without its NUL, cannot pass
    // as empty or correct by chance.
    std::memset(out, 'x', sizeof out);
    parse_booth_strings(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), out);
    for (int32_t k = 0; k < BOOTH_STRING_COUNT; ++k)
      EXPECT_STREQ(out[k], size_t(k) < c.expected.size() ? c.expected[size_t(k)].c_str() : "") << k;
  }
}

// A booth file whose COMM form holds one chunk as given, read by the reader
// of its kind: a bad list ends through the file object's fatal exit naming
// the file and the chunk.
class PanelReaders : public booth_test::BoothTest {
 protected:
  // Writes the file, opens it and walks down to the chunk in the order of its nesting, BOOT, COMM,
  // then the chunk, so that a reader called next starts at its data.
  void write_panel(const char* id, const Bytes& data) {
    ves::tools::IffWriter w;
    w.begin_form("BOOT").begin_form("COMM").chunk(id, data).end_form().end_form();
    m_Dir->write("booth.iff", w.finish());
    m_Booth->m_BoothFile.iff_open_read("booth.iff");
    enter_booth_form(m_Booth.get(), ves::make_id("BOOT"));
    enter_booth_form(m_Booth.get(), ves::make_id("COMM"));
    // The chunk is chosen by the first letter of the id, and anything but H or B is looked up as
    // TXT1. A test of another kind of chunk needs its own branch here.
    find_booth_chunk(m_Booth.get(), ves::make_id(id[0] == 'H' ? "HOT1" : id[0] == 'B' ? "BUT1" : "TXT1"));
  }
};

using PanelReadersDeathTest = PanelReaders;

// Two hotspots of five values are followed by the -1 that ends the list. The two 9s after it lie
// inside the chunk but must not be read as a third record.
TEST_F(PanelReaders, GoodListsFillTheTables) {
  write_panel("HOT1", values({1, 2, 30, 40, 7, 5, 6, 70, 80, 3, -1, 9, 9}));
  read_panel_hotspots(m_Booth.get());
  ASSERT_EQ(m_Booth->m_nHotspots, 2);
  EXPECT_EQ(m_Booth->m_Hotspots[1].m_X1, 70);
  EXPECT_EQ(m_Booth->m_Hotspots[1].m_Id, 3);
  m_Booth->m_BoothFile.iff_close();
}

TEST_F(PanelReadersDeathTest, BadListsEndTheProgramNamingFileAndChunk) {
  Bytes hotspots26;
  for (int i = 0; i < 26; ++i) {
    const Bytes h = values({i, 0, i + 5, 5, i});
    hotspots26.insert(hotspots26.end(), h.begin(), h.end());
  }
  const Bytes end = values({-1});
  hotspots26.insert(hotspots26.end(), end.begin(), end.end());
  // The readers share one signature, so the table can name the one to call. The message is matched
  // as a regular expression, hence the escaped bracket, and may stop early because the match need
  // not reach the end of the output.
  struct CASE {
    const char* id;
    Bytes data;
    void (*read)(BOOTH_TERMINAL*);
    const char* message;
  };
  // These lists fail the same checks as in the test of the list checks, but here they come through
  // the file. The button case is one complete record of six values with no -1 after it.
  const CASE cases[] = {
      {"HOT1", hotspots26, read_panel_hotspots, "Bad booth records HOT1 in file: BOOTH.IFF \\(more than 25"},
      // An empty chunk is a list without its end, not a read of no bytes.
      {"HOT1", {}, read_panel_hotspots, "Bad booth records HOT1 in file: BOOTH.IFF \\(no end of the hotspot list"},
      {"BUT1", values({1, 2, 0, 4, 5, 6}), read_panel_buttons,
       "Bad booth records BUT1 in file: BOOTH.IFF \\(no end of the button list"},
      {"TXT1", values({5, 1, 2, 4, 0, 0, -1}), draw_panel_labels,
       "Bad booth records TXT1 in file: BOOTH.IFF \\(label 0: font slot 4"},
      {"TXT1", values({5, 1, 2, 0, 36, 0, -1}), draw_panel_labels,
       "Bad booth records TXT1 in file: BOOTH.IFF \\(label 0: colour map 36"},
  };
  // Each case runs in a child process, so the exit, the redirected output and the opened file do
  // not reach the next one. The child has to write and open the file itself, inside the tested
  // statement.
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.message);
    // The exit prints on the standard output, sent to the error output here.
    EXPECT_EXIT(
        {
          dup2(2, 1);
          write_panel(c.id, c.data);
          c.read(m_Booth.get());
        },
        testing::ExitedWithCode(1), std::string("Fatal Error - ") + c.message);
  }
}

}  // namespace

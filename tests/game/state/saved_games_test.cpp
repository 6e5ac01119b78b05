// Saved games: the slot file's bytes, the round trip through a slot, loads of
// partial files, the files a load refuses, a failed save and the slot names.
#include "game/state/saved_games.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/directories.h"
#include "engine/core/settings.h"
#include "engine/data/byte_order.h"
#include "platform/os/files.h"
#include "game/booth/bbs/bbs_rules.h"
#include "game/state/game_state.h"
#include "tests/game/state/state_support.h"
#include "tools/writers/containers/bigf_writer.h"
#include "tools/writers/containers/iff_writer.h"

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

using ves::test::INSTALL;
using ves::tools::Bytes;
using ves::tools::SaveState;

// Written out here instead of taken from the program's table, so a chunk moved or resized in the
// code shows up as a changed file format. An index means the same chunk in both arrays.
const char* const TABLE_IDS[SAVE_CHUNK_COUNT] = {"VARS", "BITS", "PLAY", "MOUN", "PUSH", "MISN", "MAIL", "PSHI",
                                                 "PEQU", "PCOM", "NEWS", "BBS_", "ALIV", "LAND", "MILE", "CURR",
                                                 "NPLA", "NREP", "NDUR", "GNEW", "NUMS", "CLOK", "TIME"};
// The 23 sizes add up to 84764 bytes; with 8 bytes of header each the chunks take 84948. FORM, its
// size, SAVE and the NAME header come first with 20 bytes, which leaves only the name to vary the
// file's length.
const uint32_t TABLE_SIZES[SAVE_CHUNK_COUNT] = {196, 68, 200, 192, 78240, 2740, 100, 80, 384, 420, 1040, 828,
                                                224, 4,  4,   4,   4,     4,    4,   4,  4,   8,   12};

std::string text_at(const Bytes& b, size_t at) { return std::string(reinterpret_cast<const char*>(&b[at]), 4); }

// The state a file leaves when loaded over a new game.
SaveState state_after_load(int32_t slot) {
  // The new game first gives the records known values; what the file does not hold keeps them, and
  // the partial files are compared against that.
  ves::test::new_game();
  EXPECT_EQ(load_game(slot), 1) << save_error();
  return ves::tools::capture_save_state();
}

TEST(SaveFile, BytesAsLaidOut) {
  ASSERT_TRUE(g_headless);
  INSTALL install;
  struct Case {
    std::string name;
    uint32_t name_size;
    bool pad;
    size_t length;
  };
  // name_size counts the NUL, and an odd size gets a pad byte that it does not count. 29 letters
  // make 30 bytes and 84968 + 30 = 84998; 28 letters make 29 plus a pad, the same length. An empty
  // name is one NUL and a pad: 84970.
  const Case cases[] = {
      {std::string(29, 'N'), 30, false, 84998},
      {std::string(28, 'N'), 29, true, 84998},
      {"EMPTY", 6, false, 84974},
      {"", 1, true, 84970},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(save_game(3, c.name.c_str()), 1) << save_error();
    const Bytes b = install.read("GAME03.IFF");
    ASSERT_EQ(b.size(), c.length);
    EXPECT_EQ(text_at(b, 0), "FORM");
    // A FORM size leaves out the id and the size field themselves, 8 bytes.
    EXPECT_EQ(ves::read_be32(&b[4]), c.length - 8);
    EXPECT_EQ(text_at(b, 8), "SAVE");
    EXPECT_EQ(text_at(b, 12), "NAME");
    EXPECT_EQ(ves::read_be32(&b[16]), c.name_size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[20])), c.name);
    size_t at = 20 + c.name_size;
    if (c.pad) {
      EXPECT_EQ(b[at++], 0);
    }
    // Walks from header to header by the expected sizes, so one wrong size also throws off the ids
    // that follow; ending exactly at the file's size rules out trailing bytes.
    for (int32_t n = 0; n < SAVE_CHUNK_COUNT; ++n) {
      EXPECT_EQ(text_at(b, at), TABLE_IDS[n]) << "chunk " << n << " at " << at;
      EXPECT_EQ(ves::read_be32(&b[at + 4]), TABLE_SIZES[n]) << TABLE_IDS[n];
      at += 8 + TABLE_SIZES[n];
    }
    EXPECT_EQ(at, b.size());
  }
}

TEST(SaveFile, WriteHelpers) {
  std::vector<uint8_t> file;
  save_write_u32(file, 0x01020304, 0);  // as it lies in memory
  save_write_u32(file, 0x01020304, 1);  // swapped: big-endian
  // The two numbers take 8 bytes, so this chunk starts at 8 and its 8 + 3 bytes end at 19; the pad
  // brings the next chunk to 20. The size field still says 3.
  save_write_chunk(file, ves::make_id("ODD_"), "xyz", 3);  // padded to an even position
  save_write_chunk(file, ves::make_id("EVEN"), "ab", 2);
  save_write_u8(file, 0xAB);
  const std::vector<uint8_t> want = {4,   3,   2,   1,   1,   2,   3,   4, 'O', 'D', 'D', '_', 0,   0,   0,   3,
                                     'x', 'y', 'z', 0,   'E', 'V', 'E', 'N', 0, 0,   0,   2,   'a', 'b', 0xAB};
  EXPECT_EQ(file, want);
}

TEST(SaveFile, RoundTripThroughASlot) {
  INSTALL install;
  for (uint32_t seed : {1u, 2u, 77u}) {
    SCOPED_TRACE(seed);
    ves::tools::apply_save_state(ves::test::random_state(seed));
    const std::vector<uint8_t> before = ves::test::records_image();
    const PLAY_TIME clock = GAME_CLOCK.read();
    ASSERT_EQ(save_game(4, "Round trip"), 1) << save_error();
    // The tool's writer gives the same file from the same state.
    EXPECT_EQ(ves::tools::write_save_file(ves::tools::capture_save_state(), "Round trip"), install.read("GAME04.IFF"));

    ves::test::new_game();
    // If the new game left the records as they were, the comparison after the load would prove
    // nothing.
    ASSERT_NE(ves::test::records_image(), before);
    ASSERT_EQ(load_game(4), 1) << save_error();
    EXPECT_TRUE(ves::test::records_image() == before);
    // The comparison above only says that something differs; going through the chunk table again
    // names the chunk that did not come back.
    for (int32_t n = 0; n < SAVE_CHUNK_COUNT; ++n) {
      const size_t at = save_record_offset(n), size = size_t(save_chunk_table[n].m_Size);
      EXPECT_TRUE(std::equal(before.begin() + long(at), before.begin() + long(at + size),
                             ves::test::records_image().begin() + long(at)))
          << TABLE_IDS[n];
    }
    // The clock is read through GAME_CLOCK and compared apart from the records' image.
    const PLAY_TIME back = GAME_CLOCK.read();
    EXPECT_EQ(back.m_Hundredths, clock.m_Hundredths);
    EXPECT_EQ(back.m_Minutes, clock.m_Minutes);
  }
}

TEST(SaveFile, AMissionPostingTheBoardMadeUnavailableStaysSoThroughASave) {
  INSTALL install;
  ves::test::new_game();
  // With every slot from the board's first to its last running, a mission posting has nowhere to
  // go and becomes unavailable.
  for (int32_t s = BOARD_FIRST_MISSION_SLOT; s <= BOARD_LAST_MISSION_SLOT; ++s) mission_slots[s].m_State = MISSION_RUNNING;
  // 92 is a valid mission value, 72 + 5 * 4, so the load accepts the posting.
  bbs_postings[4] = {POSTING_MISSION, 92, POSTING_AVAILABLE, {}, {}};
  update_posting_statuses(bbs_postings, player_state);
  ASSERT_EQ(bbs_postings[4].m_Status, POSTING_UNAVAILABLE);
  ASSERT_EQ(save_game(5, "Busy"), 1) << save_error();
  ves::test::new_game();
  ASSERT_EQ(load_game(5), 1) << save_error();
  EXPECT_EQ(bbs_postings[4].m_Type, POSTING_MISSION);
  EXPECT_EQ(bbs_postings[4].m_Value, 92);
  EXPECT_EQ(bbs_postings[4].m_Status, POSTING_UNAVAILABLE);
  // Slots freed after the load leave it so; only the next board replaces it.
  mission_slots[2].m_State = MISSION_FREE;
  update_posting_statuses(bbs_postings, player_state);
  EXPECT_EQ(bbs_postings[4].m_Status, POSTING_UNAVAILABLE);
}

TEST(SaveFile, PartialFilesLoadWhatTheyHold) {
  INSTALL install;
  ves::test::new_game();
  // Two states to tell apart: fresh is what stays when the file lacks a field, saved is what the
  // file supplies.
  const SaveState fresh = ves::tools::capture_save_state();
  SaveState saved = ves::test::random_state(5);

  // Without MOUN the new game's mounts stay; the rest loads.
  ves::tools::SaveFileOptions without_mounts;
  without_mounts.omit = {"MOUN"};
  install.write("GAME01.IFF", ves::tools::write_save_file(saved, "no mounts", without_mounts));
  SaveState got = state_after_load(1);
  EXPECT_EQ(std::memcmp(&got.mounts, &fresh.mounts, sizeof got.mounts), 0);
  EXPECT_EQ(got.player.m_Credits, saved.player.m_Credits);
  EXPECT_EQ(got.counters[7], saved.counters[7]);

  // A short PLAY fills its own 8 bytes; a long PCOM gives its first 420;
  // chunks of other ids, and later chunks of the same id, are ignored.
  ves::tools::SaveFileOptions odd;
  // 8 bytes of PLAY reach offsets 0 and 4, in flight and credits; the location at offset 8 keeps
  // the new game's value. PCOM's record is 420 bytes, so the last 10 of its 430 are dropped.
  odd.sizes = {{"PLAY", 8}, {"PCOM", 430}};
  // The second LAND carries bytes of its own; counters[0], which LAND fills, must still hold the
  // value from the first.
  odd.extra = {{"XTRA", Bytes{1, 2, 3}}, {"LAND", Bytes{9, 9, 9, 9}}};
  install.write("GAME02.IFF", ves::tools::write_save_file(saved, "odd", odd));
  got = state_after_load(2);
  EXPECT_EQ(got.player.m_InFlight, saved.player.m_InFlight);
  EXPECT_EQ(got.player.m_Credits, saved.player.m_Credits);
  EXPECT_EQ(got.player.m_Location, fresh.player.m_Location);
  EXPECT_EQ(got.player.m_CurrentSystem, fresh.player.m_CurrentSystem);
  EXPECT_EQ(std::memcmp(got.market, saved.market, sizeof got.market), 0);
  EXPECT_EQ(got.counters[0], saved.counters[0]);

  // A mission object's name without its NUL ends at the last byte.
  saved.objects[7].m_Type = 3;
  // Fills the whole field, leaving no end to the string. The loaded name has 31 letters because
  // the last byte becomes the NUL.
  std::memset(saved.objects[7].m_Id, 'Q', sizeof saved.objects[7].m_Id);
  install.write("GAME03.IFF", ves::tools::write_save_file(saved, "long name"));
  got = state_after_load(3);
  EXPECT_EQ(std::string(got.objects[7].m_Id), std::string(31, 'Q'));
}

// A slot file with one field changed in its record: patch(state).
template <class PATCH>
Bytes file_with(PATCH patch) {
  // Every file starts from the same seed, so it differs from the good one in the patched field
  // alone.
  SaveState s = ves::test::random_state(9);
  patch(s);
  return ves::tools::write_save_file(s, "refused");
}

TEST(SaveFile, LoadRefusesBadFilesAndChangesNothing) {
  INSTALL install;
  const Bytes good = file_with([](SaveState&) {});
  Bytes truncated = good;
  // The FORM size keeps its old value and now points 10 bytes past the end.
  truncated.resize(good.size() - 10);
  Bytes chunk_past_form = good;
  // TIME is the last chunk: 12 bytes of data behind a 4-byte size, so its size field begins 16
  // bytes before the end.
  ves::write_be32(&chunk_past_form[good.size() - 12 - 4], 100);  // TIME claims 100 bytes
  Bytes header_cut = good;
  // The FORM grows by the four letters appended next. The id fits in the form, but the size field
  // of the header does not.
  ves::write_be32(&header_cut[4], uint32_t(good.size() - 8 + 4));  // 4 bytes of a header after TIME
  header_cut.insert(header_cut.end(), {'X', 'T', 'R', 'A'});
  ves::tools::SaveFileOptions other_form;
  other_form.form_type = "SAVX";
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;
  };
  // The offsets follow from the name "refused", 7 letters and a NUL: 84968 + 8 = 84976 bytes, with
  // TIME's 8 + 12 bytes starting at 84956. Ranges differ by use: the player's ship type may be -1,
  // a ship on sale must be 0 to 17; list 0 of the equipment goes up to 21, list 1 up to 8. A
  // mission posting runs from 72 to 468 in steps of 4, so 68 and 472 are the nearest steps
  // outside, and 74 lies between 72 and 76.
  const Case cases[] = {
      {"not an IFF file", Bytes{'h', 'e', 'l', 'l', 'o'}, "GAME06.IFF: not a FORM SAVE"},
      {"another FORM type", ves::tools::write_save_file(SaveState{}, "x", other_form), "GAME06.IFF: not a FORM SAVE"},
      {"FORM past the end", truncated, "GAME06.IFF: chunk FORM runs past the end of the file"},
      {"chunk past the form", chunk_past_form, "GAME06.IFF: chunk TIME at 84956 runs past the end of the form"},
      {"header past the form", header_cut, "GAME06.IFF: a chunk header at 84976 runs past the end of the form"},
      {"gamevar 16", file_with([](SaveState& s) { s.gamevars[16] = 36; }),
       "GAME06.IFF: chunk VARS: gamevar[16] 36 outside 0..35"},
      {"location", file_with([](SaveState& s) { s.player.m_Location = -1; }),
       "GAME06.IFF: chunk PLAY: location -1 outside 0..35"},
      {"ship type", file_with([](SaveState& s) { s.player.m_ShipType = 18; }),
       "GAME06.IFF: chunk PLAY: ship type 18 outside -1..17"},
      {"hold type", file_with([](SaveState& s) { s.player.m_HoldType = -2; }),
       "GAME06.IFF: chunk PLAY: hold type -2 outside -1..5"},
      {"wingman", file_with([](SaveState& s) { s.player.m_Wingman = 26; }),
       "GAME06.IFF: chunk PLAY: wingman 26 outside -1..25"},
      {"cargo slots", file_with([](SaveState& s) { s.player.m_CargoSlotsUsed = 11; }),
       "GAME06.IFF: chunk PLAY: cargo slots used 11 outside 0..10"},
      {"commodity", file_with([](SaveState& s) { s.player.m_CargoCommodity[9] = 35; }),
       "GAME06.IFF: chunk PLAY: cargo commodity[9] 35 outside -1..34"},
      {"rank", file_with([](SaveState& s) { s.player.m_Rank = 16; }), "GAME06.IFF: chunk PLAY: rank 16 outside 0..15"},
      {"ships on sale", file_with([](SaveState& s) { s.ships.m_Count = 20; }),
       "GAME06.IFF: chunk PSHI: count 20 outside 0..19"},
      {"equipment on sale", file_with([](SaveState& s) { s.equipment.m_Lists[2].m_Count = -1; }),
       "GAME06.IFF: chunk PEQU: list[2] count -1 outside 0..31"},
      {"a ship type on sale", file_with([](SaveState& s) { s.ships = {2, {8, 18}}; }),
       "GAME06.IFF: chunk PSHI: type[1] 18 outside 0..17"},
      {"an item on sale", file_with([](SaveState& s) { s.equipment.m_Lists[1] = {1, {9}}; }),
       "GAME06.IFF: chunk PEQU: list[1] entry[0] 9 outside 0..8"},
      {"a device on sale", file_with([](SaveState& s) { s.equipment.m_Lists[0] = {2, {21, -1}}; }),
       "GAME06.IFF: chunk PEQU: list[0] entry[1] -1 outside 0..21"},
      {"a fitted gun", file_with([](SaveState& s) { s.mounts.m_Lists[2][3] = {7, 1}; }),
       "GAME06.IFF: chunk MOUN: list[2] entry[3] kind 7 outside -1..6"},
      {"mission state", file_with([](SaveState& s) { s.slots[4].m_State = 4; }),
       "GAME06.IFF: chunk MISN: mission slot[4] state 4 outside 0..3"},
      // A pending message's mission slot reaches the mail screen; a free
      // slot's is not read.
      {"mail mission slot", file_with([](SaveState& s) { s.mail[3] = {5, 1, 2, 5, 0}; }),
       "GAME06.IFF: chunk MAIL: mail slot[3] mission slot 5 outside 0..4"},
      {"mail mission slot below", file_with([](SaveState& s) { s.mail[0] = {1, 1, 2, -1, 0}; }),
       "GAME06.IFF: chunk MAIL: mail slot[0] mission slot -1 outside 0..4"},
      {"clock", file_with([](SaveState& s) { s.clock.m_Hundredths = 6001; }),
       "GAME06.IFF: chunk CLOK: hundredths 6001 outside 0..6000"},
      {"hourly events", file_with([](SaveState& s) { s.timed.m_HourlyCount = 10; }),
       "GAME06.IFF: chunk TIME: hourly events 10 outside 0..9"},
      // A posting's value picks the board's shapes, tables and mission files.
      {"posting type above", file_with([](SaveState& s) { s.postings[2] = {POSTING_MISSION + 1, 0, 0, {}, {}}; }),
       "GAME06.IFF: chunk BBS_: posting[2] type 4 outside 0..3"},
      {"posting type below", file_with([](SaveState& s) { s.postings[5] = {-1, 0, 0, {}, {}}; }),
       "GAME06.IFF: chunk BBS_: posting[5] type -1 outside 0..3"},
      {"hold posting", file_with([](SaveState& s) { s.postings[3] = {POSTING_HOLD, 6, 0, {}, {}}; }),
       "GAME06.IFF: chunk BBS_: posting[3] value 6 outside 0..5"},
      {"wingman posting", file_with([](SaveState& s) { s.postings[0] = {POSTING_WINGMAN, -1, 0, {}, {}}; }),
       "GAME06.IFF: chunk BBS_: posting[0] value -1 outside 0..25"},
      {"mission posting below", file_with([](SaveState& s) { s.postings[8] = {POSTING_MISSION, 68, 0, {}, {}}; }),
       "GAME06.IFF: chunk BBS_: posting[8] value 68 outside 72..468"},
      {"mission posting above", file_with([](SaveState& s) { s.postings[8] = {POSTING_MISSION, 472, 0, {}, {}}; }),
       "GAME06.IFF: chunk BBS_: posting[8] value 472 outside 72..468"},
      {"mission posting off its steps",
       file_with([](SaveState& s) { s.postings[1] = {POSTING_MISSION, 74, 0, {}, {}}; }),
       "GAME06.IFF: chunk BBS_: posting[1] value 74 not in steps of 4 from 72"},
      {"news item", file_with([](SaveState& s) { s.counters[2] = 260; }), "GAME06.IFF: chunk CURR: value 260 outside 0..259"},
      {"news planet", file_with([](SaveState& s) { s.counters[3] = -1; }), "GAME06.IFF: chunk NPLA: value -1 outside 0..35"},
      {"reporter", file_with([](SaveState& s) { s.counters[4] = 30; }), "GAME06.IFF: chunk NREP: value 30 outside 0..29"},
      // A duration of 0 never meets 0 again after the arrival's decrement.
      {"news duration", file_with([](SaveState& s) { s.counters[5] = 0; }),
       "GAME06.IFF: chunk NDUR: value 0 outside 1..2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    install.write("GAME06.IFF", c.file);
    // Another seed than the files', so even a partly applied load would change the records and
    // show.
    ves::tools::apply_save_state(ves::test::random_state(3));
    const std::vector<uint8_t> before = ves::test::records_image();
    const PLAY_TIME clock = GAME_CLOCK.read();
    // Captured for the comparison below: the load must print its reason once, as a line of its
    // own.
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_game(6), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    // Finding the reason at position 0 makes it a required beginning; the message may go on after
    // it.
    EXPECT_EQ(std::string(save_error()).rfind(c.reason, 0), 0u) << save_error();
    EXPECT_EQ(err, std::string(save_error()) + "\n");
    EXPECT_TRUE(ves::test::records_image() == before);
    EXPECT_EQ(GAME_CLOCK.read().m_Minutes, clock.m_Minutes);
    EXPECT_EQ(install.read("GAME06.IFF"), c.file);
  }
  // The good file loads.
  install.write("GAME06.IFF", good);
  // Shows that the refusals came from the changes and not from the base file.
  EXPECT_EQ(load_game(6), 1) << save_error();
}

// The game enters the saved scene at once: a scene the scene data lacks
// ended the program ("Requested scene (0099) ..."); the title now refuses
// the slot and the player keeps the game.
TEST(SaveFile, LoadRefusesAGameWhoseSceneTheDataLacks) {
  INSTALL install;
  // Builds a form with one empty form inside, named by the scene in four digits: 2 becomes 0002.
  auto member = [](const char* form, int32_t scene) {
    ves::tools::IffWriter w;
    w.begin_form(form);
    char number[8];
    std::snprintf(number, sizeof number, "%04d", scene);
    w.begin_form(number).end_form();
    w.end_form();
    return w.finish();
  };
  // Locations 0 (HERMES.IFF, scene 2) and 2 (ANHUR.IFF, no FORM ROOM); 1 has
  // no member.
  install.write("disc/SETS.IFF", ves::tools::bigf_archive({{"HERMES.IFF", member("ROOM", 2)},
                                                           {"ANHUR.IFF", member("MOOR", 2)}}));
  // Gamevar 16 selects the location and so the member of SETS.IFF, gamevar 17 the scene to find in
  // it.
  auto at = [](int32_t location, int32_t scene) {
    return file_with([=](SaveState& s) {
      s.gamevars[16] = location;
      s.gamevars[17] = scene;
    });
  };
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;
  };
  // All three pass the range check, as locations 0 to 2 lie within 0..35, and fail in the scene
  // data instead: a member without the scene, no member at all, and a member without its ROOM
  // form.
  const Case cases[] = {
      {"scene 99", at(0, 99), "GAME06.IFF: chunk VARS: gamevar[17] 99: scene (0099) not found in HERMES.IFF"},
      {"no member", at(1, 2), "GAME06.IFF: chunk VARS: gamevar[17] 2: CRIUS.IFF not found in SETS.IFF"},
      {"no FORM ROOM", at(2, 2), "GAME06.IFF: chunk VARS: gamevar[17] 2: ID_ROOM not found in ANHUR.IFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    install.write("GAME06.IFF", c.file);
    ves::tools::apply_save_state(ves::test::random_state(3));
    const std::vector<uint8_t> before = ves::test::records_image();
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_game(6), 0);
    testing::internal::GetCapturedStderr();
    // The whole message must match here, not just its beginning.
    EXPECT_EQ(std::string(save_error()), c.reason);
    EXPECT_TRUE(ves::test::records_image() == before);
    // The search needs SETS.IFF from the disc, but a refused load must still end in the install
    // directory, as a good one does.
    EXPECT_EQ(get_current_dir(), game_settings.install_path);
  }
  // The same location with a scene that the data does have loads, so location 0 itself is not
  // refused.
  install.write("GAME06.IFF", at(0, 2));
  EXPECT_EQ(load_game(6), 1) << save_error();
  EXPECT_EQ(gamevars[17], 2);
  EXPECT_EQ(get_current_dir(), game_settings.install_path);
}

TEST(SaveFile, FailedSaveKeepsTheOldSlot) {
  INSTALL install;
  ves::tools::apply_save_state(ves::test::random_state(11));
  ASSERT_EQ(save_game(2, "old"), 1);
  const Bytes old = install.read("GAME02.IFF");
  const auto files = install.files();
  // New contents, so that a slot overwritten even in part differs from the old bytes.
  ves::tools::apply_save_state(ves::test::random_state(12));
  // The failure is armed at 0 and at 40000, the second well inside a file of about 85000 bytes.
  for (int64_t after : {0, 40000}) {
    // Armed anew in each round; the save after the loop runs without it and must succeed, so a
    // failure leaves the slot writable.
    ves::files::fail_next_write(after);
    testing::internal::CaptureStderr();
    EXPECT_EQ(save_game(2, "new"), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string(save_error()), "GAME02.IFF: cannot be written: No space left on device");
    EXPECT_EQ(install.read("GAME02.IFF"), old);
    EXPECT_EQ(install.files(), files);  // no temporary file left
  }
  EXPECT_EQ(save_game(2, "new"), 1);
  EXPECT_NE(install.read("GAME02.IFF"), old);
}

TEST(SaveFile, SlotNames) {
  INSTALL install;
  const SaveState s = ves::tools::capture_save_state();
  ves::tools::SaveFileOptions nameless;
  nameless.name_chunk = false;
  ves::tools::SaveFileOptions other_form;
  other_form.form_type = "SAVX";
  install.write("GAME01.IFF", ves::tools::write_save_file(s, "Alpha"));
  // Longer than a name entry: it must come back cut short, with a NUL inside its SAVE_NAME_SIZE
  // bytes.
  install.write("GAME02.IFF", ves::tools::write_save_file(s, std::string(35, 'L')));
  install.write("GAME03.IFF", Bytes{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'});
  install.write("GAME04.IFF", ves::tools::write_save_file(s, "x", nameless));
  install.write("GAME05.IFF", ves::tools::write_save_file(s, "Other", other_form));
  Bytes unterminated = ves::tools::write_save_file(s, "ABCD");  // NAME of 4 bytes without the NUL
  // The size field of NAME lies at 16, behind the 12 bytes that open the FORM and the chunk's id.
  // 4 instead of 5 leaves the NUL outside the chunk.
  ves::write_be32(&unterminated[16], 4);
  install.write("GAME06.IFF", unterminated);
  Bytes damaged = ves::tools::write_save_file(s, "Damaged later");
  damaged.resize(damaged.size() - 100);  // the name is still whole
  // The FORM size is corrected to the shorter file, so only the last chunks are damaged. The name
  // lies at the front, and reading it must not depend on what follows.
  ves::write_be32(&damaged[4], uint32_t(damaged.size() - 8));
  install.write("GAME07.IFF", damaged);

  char names[SAVE_SLOT_COUNT][SAVE_NAME_SIZE];
  // The filler makes a byte that is not written visible: the loop below requires zeros from the
  // end of the name to the end of its entry.
  std::memset(names, 'Z', sizeof names);
  read_save_names(names);
  // Slots 0, 8 and 9 are not written by this test and show the name in the files that INSTALL sets
  // up. Slots 3 to 5 give an empty name: no IFF file, no NAME chunk, another FORM type.
  const char* const want[SAVE_SLOT_COUNT] = {"EMPTY", "Alpha", "LLLLLLLLLLLLLLLLLLLLLLLLLLLLL", "", "", "", "ABCD",
                                             "Damaged later", "EMPTY", "EMPTY"};
  for (int32_t slot = 0; slot < SAVE_SLOT_COUNT; ++slot) {
    EXPECT_EQ(std::string(names[slot]), want[slot]) << slot;
    for (size_t i = std::strlen(names[slot]); i < SAVE_NAME_SIZE; ++i) EXPECT_EQ(names[slot][i], 0) << slot;
  }
  EXPECT_EQ(get_current_dir(), install.dir());
}

TEST(SaveFile, MissingSlotFileEndsInTheFileObjectsExit) {
  INSTALL install;
  std::filesystem::remove(install.path("GAME07.IFF"));
  char names[SAVE_SLOT_COUNT][SAVE_NAME_SIZE];
  // The file object's exit prints on the standard output; the child sends it
  // to the standard error that the death test reads.
  EXPECT_EXIT((dup2(2, 1), read_save_names(names)), testing::ExitedWithCode(1),
              "^Fatal Error - Open failed on file: GAME07.IFF\n");
  // Loading the one slot opens the same file and ends the same way, without going through the
  // names.
  EXPECT_EXIT((dup2(2, 1), load_game(7)), testing::ExitedWithCode(1), "Open failed on file: GAME07.IFF");
}

TEST(SaveFile, DemoSlotHoldsTheDemoStart) {
  // Any slot may be loaded, "EMPTY" included: the demo's slots start cleanly.
  ves::test::INSTALL scratch;  // the heaps and a settings record to change
  game_settings.install_path = std::string(VES_DEMO_DIR) + "/install";
  game_settings.cd_path = std::string(VES_DEMO_DIR) + "/disc1";
  // The records a new game leaves alone as the program starts with them, as
  // when the demo's slots were made.
  ves::tools::apply_save_state(SaveState{});
  ves::test::new_game();
  const std::vector<uint8_t> start = ves::test::records_image();
  // The slots as the demo builds them (its install keeps a player's).
  game_settings.install_path = std::string(VES_DEMO_DIR) + "/saves";
  char names[SAVE_SLOT_COUNT][SAVE_NAME_SIZE];
  read_save_names(names);
  EXPECT_STREQ(names[0], "Demo: a game under way");
  EXPECT_STREQ(names[1], "Demo: the ending");
  EXPECT_STREQ(names[2], "Demo: ready to fly");
  for (int32_t slot = 3; slot < SAVE_SLOT_COUNT; ++slot) EXPECT_STREQ(names[slot], "EMPTY") << slot;
  // Moves the records away from the start state, so the match after the load must come from the
  // slot.
  ves::tools::apply_save_state(ves::test::random_state(21));
  ASSERT_EQ(load_game(3), 1) << save_error();
  EXPECT_TRUE(ves::test::records_image() == start);
  EXPECT_EQ(GAME_CLOCK.read().m_Minutes, 0);
}

}  // namespace

// The saved records' layouts as the writers put them: sizes, the offsets of
// MISSION_OBJECT and the pad of MISSION_SLOT, and the mission resets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/flow/timed_events.h"
#include "game/state/game_state.h"
#include "game/state/mail_slots.h"
#include "game/state/missions.h"
#include "game/universe/universe.h"

namespace {

// The little-endian number of width bytes at offset.
uint32_t le_at(const std::vector<uint8_t>& b, size_t offset, size_t width) {
  // The result is never sign-extended, so a stored 16-bit -1 comes back as 0xFFFF and expected
  // values must be given in that form.
  uint32_t v = 0;
  // The first byte is the lowest: 0x44 then 0x45 gives 0x4544. Width must stay at 4 or below,
  // since a fifth byte would shift a 32-bit value by 32, and offset + width must lie inside the
  // vector.
  for (size_t i = 0; i < width; ++i) v |= uint32_t(b[offset + i]) << (8 * i);
  return v;
}

// A record's bytes through its writer, with a guard past the end.
template <class RECORD, class LIST>
std::vector<uint8_t> written(const RECORD& r, LIST list, size_t size) {
  // Eight extra bytes of 0xEE follow the record, so a writer that runs slightly long changes a
  // guard byte instead of leaving the buffer.
  std::vector<uint8_t> bytes(size + 8, 0xEE);
  EXPECT_EQ(ves::write_record(r, list, bytes.data()), size);
  for (size_t i = size; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], 0xEE) << "byte " << i << " past the record";
  // The guard is dropped so that callers get exactly size bytes, which the round trip compares
  // with the reader's count.
  bytes.resize(size);
  return bytes;
}

// Reading the bytes back and writing them again gives the same bytes.
template <class RECORD, class LIST>
void expect_round_trip(const std::vector<uint8_t>& bytes, LIST list) {
  // The same field list drives both the read and the write, so two swapped fields would still pass
  // here. The offset maps are what pin down the order.
  RECORD back{};
  EXPECT_EQ(ves::read_record(bytes.data(), back, list), bytes.size());
  std::vector<uint8_t> again(bytes.size());
  ves::write_record(back, list, again.data());
  EXPECT_EQ(again, bytes);
}

// One expected value in a record's bytes. The value is unsigned and little-endian, so negatives
// are given as their bit pattern at that width, and the name only labels a failure.
struct Field {
  size_t offset;
  size_t width;
  uint32_t value;
  const char* name;
};

// Only the listed positions are checked. A gap in the map means that those bytes are untested, not
// that they are zero.
void expect_map(const std::vector<uint8_t>& bytes, const std::vector<Field>& map) {
  for (const Field& f : map) EXPECT_EQ(le_at(bytes, f.offset, f.width), f.value) << f.name << " at " << f.offset;
}

TEST(StateRecords, WritersWriteTheSavedSizes) {
  // The two plain arrays have no record type, so the test gives them small field lists of its own.
  // At 4 bytes a variable, 196 bytes means 49 variables; at 2 bytes a word, 68 bytes means 34 flag
  // words.
  int32_t vars[GAMEVAR_COUNT] = {};
  uint16_t flags[GAMEFLOW_FLAG_WORDS] = {};
  struct Case {
    const char* name;
    size_t bytes;
    size_t size;
  };
  // The array rows take the count that write_record returns. In the other rows written() resizes
  // to the size constant, so the row compares that constant with the literal, while the writer's
  // own count is checked inside written().
  const Case cases[] = {
      {"gamevars", ves::write_record(vars, [](auto& io, auto& v) { io.s32("v", v); }, std::vector<uint8_t>(400).data()),
       196},
      {"flags", ves::write_record(flags, [](auto& io, auto& v) { io.u16("f", v); }, std::vector<uint8_t>(400).data()),
       68},
      {"PLAYER_STATE", written(PLAYER_STATE{}, player_state_fields, PLAYER_STATE_SIZE).size(), 200},
      {"SHIP_MOUNTS", written(SHIP_MOUNTS{}, ship_mounts_fields, SHIP_MOUNTS_SIZE).size(), 192},
      {"MISSION_OBJECT", written(MISSION_OBJECT{}, mission_object_fields, MISSION_OBJECT_SIZE).size(), 652},
      {"MISSION_SLOT", written(MISSION_SLOT{}, mission_slot_fields, MISSION_SLOT_SIZE).size(), 548},
      {"MISSION_LINK", written(MISSION_LINK{}, mission_link_fields, MISSION_LINK_SIZE).size(), 54},
      {"MAIL_SLOT", written(MAIL_SLOT{}, mail_slot_fields, MAIL_SLOT_SIZE).size(), 10},
      {"BBS_POSTING", written(BBS_POSTING{}, bbs_posting_fields, BBS_POSTING_SIZE).size(), 92},
      {"MARKET_ROW", written(MARKET_ROW{}, market_row_fields, MARKET_ROW_SIZE).size(), 12},
      {"PSHI", written(PSHI{}, pshi_fields, PSHI_SIZE).size(), 80},
      {"PEQU", written(PEQU{}, pequ_fields, PEQU_SIZE).size(), 384},
      {"NEWS", written(NEWS{}, news_fields, NEWS_SIZE).size(), 1040},
      {"TIMED_EVENT_STATE", written(TIMED_EVENT_STATE{}, timed_event_state_fields, TIMED_EVENT_STATE_SIZE).size(), 12},
  };
  for (const Case& c : cases) EXPECT_EQ(c.bytes, c.size) << c.name;
}

// Nearly every field gets its own value, so a swapped or shifted field shows up as a wrong number
// at a known offset. Arrays are marked at the first and last element, which fixes both their start
// and their length.
TEST(StateRecords, MissionObjectOffsets) {
  MISSION_OBJECT o;
  o.m_Type = 0x0101;
  // The first four characters, K123, read as the little-endian number 0x3332314B in the map.
  std::strcpy(o.m_Id, "K123-45AB");
  // This byte lies beyond the string's terminator. Finding it at 2 + 31 = 33 shows that the whole
  // 32-byte array is saved, not just the text.
  o.m_Id[31] = 'z';
  o.m_Pilot = 0x0202;
  o.m_Role = 0x0303;
  o.m_Formation = 0x0404;
  o.m_Leader = CODE_PLAYER;
  o.m_Target = CODE_NONE;
  o.m_Reserved44[0] = 0x44;
  o.m_Reserved44[1] = 0x45;
  o.m_Life = 0x0707;
  // Only the second byte is set, so the expected 0x4900 also needs the first to be zero in a
  // default-constructed object.
  o.m_Reserved48[1] = 0x49;
  o.m_Strat = 0x0808;
  o.m_SavedStrat = 0x0909;
  o.m_WingmanFlags = 0x0A0A;
  o.m_Cell[0] = 0x11111111;
  o.m_Cell[1] = -2;
  o.m_Cell[2] = 0x33333333;
  o.m_ClanSide = 0x0B0B;
  o.m_Clan = 0x0C0C;
  o.m_DamageFlags = 0x0D0D;
  // The link is saved inline: slot at 74, 13 counters from 76 and 13 values from 102, 54 bytes in
  // all, so the next field starts at 128.
  o.m_Misn.m_Slot = 0x0E0E;
  o.m_Misn.m_Counter[0] = 0x0F01;
  o.m_Misn.m_Counter[12] = 0x0F0D;
  o.m_Misn.m_Value[0] = 0x1001;
  o.m_Misn.m_Value[12] = 0x100D;
  o.m_BayType[0] = 0x1101;
  o.m_BayType[4] = 0x1105;
  // Names take 16 bytes each, which puts the fifth at 138 + 4 * 16 = 202.
  std::strcpy(o.m_BayName[0], "BAY0");
  std::strcpy(o.m_BayName[4], "BAY4");
  o.m_BayStrat[0] = 0x1201;
  o.m_BayStrat[4] = 0x1205;
  o.m_BayWord[0] = 0x1301;
  o.m_BayWord[4] = 0x1305;
  // Each bay has a full 54-byte link. The fifth starts at 238 + 4 * 54 = 454, and its last value
  // is at 454 + 2 + 26 + 24 = 506.
  o.m_BayLink[0].m_Slot = 0x1401;
  o.m_BayLink[4].m_Slot = 0x1405;
  o.m_BayLink[4].m_Value[12] = 0x1415;
  o.m_BayPilot[0] = 0x1501;
  o.m_BayPilot[4] = 0x1505;
  // The reserved run is 130 bytes, 518 to 647, and must be kept whole for the last two words to
  // land at 648 and 650.
  o.m_Reserved518[0] = 0x51;
  o.m_Reserved518[129] = 0x52;
  o.m_Nav = 0x1601;
  o.m_DestNav = 0x1602;
  const auto bytes = written(o, mission_object_fields, MISSION_OBJECT_SIZE);
  expect_map(bytes, {
                        {0, 2, 0x0101, "TYPE"},
                        {2, 4, 0x3332314B, "ID"},
                        {33, 1, 'z', "ID's last byte"},
                        {34, 2, 0x0202, "PILOT"},
                        {36, 2, 0x0303, "role"},
                        {38, 2, 0x0404, "formation"},
                        {40, 2, 9998, "leader code"},
                        {42, 2, 9999, "TARGET code"},
                        {44, 2, 0x4544, "reserved"},
                        {46, 2, 0x0707, "LIFE"},
                        {48, 2, 0x4900, "reserved"},
                        {50, 2, 0x0808, "STRAT"},
                        {52, 2, 0x0909, "saved strategy"},
                        {54, 2, 0x0A0A, "wingman pilot flags"},
                        {56, 4, 0x11111111, "X"},
                        {60, 4, 0xFFFFFFFE, "Y"},
                        {64, 4, 0x33333333, "Z"},
                        {68, 2, 0x0B0B, "clan side"},
                        {70, 2, 0x0C0C, "CLAN"},
                        {72, 2, 0x0D0D, "damage flags"},
                        {74, 2, 0x0E0E, "MISN slot"},
                        {76, 2, 0x0F01, "MISN counter[0]"},
                        {100, 2, 0x0F0D, "MISN counter[12]"},
                        {102, 2, 0x1001, "MISN value[0]"},
                        {126, 2, 0x100D, "MISN value[12]"},
                        {128, 2, 0x1101, "bay contents[0]"},
                        {136, 2, 0x1105, "bay contents[4]"},
                        {138, 4, 0x30594142, "bay name[0]"},
                        {202, 4, 0x34594142, "bay name[4]"},
                        {218, 2, 0x1201, "bay strategy word[0]"},
                        {226, 2, 0x1205, "bay strategy word[4]"},
                        {228, 2, 0x1301, "bay word[0]"},
                        {236, 2, 0x1305, "bay word[4]"},
                        {238, 2, 0x1401, "bay link[0] slot"},
                        {454, 2, 0x1405, "bay link[4] slot"},
                        {506, 2, 0x1415, "bay link[4] value[12]"},
                        {508, 2, 0x1501, "bay pilot[0]"},
                        {516, 2, 0x1505, "bay pilot[4]"},
                        {518, 1, 0x51, "reserved[0]"},
                        {647, 1, 0x52, "reserved[129]"},
                        {648, 2, 0x1601, "NAV"},
                        {650, 2, 0x1602, "destination nav"},
                    });
  expect_round_trip<MISSION_OBJECT>(bytes, mission_object_fields);
}

// Two-dimensional arrays are indexed by outcome first, success then failure, so all of one
// outcome's entries come before the other's.
TEST(StateRecords, MissionSlotOffsetsAndPad) {
  MISSION_SLOT s;
  s.m_Reserved = 0x01010101;
  s.m_State = MISSION_FAILED;
  s.m_ReleaseMode = 0x02020202;
  s.m_Counter[0] = 0x0301;
  s.m_CounterInUse[0] = 0x0401;
  s.m_CounterKind[31] = 0x0520;
  s.m_Needed = 0x0606;
  // The pad fills 226 and 227, between a 16-bit field and the 4-byte follow-ups at 228. It is
  // written from the record like other fields, so its bytes survive a load and save.
  s.m_Pad[0] = 0xA1;
  s.m_Pad[1] = 0xA2;
  s.m_FollowUp[OUTCOME_SUCCESS] = FOLLOW_UP_FREE;
  s.m_FollowUp[OUTCOME_FAILURE] = 0x07070707;
  s.m_Reward[OUTCOME_FAILURE] = 0x08080808;
  s.m_Command35[0] = 0x35;
  s.m_Command36[1] = 0x36;
  // Flags start at 260 with eight 4-byte entries per outcome, so [1][7] is at 260 + 15 * 4 = 320.
  s.m_FlagsSet[1][7] = 0x0909;
  s.m_FlagsClear[0][0] = 0x0A0A;
  s.m_GamevarIndex[1][4] = 0x0B0B;
  s.m_GamevarValue[0][0] = -5;
  s.m_Message[1] = 0x0C0C;
  s.m_Command33[0] = 0x33;
  s.m_RewardMultiplier = 0x0D0D;
  s.m_Params.m_Param[0] = 0x0E0E;
  s.m_Params.m_Param[14] = 0x0F0F;
  const auto bytes = written(s, mission_slot_fields, MISSION_SLOT_SIZE);
  expect_map(bytes, {
                        {0, 4, 0x01010101, "reserved"},
                        {4, 4, 3, "state"},
                        {28, 4, 0x02020202, "release mode"},
                        {32, 2, 0x0301, "counter[0]"},
                        {96, 2, 0x0401, "counter in use[0]"},
                        {222, 2, 0x0520, "counter kind[31]"},
                        {224, 2, 0x0606, "needed"},
                        {226, 2, 0xA2A1, "pad"},
                        {228, 4, 0x7FFFFFFE, "follow-up[success]"},
                        {232, 4, 0x07070707, "follow-up[failure]"},
                        {240, 4, 0x08080808, "reward[failure]"},
                        {244, 4, 0x35, "command 35[success]"},
                        {256, 4, 0x36, "command 36[failure]"},
                        {320, 4, 0x0909, "flags to set[failure][7]"},
                        {324, 4, 0x0A0A, "flags to clear[success][0]"},
                        {424, 4, 0x0B0B, "gamevar index[failure][4]"},
                        {428, 4, 0xFFFFFFFB, "gamevar value[success][0]"},
                        {472, 4, 0x0C0C, "message[failure]"},
                        {476, 4, 0x33, "command 33[success]"},
                        {484, 4, 0x0D0D, "reward multiplier"},
                        {488, 4, 0x0E0E, "params[0]"},
                        {544, 4, 0x0F0F, "params[14]"},
                    });
  expect_round_trip<MISSION_SLOT>(bytes, mission_slot_fields);
}

TEST(StateRecords, SmallRecordsInFileOrder) {
  // The -1 is saved in 16 bits and so is expected as 0xFFFF.
  MAIL_SLOT m{1, 2, 3, 4, -1};
  expect_map(written(m, mail_slot_fields, MAIL_SLOT_SIZE),
             {{0, 2, 1, "countdown"}, {2, 2, 2, "script"}, {4, 2, 3, "text"}, {6, 2, 4, "mission slot"},
              {8, 2, 0xFFFF, "answer wanted"}});
  BBS_POSTING b;
  b.m_Type = POSTING_MISSION;
  b.m_Value = 72;
  b.m_Status = 5;
  b.m_Card[4] = 6;
  b.m_Params.m_Param[14] = 7;
  expect_map(written(b, bbs_posting_fields, BBS_POSTING_SIZE),
             {{0, 4, 3, "type"}, {4, 4, 72, "value"}, {8, 4, 5, "status"}, {28, 4, 6, "spare word"},
              {88, 4, 7, "params[14]"}});
  PEQU e;
  // A list is a count and 31 entries, 128 bytes. The third starts at 256 and its last entry is at
  // 256 + 4 + 30 * 4 = 380.
  e.m_Lists[2].m_Count = 31;
  e.m_Lists[2].m_Entry[30] = 9;
  expect_map(written(e, pequ_fields, PEQU_SIZE), {{256, 4, 31, "list 3 count"}, {380, 4, 9, "list 3 entry[30]"}});
  SHIP_MOUNTS mounts;
  // Each mount is a kind and a count, 8 bytes, with eight mounts to a list. Launchers start at 64
  // and guns at 128, so gun 7 is at 128 + 56 = 184.
  mounts.m_Lists[MOUNT_LAUNCHERS][0] = {4, 2};
  mounts.m_Lists[MOUNT_GUNS][7] = {3, 1};
  expect_map(written(mounts, ship_mounts_fields, SHIP_MOUNTS_SIZE),
             {{64, 4, 4, "launcher kind[0]"}, {68, 4, 2, "launcher count[0]"}, {184, 4, 3, "gun kind[7]"},
              {188, 4, 1, "gun count[7]"}});
}

TEST(StateRecords, ResetMissionSlotKeepsParametersAndPad) {
  MISSION_SLOT s;
  // Filling every field with 0x5A first makes a field that the reset skips stand out. A
  // default-constructed slot could already hold the expected values and hide it.
  ves::read_record(std::vector<uint8_t>(MISSION_SLOT_SIZE, 0x5A).data(), s, mission_slot_fields);
  reset_mission_slot(s);
  const auto bytes = written(s, mission_slot_fields, MISSION_SLOT_SIZE);
  // The casts to signed types let -1 be compared directly, as le_at returns unsigned values.
  auto s32 = [&](size_t at) { return int32_t(le_at(bytes, at, 4)); };
  auto s16 = [&](size_t at) { return int16_t(le_at(bytes, at, 2)); };
  EXPECT_EQ(s32(0), -1);  // reserved
  EXPECT_EQ(s32(4), MISSION_FREE);
  for (size_t at : {8, 12, 16}) EXPECT_EQ(s32(at), -1) << at;  // script, deadline, landings
  for (size_t at : {20, 24, 28}) EXPECT_EQ(s32(at), 0) << at;  // answer, system, release mode
  for (size_t i = 0; i < 32; ++i) {
    EXPECT_EQ(s16(32 + 2 * i), 0);
    EXPECT_EQ(s16(96 + 2 * i), 0);
    // The third array, counter kinds, resets to -1, while the counters and their in-use marks
    // reset to 0.
    EXPECT_EQ(s16(160 + 2 * i), -1);
  }
  EXPECT_EQ(s16(224), 0);
  EXPECT_EQ(le_at(bytes, 226, 2), 0x5A5Au);  // the pad bytes are not touched
  EXPECT_EQ(s32(228), FOLLOW_UP_FREE);
  EXPECT_EQ(s32(232), FOLLOW_UP_FREE);
  for (size_t at = 236; at < 260; at += 4) EXPECT_EQ(s32(at), 0) << at;   // rewards, commands 35 and 36
  // These 52 numbers are 16 flags to set, 16 to clear, 10 gamevar indexes and 10 gamevar values;
  // the values become -1 too, not 0.
  for (size_t at = 260; at < 468; at += 4) EXPECT_EQ(s32(at), -1) << at;  // flags and gamevars
  for (size_t at = 468; at < 484; at += 4) EXPECT_EQ(s32(at), 0) << at;   // messages, command 33
  // The reward multiplier resets to 1, unlike the zeros just before it.
  EXPECT_EQ(s32(484), 1);
  for (size_t at = 488; at < 548; at += 4) EXPECT_EQ(le_at(bytes, at, 4), 0x5A5A5A5Au) << at;  // params kept
}

TEST(StateRecords, ResetMissionLink) {
  MISSION_LINK l;
  // Every 16-bit field starts as 0x3333, so neither -1 nor 0 can be left over from construction.
  ves::read_record(std::vector<uint8_t>(MISSION_LINK_SIZE, 0x33).data(), l, mission_link_fields);
  reset_mission_link(l);
  EXPECT_EQ(l.m_Slot, -1);
  for (int32_t e = 0; e < MISSION_EVENT_COUNT; ++e) {
    // Counters and values reset differently, so one shared fill for both arrays would fail here.
    EXPECT_EQ(l.m_Counter[e], -1);
    EXPECT_EQ(l.m_Value[e], 0);
  }
}

}  // namespace

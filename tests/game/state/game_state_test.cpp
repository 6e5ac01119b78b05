// The gameflow flags and the PLAYER_STATE record as saved.
#include "game/state/game_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

const bool g_headless = (setenv("VESSARION_HEADLESS", "1", 1), true);

TEST(GameflowFlags, BitInPlaceWithinItsWord) {
  ASSERT_TRUE(g_headless);
  std::memset(gameflow_flags, 0, sizeof gameflow_flags);
  struct Case {
    int32_t flag;
    int32_t word;
    uint16_t bit;
  };
  // Sixteen flags share a word: the word is flag / 16 and the bit 1 << (flag % 16). 19 gives word
  // 1, bit 3, 0x0008; 543 gives word 33, bit 15, 0x8000.
  for (const Case& c : {Case{0, 0, 0x0001}, Case{19, 1, 0x0008}, Case{56, 3, 0x0100}, Case{543, 33, 0x8000}}) {
    SCOPED_TRACE(c.flag);
    EXPECT_EQ(test_gameflow_flag(c.flag), 0);
    set_gameflow_flag(c.flag, 1);
    EXPECT_EQ(test_gameflow_flag(c.flag), c.bit);  // flag 19 gives 8, not 1
    EXPECT_EQ(gameflow_flags[c.word], c.bit);
    set_gameflow_flag(c.flag, 7);  // any non-zero sets
    EXPECT_EQ(gameflow_flags[c.word], c.bit);
    set_gameflow_flag(c.flag, 0);
    EXPECT_EQ(gameflow_flags[c.word], 0);
  }
  // Neighbours in one word keep their bits.
  set_gameflow_flag(16, 1);
  set_gameflow_flag(17, 1);
  set_gameflow_flag(16, 0);
  // 17 is bit 1 of word 1, so clearing 16 must leave 0x0002.
  EXPECT_EQ(gameflow_flags[1], 0x0002);
}

TEST(GameflowFlags, FlagOutsideTheArrayEndsTheProgram) {
  // 34 words of 16 bits hold flags 0 to 543, so 544 is the first number past the array. Setting
  // and testing must both refuse, each in a child process that exits.
  for (int32_t flag : {-1, 544, 100000}) {
    EXPECT_EXIT(set_gameflow_flag(flag, 1), testing::ExitedWithCode(1),
                "Gameflow flag " + std::to_string(flag) + " out of range");
    EXPECT_EXIT(test_gameflow_flag(flag), testing::ExitedWithCode(1), "out of range");
  }
}

TEST(PlayerState, LayoutAsSaved) {
  // Each field numbered by its offset, so that a field out of place shows.
  int32_t numbers[PLAYER_STATE_SIZE / 4];
  // The field at offset 20 holds 0x1014, for example, so a wrong value in the check below tells
  // which offset it came from.
  for (size_t i = 0; i < PLAYER_STATE_SIZE / 4; ++i) numbers[i] = int32_t(0x1000 + 4 * i);
  PLAYER_STATE p;
  static_assert(sizeof p == sizeof numbers);
  std::memcpy(&p, numbers, sizeof p);
  // A negative value checks that all four bytes are written, as 0xFF each.
  p.m_ShipType = -1;
  uint8_t bytes[PLAYER_STATE_SIZE + 4];
  std::memset(bytes, 0xEE, sizeof bytes);
  write_player_state(p, bytes);
  struct Field {
    size_t offset;
    const char* name;
    int32_t value;
  };
  const Field map[] = {
      {0, "in flight", 0x1000},        {4, "credits", 0x1004},         {8, "location", 0x1008},
      {12, "scene", 0x100C},           {16, "kills", 0x1010},          {20, "rank", 0x1014},
      {24, "minimum rank", 0x1018},    {28, "ship type", -1},          {32, "systems[0]", 0x1020},
      {56, "systems[6]", 0x1038},      {60, "hired wingman", 0x103C},  {64, "hold type", 0x1040},
      {68, "cargo slots used", 0x1044}, {72, "cargo capacity", 0x1048}, {76, "cargo commodity[0]", 0x104C},
      {116, "cargo quantity[0]", 0x1074}, {156, "cargo price[0]", 0x109C}, {192, "cargo price[9]", 0x10C0},
      {196, "current system", 0x10C4},
  };
  for (const Field& f : map) {
    // Assembled byte by byte, lowest first, so the check fixes little-endian order in the saved
    // record whatever the host's own order.
    const int32_t got = int32_t(uint32_t(bytes[f.offset]) | uint32_t(bytes[f.offset + 1]) << 8 |
                                uint32_t(bytes[f.offset + 2]) << 16 | uint32_t(bytes[f.offset + 3]) << 24);
    EXPECT_EQ(got, f.value) << f.name;
  }
  EXPECT_EQ(bytes[PLAYER_STATE_SIZE], 0xEE);  // nothing past the record

  PLAYER_STATE back;
  // Reading must invert writing over the whole record, including the fields that the map does not
  // list.
  read_player_state(bytes, back);
  EXPECT_EQ(std::memcmp(&back, &p, sizeof p), 0);
}

}  // namespace

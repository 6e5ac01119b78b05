// The pad's screens on the fixture's pad.iff: the chime at opening and once
// more three seconds later, the status page's messages, the cargo page's
// sale, the message boxes' answers, and the text lists the pad refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/placeholder_log.h"
#include "engine/core/settings.h"
#include "engine/memory/memory.h"
#include "engine/sound/audio.h"
#include "engine/sound/game_clock.h"
#include "engine/sound/sound.h"
#include "game/pad/pad_message.h"
#include "game/pad/pad_pages.h"
#include "game/state/game_state.h"
#include "game/state/missions.h"
#include "game/universe/universe.h"
#include "platform/os/clock.h"
#include "platform/os/input_state.h"
#include "tests/game/pad/pad_fixture.h"

namespace {

using namespace pad_test;
using ves::make_id;

int playing_voices() {
  int n = 0;
  for (int v = 0; v < MAX_VOICES; ++v) n += voice_is_playing(v) ? 1 : 0;
  return n;
}

// Pad frames until the timer reaches the tick.
void frames_until(PAD* pad, int32_t tick) {
  while (timer_ticks.load() < tick) pad_frame(pad);
}

class PadScreens : public PadTest {};

TEST_F(PadScreens, TheChimeSoundsAtOpeningAndOnceMoreThreeSecondsLater) {
  audio_startup();
  ASSERT_EQ(audio_open("", 0, 8, 0), 0);
  game_settings.m_BoothSfx = game_settings.m_GlobalSound = 1;
  load_pad(m_Pad.get());
  const int32_t opened = m_Pad->m_ChimeTick;
  ASSERT_NE(opened, -1);
  // The left chime loops; the right one plays once.
  EXPECT_EQ(playing_voices(), 2);
  frames_until(m_Pad.get(), opened + 290);
  EXPECT_EQ(m_Pad->m_ChimeTick, opened);
  EXPECT_EQ(playing_voices(), 1);
  frames_until(m_Pad.get(), opened + 305);
  EXPECT_EQ(m_Pad->m_ChimeTick, -1);
  EXPECT_EQ(playing_voices(), 3);
  // Never a third: the two loops, and nothing more.
  frames_until(m_Pad.get(), opened + 1200);
  EXPECT_EQ(m_Pad->m_ChimeTick, -1);
  EXPECT_EQ(playing_voices(), 2);
  unload_pad(m_Pad.get());
  EXPECT_EQ(playing_voices(), 0);
}

TEST_F(PadScreens, WithBoothSoundsOffThePadIsSilent) {
  audio_startup();
  ASSERT_EQ(audio_open("", 0, 8, 0), 0);
  game_settings.m_GlobalSound = 1;
  load_pad(m_Pad.get());
  frames_until(m_Pad.get(), m_Pad->m_ChimeTick + 400);
  EXPECT_EQ(playing_voices(), 0);
  unload_pad(m_Pad.get());
}

// Without the sound timer the ticks stand still: the chime's wait for the
// next tick never ended.
TEST_F(PadScreens, WithoutTheTimerTheChimeDoesNotWait) {
  game_settings.m_BoothSfx = game_settings.m_GlobalSound = 1;
  ASSERT_FALSE(audio_timer_running());
  const int64_t now = ves::os::now_us();
  play_pad_chime(m_Pad.get());
  EXPECT_EQ(ves::os::now_us(), now);
}

TEST_F(PadScreens, StatusMessagesRotateOverTheRunningSlots) {
  struct CASE {
    std::vector<int32_t> running;
    int32_t objective;  // gamevar 46
    std::vector<int32_t> slots;
  };
  const CASE cases[] = {
      {{0, 3}, -1, {0, 3, 0, 3, 0}},
      {{}, -1, {0, 0, 0}},
      {{}, 2, {0, 1, 0, 1}},
      {{2, 4}, -1, {0, 2, 4, 0}},
  };
  for (const CASE& c : cases) {
    for (MISSION_SLOT& s : mission_slots) s.m_State = MISSION_FREE;
    for (int32_t k : c.running) mission_slots[k].m_State = MISSION_RUNNING;
    gamevars[GAMEVAR_STORY_OBJECTIVE] = c.objective;
    m_Pad->m_MessageIndex = 0;
    for (int32_t expected : c.slots) {
      int32_t slot = -1;
      char* text = next_status_message(m_Pad.get(), &slot);
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(slot, expected);
      // Slot 0 running gives its mission text (the stand-in's is empty).
      const bool zero_runs = std::find(c.running.begin(), c.running.end(), 0) != c.running.end();
      const char* want = slot == 1 ? "story two" : zero_runs ? "" : "story zero";
      if (slot == 0 || slot == 1) {
        EXPECT_STREQ(text, want);
      }
      mem_free(text);
    }
  }
}

TEST_F(PadScreens, AStoryTextPastTheTableIsEmpty) {
  for (int32_t n : {3, -1, 1000}) {
    gamevars[GAMEVAR_STORY_TEXT] = n;
    int32_t slot = -1;
    char* text = next_status_message(m_Pad.get(), &slot);
    EXPECT_STREQ(text, "") << n;
    mem_free(text);
  }
}

TEST_F(PadScreens, TheSellButtonSellsTheHoldAtLocalPricesAndGivesItBack) {
  player_state.m_Credits = 1000;
  player_state.m_HoldType = 0;
  player_state.m_CargoSlotsUsed = 3;
  player_state.m_CargoCapacity = 100;
  const int32_t commodity[3] = {4, -1, 9}, quantity[3] = {10, 0, 5};
  for (int32_t l = 0; l < 3; ++l) {
    player_state.m_CargoCommodity[l] = commodity[l];
    player_state.m_CargoQuantity[l] = quantity[l];
    player_state.m_CargoPrice[l] = 7;
  }
  market_rows[4] = {0, 100, 50};
  market_rows[9] = {0, 40, 60};
  load_pad(m_Pad.get());
  pad_enter_form(m_Pad.get(), make_id("SCRN"));
  pad_load_form_shapes(m_Pad.get());
  hold_at(125, 350);  // pad (65, 327): the sell box
  EXPECT_EQ(run_cargo_page(m_Pad.get()), PAGE_CARGO);
  EXPECT_EQ(player_state.m_Credits, 2200);
  EXPECT_EQ(market_rows[4].m_Quantity, 60);
  EXPECT_EQ(market_rows[9].m_Quantity, 65);
  EXPECT_EQ(player_state.m_HoldType, -1);
  EXPECT_EQ(player_state.m_CargoSlotsUsed, 0);
  EXPECT_EQ(player_state.m_CargoCapacity, 0);
  for (int32_t l = 0; l < CARGO_SLOT_COUNT; ++l) {
    EXPECT_EQ(player_state.m_CargoCommodity[l], -1);
    EXPECT_EQ(player_state.m_CargoQuantity[l] + player_state.m_CargoPrice[l], 0);
  }
  // Drawn again, the page reads its second list: the one without a hold.
  ves::os::input::reset();
  draw_pad_page(m_Pad.get(), PAGE_CARGO);
  const IFF_FILE& f = m_Pad->m_File;
  EXPECT_EQ(f.m_Logical, f.m_ChunkStart + 8 + f.m_ChunkSize);
  pad_free_form_shapes(m_Pad.get());
  m_Pad->m_File.iff_leave_form();
  unload_pad(m_Pad.get());
}

// The credits of a sale near the limit stay at the largest s32.
TEST_F(PadScreens, ASaleNearTheCreditLimitIsClamped) {
  player_state.m_Credits = 2147483000;
  player_state.m_HoldType = 0;
  player_state.m_CargoSlotsUsed = 1;
  player_state.m_CargoCommodity[0] = 4;
  player_state.m_CargoQuantity[0] = 10;
  market_rows[4] = {0, 100, 50};
  load_pad(m_Pad.get());
  pad_enter_form(m_Pad.get(), make_id("SCRN"));
  pad_load_form_shapes(m_Pad.get());
  hold_at(125, 350);
  run_cargo_page(m_Pad.get());
  EXPECT_EQ(player_state.m_Credits, INT32_MAX);
  pad_free_form_shapes(m_Pad.get());
  m_Pad->m_File.iff_leave_form();
  unload_pad(m_Pad.get());
}

TEST_F(PadScreens, MessageBoxAnswers) {
  struct CASE {
    int32_t x, y;  // the screen point held
    int32_t answer;
  };
  // The buttons at pad (132-150, 267-285) and (332-350, 267-285); the ring.
  const CASE cases[] = {{192, 290, 1}, {210, 308, 1}, {392, 290, 0}, {410, 308, 0}, {524, 330, 0}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    hold_at(c.x, c.y);
    EXPECT_EQ(pad_message(m_Pad.get(), 1, 1), c.answer);
    ves::os::input::reset();
  }
}

TEST_F(PadScreens, AMissionBoxStoresItsAnswerAndEvaluatesTheSlot) {
  struct CASE {
    int32_t x, y, answer;
  };
  const CASE cases[] = {{200, 300, MISSION_ANSWER_YES}, {400, 300, MISSION_ANSWER_NO}, {524, 330, 0}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.answer);
    mission_slots[2].m_Answer = 1;
    ves::clear_placeholder_calls();
    hold_at(c.x, c.y);
    pad_mission_message(m_Pad.get(), 7, 2, 2, 1);
    ves::os::input::reset();
    EXPECT_EQ(mission_slots[2].m_Answer, c.answer);
    const auto calls = ves::placeholder_calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "evaluate_mission_slot 2"), calls.end());
  }
  // Without buttons the ring closes it and nothing is evaluated.
  ves::clear_placeholder_calls();
  hold_at(524, 330);
  pad_mission_message(m_Pad.get(), 7, 2, 2, 0);
  const auto calls = ves::placeholder_calls();
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "evaluate_mission_slot 2"), calls.end());
}

// A text list without its end record inside the chunk, or with a colour map
// or alignment the pad has not, read on into the next chunk's bytes.
TEST_F(PadScreens, ABadTextListEndsTheProgramNamingItsChunk) {
  struct CASE {
    const char* name;
    std::string data;
  };
  auto record = [](int32_t text, int32_t map, int32_t align) {
    std::string out;
    for (int32_t v : {text, 10, 10, 1, map, align})
      for (int b = 0; b < 4; ++b) out += "\\x" + std::string(1, "0123456789ABCDEF"[(uint32_t(v) >> (8 * b + 4)) & 15]) +
                                          std::string(1, "0123456789ABCDEF"[(uint32_t(v) >> (8 * b)) & 15]);
    return out;
  };
  const CASE cases[] = {
      {"no end", record(1, 0, 0)},
      {"map", record(1, 5, 0) + record(-1, 0, 0)},
      {"alignment", record(1, 0, 3) + record(-1, 0, 0)},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    std::string source = fixture_source();
    const std::string list = "    TXT1 texts\n      text=1 x=100 y=100 font=1 map=0 align=0\n    END\n";
    source.replace(source.find(list), list.size(), "    TXT1 data \"" + c.data + "\"\n");
    m_Dir->write("pad.iff", build_pad_file(source));
    EXPECT_EXIT(
        {
          load_pad(m_Pad.get());
          pad_enter_form(m_Pad.get(), make_id("SCRN"));
          pad_load_form_shapes(m_Pad.get());
          draw_pad_page(m_Pad.get(), PAGE_STATUS);
        },
        testing::ExitedWithCode(1), "Pad IFF - chunk TXT1");
  }
}

}  // namespace

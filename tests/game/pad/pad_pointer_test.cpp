// The pad's pointer and its boxes, in pad coordinates: the mouse confined to
// the pad (clamped, moved out of the exit ring's middle and the rounded
// corners), the direction lamp's frame, the exit ring's bounds, the tabs
// with both edges, double clicks counted in polls, and the page and message
// box buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/pad/pad.h"
#include "game/pad/pad_message.h"
#include "game/pad/pad_pages.h"

namespace {

struct POINT {
  int32_t x, y;
};

std::string text(POINT p) { return std::to_string(p.x) + ", " + std::to_string(p.y); }

TEST(PadPointer, TheMouseIsConfinedToThePad) {
  struct CASE {
    POINT mouse, pointer;
  };
  const CASE cases[] = {
      {{579, 456}, {446, 374}},  // the screen's far bottom right: onto the circle of 85
      {{531, 374}, {446, 374}},  // the ring's centre: dx 0 counts as 1
      {{500, 350}, {464, 322}},
      {{600, 100}, {531, 100}},  // clamped at the right
      {{200, 420}, {200, 374}},  // and at the bottom
      {{300, 200}, {300, 200}},
      {{0, 0}, {9, 9}},          // the top left corner's circle
      {{-60, -23}, {5, 15}},
      {{10, 10}, {10, 10}},      // inside the corner's circle already
      {{531, 0}, {522, 9}},      // top right
      {{0, 374}, {9, 365}},      // bottom left
      {{-60, 200}, {-60, 200}},  // nothing bounds the left and top edges
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(text(c.mouse));
    POINT p = c.mouse;
    confine_pad_pointer(&p.x, &p.y);
    EXPECT_EQ(text(p), text(c.pointer));
  }
}

TEST(PadPointer, NoPlaceOfThePadLeavesThePointerInACornerOrTheRingsMiddle) {
  for (int32_t y = -23; y <= 456; y += 3)
    for (int32_t x = -60; x <= 579; x += 3) {
      int32_t px = x, py = y;
      confine_pad_pointer(&px, &py);
      SCOPED_TRACE(text({x, y}) + " -> " + text({px, py}));
      ASSERT_GE(std::hypot(531 - px, 374 - py), 83.0);
      if (px < 30 && py < 30) {
        ASSERT_LE(int(std::hypot(30 - px, 30 - py)), 30);
      }
      if (px > 501 && py < 30) {
        ASSERT_LE(int(std::hypot(px - 501, 30 - py)), 30);
      }
      if (px < 30 && py > 344) {
        ASSERT_LE(int(std::hypot(30 - px, py - 344)), 30);
      }
    }
}

TEST(PadPointer, TheRingTabsAndLamp) {
  PAD pad;
  struct CASE {
    POINT at;
    int32_t ring, tab, lamp;
  };
  const CASE cases[] = {
      {{446, 374}, 1, -1, 16},
      {{451, 374}, 0, -1, 16},  // 80 from the centre
      {{450, 374}, 1, -1, 16},  // 81
      {{422, 374}, 1, -1, 15},  // 109
      {{421, 374}, 0, -1, 15},  // 110
      {{243, 0}, 0, 0, 2},      {{293, 40}, 0, 0, 2},  {{242, 0}, 0, -1, 2},   {{294, 20}, 0, -1, 2},
      {{0, 165}, 0, 1, 7},      {{40, 215}, 0, 1, 7},  {{41, 190}, 0, -1, 7},  {{20, 164}, 0, -1, 7},
      {{496, 165}, 0, 2, 10},   {{536, 215}, 0, 2, 10}, {{495, 190}, 0, -1, 10}, {{510, 216}, 0, -1, 10},
      {{243, 338}, 0, 3, 15},   {{293, 378}, 0, 3, 15}, {{268, 379}, 0, -1, 15}, {{268, 337}, 0, -1, 15},
      {{0, 0}, 0, -1, 1},       {{531, 0}, 0, -1, 3},  {{260, 180}, 0, -1, 0},  {{108, 78}, 0, -1, 4},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(text(c.at));
    pad.m_PointerX = int16_t(c.at.x);
    pad.m_PointerY = int16_t(c.at.y);
    EXPECT_EQ(pad_exit_hit(&pad), c.ring);
    EXPECT_EQ(pad_tab_hit(&pad), c.tab);
    EXPECT_EQ(pad_lamp_frame(c.at.x, c.at.y), c.lamp);
  }
}

TEST(PadPointer, DoubleClicksAreTwoPressesOneToNinePollsApart) {
  struct CASE {
    const char* polls;  // d a poll with a button down, u without
    int32_t doubles_at; // the poll that completes a double click, -1 none
  };
  const CASE cases[] = {
      {"dud", 2}, {"duuuuuuuuud", 10}, {"duuuuuuuuuud", -1}, {"dddddd", -1}, {"dd", -1}, {"duddud", 5},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.polls);
    int16_t since = 0;
    int32_t at = -1;
    for (int32_t i = 0; c.polls[i]; ++i)
      if (pad_double_click(c.polls[i] == 'd', &since)) at = i;
    EXPECT_EQ(at, c.doubles_at);
  }
}

TEST(PadPointer, ButtonBoxesIncludeTheirEdges) {
  struct CASE {
    POINT at;
    int32_t answer;
    bool next, sell;
  };
  const CASE cases[] = {
      {{132, 267}, 1, false, false}, {{150, 285}, 1, false, false}, {{131, 270}, 0, false, false},
      {{151, 270}, 0, false, false}, {{140, 266}, 0, false, false}, {{140, 286}, 0, false, false},
      {{332, 267}, 2, false, false}, {{350, 285}, 2, false, false}, {{351, 270}, 0, false, false},
      {{56, 315}, 0, true, false},   {{74, 333}, 0, true, true},    {{55, 320}, 0, false, false},
      {{60, 314}, 0, false, false},  {{74, 338}, 0, false, true},   {{75, 330}, 0, false, false},
      {{60, 339}, 0, false, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(text(c.at));
    EXPECT_EQ(pad_answer_button(c.at.x, c.at.y), c.answer);
    EXPECT_EQ(in_next_message_box(c.at.x, c.at.y), c.next);
    EXPECT_EQ(in_sell_box(c.at.x, c.at.y), c.sell);
  }
}

TEST(PadPointer, ASystemsConditionInPerCentIsAtLeastOne) {
  const int32_t cases[][2] = {{255, 100}, {128, 50}, {3, 1}, {2, 1}, {0, 1}, {254, 99}};
  for (const auto& c : cases) EXPECT_EQ(system_percent(c[0]), c[1]) << c[0];
}

}  // namespace

/*
 * Checks the timing and the messages of a sequence by playing a short song into a recorder that
 * keeps them as text. After init_sequence and start_sequence, play() advances the state by a
 * number of frames, and take() hands over what was sent since the last take, so a check sees just
 * its own stretch of time.
 */
#include "platform/wail32/sequencer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wail32;

namespace {

struct RECORDER : MIDI_SINK {
  std::vector<std::string> sent;
  void send(uint8_t status, uint8_t a, uint8_t b) override {
    char line[32];
    std::snprintf(line, sizeof line, "%02X %d %d", status, a, b);
    sent.push_back(line);
  }
  std::vector<std::string> take() { return std::exchange(sent, {}); }
};

// Two notes on channel 1 with a volume controller, 1000 frames long.
std::shared_ptr<const MIDI_SONG> tune() {
  auto song = std::make_shared<MIDI_SONG>();
  song->m_events = {{0, 0xB0, 7, 100}, {0, 0x90, 60, 90}, {400, 0x80, 60, 0},
                    {500, 0x91, 64, 80}, {900, 0x81, 64, 0}};
  song->m_length = 1000;
  return song;
}

// Advances the sequence in steps no longer than block frames, as the output
// does, splitting at the sequence's own events.
void play(SEQUENCE_STATE& s, RECORDER& r, int64_t frames, int64_t block = 256) {
  while (frames > 0) {
    // Ends the step at the next event, so an event falls on its own frame whatever the block size.
    const int64_t step = std::min({frames, block, frames_to_next(s)});
    advance_sequence(s, r, step);
    frames -= step;
  }
}

// The steps add up to 1, 399, 400, 900, 999 and 1000 frames. The song runs 100 frames past its
// last event, and its end sends controller 123, all notes off, to both channels used.
TEST(Sequencer, SendsEventsAtTheirFramesAndEnds) {
  RECORDER r;
  SEQUENCE_STATE s;
  init_sequence(s, tune());
  start_sequence(s, r);
  play(s, r, 1);
  EXPECT_EQ(r.take(), (std::vector<std::string>{"B0 7 100", "90 60 90"}));
  play(s, r, 398);
  EXPECT_TRUE(r.take().empty());
  play(s, r, 1);
  EXPECT_EQ(r.take(), (std::vector<std::string>{"80 60 0"}));
  play(s, r, 500);
  EXPECT_EQ(r.take(), (std::vector<std::string>{"91 64 80", "81 64 0"}));
  play(s, r, 99);
  EXPECT_EQ(s.m_status, uint32_t(STATUS_PLAYING));
  play(s, r, 1);
  EXPECT_EQ(s.m_status, uint32_t(STATUS_DONE));
  EXPECT_EQ(r.take(), (std::vector<std::string>{"B0 123 0", "B1 123 0"}));
}

TEST(Sequencer, LoopCounts) {
  for (int loops : {1, 2, 3}) {
    RECORDER r;
    SEQUENCE_STATE s;
    init_sequence(s, tune());
    set_sequence_loops(s, loops);
    start_sequence(s, r);
    play(s, r, 1000 * loops - 1);
    EXPECT_EQ(s.m_status, uint32_t(STATUS_PLAYING));
    play(s, r, 2);
    EXPECT_EQ(s.m_status, uint32_t(STATUS_DONE)) << loops;
    int note_ons = 0;
    for (const auto& m : r.sent) note_ons += m[0] == '9';
    EXPECT_EQ(note_ons, 2 * loops);
  }
  RECORDER r;
  SEQUENCE_STATE s;
  init_sequence(s, tune());
  set_sequence_loops(s, 0);
  start_sequence(s, r);
  play(s, r, 1000 * 50);
  EXPECT_EQ(s.m_status, uint32_t(STATUS_PLAYING));
}

// Volume 64 sends 100 * 64 / 127 = 50 but keeps the 100, which is why going back to 127 can send
// 100 again.
TEST(Sequencer, VolumeScalesTheChannelVolume) {
  RECORDER r;
  SEQUENCE_STATE s;
  init_sequence(s, tune());
  set_sequence_loops(s, 0);
  start_sequence(s, r);
  set_sequence_volume(s, r, 64, 0);
  EXPECT_TRUE(r.take().empty()) << "no channel in use yet";
  play(s, r, 1);
  EXPECT_EQ(r.take()[0], "B0 7 50");
  EXPECT_EQ(controller_value(s, 1, 7), 100) << "the value the sequence set, unscaled";
  set_sequence_volume(s, r, 127, 0);
  EXPECT_EQ(r.take(), (std::vector<std::string>{"B0 7 100"}));
  // A change over time arrives at its value in steps.
  set_sequence_volume(s, r, 0, 1000);
  play(s, r, 500);
  EXPECT_NEAR(s.m_volume, 63, 2);
  play(s, r, 600);
  EXPECT_EQ(s.m_volume, 0);
  std::string last;
  for (const auto& m : r.sent)
    if (m.rfind("B1 7 ", 0) == 0) last = m;
  EXPECT_EQ(last, "B1 7 0");
}

// Channel 2 is not used before frame 500, so at 450 only channel 1 is silenced. The 5000 stopped
// frames must not move the position: the next event is still 50 frames away.
TEST(Sequencer, StopSilencesAndResumeGoesOnFromThere) {
  RECORDER r;
  SEQUENCE_STATE s;
  init_sequence(s, tune());
  start_sequence(s, r);
  play(s, r, 450);
  r.take();
  stop_sequence(s, r);
  EXPECT_EQ(s.m_status, uint32_t(STATUS_STOPPED));
  EXPECT_EQ(r.take(), (std::vector<std::string>{"B0 123 0"}));
  play(s, r, 5000);
  EXPECT_TRUE(r.take().empty());
  resume_sequence(s);
  play(s, r, 49);
  EXPECT_TRUE(r.take().empty());
  play(s, r, 1);
  EXPECT_EQ(r.take(), (std::vector<std::string>{"91 64 80"}));
}

TEST(Sequencer, ControllerValuesAndMessages) {
  RECORDER r;
  SEQUENCE_STATE s;
  init_sequence(s, tune());
  struct CASE {
    int channel, controller, value;
  };
  // Channels run from 1 to 16 and controllers up to 127; outside that the answer is 0. Inside, an
  // untouched controller has a starting value, such as 100 for volume.
  for (const CASE& c : {CASE{1, 7, 100}, CASE{16, 10, 64}, CASE{3, 11, 127}, CASE{2, 1, 0},
                        CASE{0, 7, 0}, CASE{17, 7, 0}, CASE{1, 128, 0}})
    EXPECT_EQ(controller_value(s, c.channel, c.controller), c.value)
        << c.channel << " " << c.controller;
  set_sequence_volume(s, r, 64, 0);
  send_message(&s, r, 0xB5, 1, 77);
  // Volume is scaled on the way out, 127 to 64, but stored as 127; without a sequence, as below,
  // it goes out as given.
  send_message(&s, r, 0xB5, 7, 127);
  send_message(&s, r, 0xE5, 0x00, 0x40);
  send_message(nullptr, r, 0xB2, 7, 127);
  send_message(&s, r, 0xF0, 1, 2);  // no channel message: dropped
  EXPECT_EQ(controller_value(s, 6, 1), 77);
  EXPECT_EQ(controller_value(s, 6, 7), 127);
  EXPECT_EQ(r.take(), (std::vector<std::string>{"B5 1 77", "B5 7 64", "E5 0 64", "B2 7 127"}));
}

TEST(Sequencer, EmptySongEndsEvenWhenLoopingForEver) {
  RECORDER r;
  SEQUENCE_STATE s;
  init_sequence(s, std::make_shared<MIDI_SONG>());
  set_sequence_loops(s, 0);
  start_sequence(s, r);
  // With a length of 0 a pass ends where it begins, so the endless loop must be given up even when
  // no frame is advanced.
  advance_sequence(s, r, 0);
  EXPECT_EQ(s.m_status, uint32_t(STATUS_DONE));
  SEQUENCE_STATE none;
  init_sequence(none, nullptr);
  start_sequence(none, r);
  EXPECT_EQ(none.m_status, uint32_t(STATUS_DONE));
}

}  // namespace

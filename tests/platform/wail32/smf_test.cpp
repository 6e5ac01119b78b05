/*
 * Checks the reading of MIDI files by building small ones with the writer, in some tests changing
 * bytes by hand, and comparing the events read with lines of text. A line gives the output frame,
 * the status in hex and two data values, so the conversion from ticks to frames is checked along
 * with the contents. Broken files have to give no song at all.
 */
#include "platform/wail32/smf.h"

#include "tools/writers/sound/midi_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wail32;
using ves::tools::MIDI_TRACK;

namespace {

constexpr int32_t RATE = 44100;

std::string text(const MIDI_EVENT& e) {
  char line[48];
  std::snprintf(line, sizeof line, "%lld %02X %d %d", static_cast<long long>(e.m_frame), e.m_status,
                e.m_data_1, e.m_data_2);
  return line;
}

std::vector<std::string> texts(const MIDI_SONG& song) {
  std::vector<std::string> out;
  for (const auto& e : song.m_events) out.push_back(text(e));
  return out;
}

std::optional<MIDI_SONG> read(const std::vector<uint8_t>& file, int32_t number = 0) {
  return read_midi_file(file.data(), file.size(), number, RATE);
}

// 480 ticks are 22050 frames at first and 11025 after the change, so the note from tick 960 starts
// at 44100 and ends at 55125. Tempo events shape the times but are not in the song.
TEST(Smf, TempoChangesTheFramesOfLaterEvents) {
  MIDI_TRACK t;
  t.note(0, 0, 60, 100, 480);       // a quarter at 120 a minute: half a second
  t.tempo(960, 250000);             // then twice as fast
  t.note(960, 1, 62, 90, 480);      // from one second on, a quarter of a second
  const auto song = read(ves::tools::write_midi_file({t}, 480));
  ASSERT_TRUE(song);
  EXPECT_EQ(texts(*song), (std::vector<std::string>{"0 90 60 100", "22050 80 60 0",
                                                     "44100 91 62 90", "55125 81 62 0"}));
  EXPECT_EQ(song->m_length, 55125);
}

// The tempo in the first track rules the others: 96 ticks are 44100 frames, so tick 72 is frame
// 33075. At equal times the earlier track goes first.
TEST(Smf, TracksOfAFormatOneFileAreMergedInTimeOrder) {
  MIDI_TRACK conductor, a, b;
  conductor.tempo(0, 1000000);  // a quarter a second
  a.program(0, 0, 5);
  a.note(96, 0, 60, 100, 96);
  b.control(0, 9, 7, 90);
  b.note(48, 9, 36, 120, 24);
  const auto song = read(ves::tools::write_midi_file({conductor, a, b}, 96));
  ASSERT_TRUE(song);
  EXPECT_EQ(texts(*song), (std::vector<std::string>{"0 C0 5 0", "0 B9 7 90", "22050 99 36 120",
                                                     "33075 89 36 0", "44100 90 60 100",
                                                     "88200 80 60 0"}));
}

TEST(Smf, RunningStatusAndSystemExclusiveAndMetaEvents) {
  MIDI_TRACK t;
  t.name("tune");
  t.message(0, {0x90, 60, 100});
  t.message(10, {64, 100});                   // running status
  t.message(20, {0xF0, 0x02, 0x7E, 0xF7});    // system exclusive, skipped
  t.message(30, {67, 0});                     // running status survives it
  t.message(40, {0xFF, 0x01, 0x02, 'h', 'i'});  // a text event
  t.message(50, {0xC3, 7});
  t.message(60, {8});                          // running status of a one-byte message
  const auto song = read(ves::tools::write_midi_file({t}, 441));  // 50 frames a tick
  ASSERT_TRUE(song);
  EXPECT_EQ(texts(*song), (std::vector<std::string>{"0 90 60 100", "500 90 64 100", "1500 90 67 0",
                                                     "2500 C3 7 0", "3000 C3 8 0"}));
}

TEST(Smf, FormatTwoPlaysTheTrackAskedFor) {
  MIDI_TRACK a, b;
  a.note(0, 0, 60, 100, 10);
  b.note(0, 1, 70, 100, 10);
  auto file = ves::tools::write_midi_file({a, b}, 96);
  // Byte 9 is the low byte of the format in the header. The number counts tracks from 0, and one
  // that matches no track is refused.
  file[9] = 2;
  ASSERT_TRUE(read(file, 1));
  EXPECT_EQ(texts(*read(file, 1))[0], "0 91 70 100");
  EXPECT_EQ(texts(*read(file, 0))[0], "0 90 60 100");
  EXPECT_FALSE(read(file, 2));
  EXPECT_FALSE(read(file, -1));
}

TEST(Smf, SmpteDivisionCountsTicksInSeconds) {
  MIDI_TRACK t;
  t.note(1000, 0, 60, 100, 500);
  auto file = ves::tools::write_midi_file({t}, 0);
  // 0xE7 is -25 as a signed byte. Tick 1000 is then frame 44100 and tick 1500 is frame 66150.
  file[12] = 0xE7;  // 25 frames a second
  file[13] = 40;    // of 40 ticks: 1000 ticks a second
  const auto song = read(file);
  ASSERT_TRUE(song);
  EXPECT_EQ(texts(*song), (std::vector<std::string>{"44100 90 60 100", "66150 80 60 0"}));
}

TEST(Smf, SizeComesFromTheChunkHeaders) {
  MIDI_TRACK a, b;
  a.note(0, 0, 60, 100, 10);
  b.note(0, 0, 61, 100, 10);
  auto file = ves::tools::write_midi_file({a, b}, 96);
  const size_t size = file.size();
  // Bytes after the last chunk do not count towards the size, while one byte too few gives 0.
  file.resize(size + 100, 0xEE);
  EXPECT_EQ(midi_file_size(file.data(), file.size()), size);
  EXPECT_EQ(midi_file_size(file.data(), size - 1), 0u);
  EXPECT_EQ(midi_file_size(nullptr, 100), 0u);
}

TEST(Smf, BrokenFilesAreRefused) {
  MIDI_TRACK t;
  t.note(0, 0, 60, 100, 10);
  const auto good = ves::tools::write_midi_file({t}, 96);
  ASSERT_TRUE(read(good));
  struct CASE {
    const char* what;
    size_t at;
    uint8_t value;
  };
  // The header takes bytes 0 to 13 and the track header 14 to 21; byte 22 is the first event's
  // delta time and 23 its status.
  const CASE cases[] = {
      {"magic", 0, 'X'},
      {"header length", 7, 5},
      {"format", 9, 3},
      {"no tracks", 11, 0},
      {"two tracks claimed", 11, 2},
      {"division 0", 13, 0},
      {"track longer than the file", 21, 0xF0},
      {"data byte with no running status", 23, 0x3C},
      {"system message in a track", 23, 0xF2},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    auto bad = good;
    if (c.what == std::string("division 0")) bad[12] = 0;
    bad[c.at] = c.value;
    EXPECT_FALSE(read(bad));
  }
  // No shorter piece of the file may pass, down to the empty one, whether the cut falls in a
  // header or in an event.
  for (size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(read_midi_file(good.data(), cut, 0, RATE)) << "cut at " << cut;
}

}  // namespace

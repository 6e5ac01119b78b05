// The sound-bank writer against the engine's entry reader, the MIDI file
// writer against its summary reader, and the cue script text form.
#include <gtest/gtest.h>

#include "engine/data/byte_order.h"
#include "engine/sound/sound_bank.h"
#include "tools/writers/sound/midi_writer.h"
#include "tools/writers/sound/music_script.h"
#include "tools/writers/sound/sound_bank_writer.h"

namespace {

using namespace ves::tools;

TEST(SoundBankWriter, EntriesReadBackAsWritten) {
  std::vector<BANK_SOUND> sounds = {
      pcm16_sound(std::vector<int16_t>(100, 7), true, 2, 40),
      pcm8_sound(std::vector<uint8_t>(33, 0x80), false, false, 0, 3),
      pcm16_sound(std::vector<int16_t>(1001, -5), false, 4, 9999, true),
  };
  const std::vector<uint8_t> bytes = write_sound_bank(sounds);
  const SOUND_BANK bank{bytes.data(), uint32_t(bytes.size())};
  EXPECT_EQ(sound_entry_count(bank), 3);
  SOUND_ENTRY e;
  ASSERT_TRUE(read_sound_entry(bank, 0, e));
  EXPECT_EQ(e.m_Offset, 8u + 3 * 16);
  EXPECT_EQ(e.m_Size, 200u);
  EXPECT_EQ(e.m_Priority, 40);
  EXPECT_EQ(e.m_16Bit + e.m_Stereo * 2 + e.m_Signed * 4, 7);
  EXPECT_EQ(SAMPLE_RATES[e.m_RateIndex], 44100);
  ASSERT_TRUE(read_sound_entry(bank, 1, e));
  EXPECT_EQ(e.m_Offset, 8u + 3 * 16 + 200);
  EXPECT_EQ(e.data_bytes(), 33u);
  EXPECT_EQ(e.m_16Bit + e.m_Stereo + e.m_Signed, 0);
  ASSERT_TRUE(read_sound_entry(bank, 2, e));
  EXPECT_TRUE(e.adpcm());
  EXPECT_EQ(e.m_Size >> 24, 1u);
  EXPECT_EQ(e.sample_bytes(), 501u * 4);  // 1001 samples padded to 1002, four bytes a packed byte
  EXPECT_EQ(e.data_bytes(), 501u);
  EXPECT_EQ(e.m_Offset + e.data_bytes(), bytes.size());
  EXPECT_EQ(SAMPLE_RATES[e.m_RateIndex], 33075);
  EXPECT_FALSE(read_sound_entry(bank, 3, e));
}

TEST(SoundBankReader, ChecksEveryRecordAgainstTheBank) {
  std::vector<uint8_t> bytes = write_sound_bank({pcm16_sound({1, 2, 3, 4}, false, 1, 5)});
  SOUND_ENTRY e;
  SOUND_BANK bank{bytes.data(), uint32_t(bytes.size())};
  ASSERT_TRUE(read_sound_entry(bank, 0, e));
  struct {
    size_t at;
    uint32_t value;
  } faults[] = {
      {8, 0xFFFFFFF0u},      // offset far outside
      {12, 9},               // one byte too long
      {12, 0x01FFFFFFu},     // ADPCM a quarter of a huge size
      {8 + 12, 0x05000000},  // rate index 5
  };
  for (const auto& f : faults) {
    std::vector<uint8_t> b = bytes;
    if (f.at == 8 + 12)
      b[8 + 15] = 5;
    else
      ves::write_le32(&b[f.at], f.value);
    const SOUND_BANK bad{b.data(), uint32_t(b.size())};
    EXPECT_FALSE(read_sound_entry(bad, 0, e)) << f.at;
  }
  EXPECT_FALSE(read_sound_entry(SOUND_BANK{bytes.data(), 20}, 0, e));  // record cut short
  EXPECT_EQ(sound_entry_count(SOUND_BANK{bytes.data(), 20}), 0);
  EXPECT_EQ(sound_entry_count(SOUND_BANK{}), 0);
}

TEST(MidiWriter, WritesASortedTrackTheReaderWalks) {
  MIDI_TRACK t;
  t.tempo(0, 500000);
  t.program(0, 2, 19);
  t.note(96, 2, 60, 100, 48);
  t.note(0, 2, 64, 90, 96);  // ends where the next note starts: the off goes first
  t.control(200, 2, 7, 90);
  const std::vector<uint8_t> smf = write_midi_file({t}, 96);
  const std::vector<uint8_t> head = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
  ASSERT_GT(smf.size(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(smf.begin(), smf.begin() + 14), head);
  // The delta times and the order of the events at tick 96.
  const std::vector<uint8_t> body = {
      0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tempo
      0x00, 0xC2, 19,                            // program
      0x00, 0x92, 64,   90,                      // note on
      0x60, 0x82, 64,   0,                       // its off first at 96
      0x00, 0x92, 60,   100,                     // then the next on
      0x30, 0x82, 60,   0,                       // 144
      0x38, 0xB2, 7,    90,                      // 200
      0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(ves::read_be32(&smf[18]), body.size());
  EXPECT_EQ(std::vector<uint8_t>(smf.begin() + 22, smf.end()), body);
  MIDI_SUMMARY s = summarise_midi_file(smf.data(), smf.size());
  ASSERT_TRUE(s.valid) << s.error;
  EXPECT_EQ(s.format, 0);
  EXPECT_EQ(s.tracks, 1);
  EXPECT_EQ(s.notes, 2);
  EXPECT_EQ(s.last_tick, 200u);
  // Two tracks make a format 1 file; a long delta takes several bytes.
  MIDI_TRACK u;
  u.note(20000, 0, 40, 80, 10);
  const std::vector<uint8_t> two = write_midi_file({t, u}, 480);
  s = summarise_midi_file(two.data(), two.size());
  ASSERT_TRUE(s.valid) << s.error;
  EXPECT_EQ(s.format, 1);
  EXPECT_EQ(s.tracks, 2);
  EXPECT_EQ(s.last_tick, 20010u);
  for (size_t cut = 0; cut < two.size(); cut += 7)
    EXPECT_FALSE(summarise_midi_file(two.data(), cut).valid) << cut;
}

TEST(MusicScript, AssemblesAndDisassemblesBothWays) {
  const std::string text =
      "# flight, with volume control\n"
      "track 2\n"
      "volume 100   # loud\n"
      "control 0 7 100\n"
      "control 1 11 64 bind 3 10\n"
      "message 0xC0 5 0\n"
      "word 42\n"
      "start\n";
  MUSIC_SCRIPT_RESULT r = assemble_music_script(text);
  ASSERT_EQ(r.error, "");
  const std::vector<int32_t> want = {1, 2,  2,  100, 3,   0, 7, 100, -1, 0,  3,  1,
                                     11, 64, 3, 10,  4, 192, 5, 0,  42, 666};
  EXPECT_EQ(r.words, want);
  const std::string back = disassemble_music_script(r.words);
  EXPECT_EQ(assemble_music_script(back).words, want);
  EXPECT_NE(back.find("control 1 11 64 bind 3 10\n"), std::string::npos);
  // A command cut short by the end comes out as bare words.
  EXPECT_EQ(disassemble_music_script({3, 5, 2}), "word 3\nword 5\nword 2\n");

  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"track\n", "line 1: bad command: track"},
      {"start\nvolume x\n", "line 2: not a number: x"},
      {"control 0 7 100 3 10\n", "line 1: bad command: control 0 7 100 3 10"},
      {"jump 4\n", "line 1: bad command: jump 4"},
      {"word 99999999999\n", "line 1: not a number: 99999999999"},
  };
  for (const auto& b : bad) {
    r = assemble_music_script(b.text);
    EXPECT_EQ(r.error, b.error);
    EXPECT_TRUE(r.words.empty());
  }
}

}  // namespace

// vdata sounds and vdata music on writer-made banks and music files.
#include <gtest/gtest.h>

#include "engine/sound/adpcm.h"
#include "engine/data/byte_order.h"
#include "tests/tools/vdata/vdata_run_support.h"
#include "tools/common/file_bytes.h"
#include "tools/writers/sound/midi_writer.h"
#include "tools/writers/sound/music_script.h"
#include "tools/writers/sound/music_writer.h"
#include "tools/common/scratch_dir.h"
#include "tools/writers/containers/iff_writer.h"
#include "tools/writers/packing/deflate_writer.h"
#include "tools/writers/packing/lz_pack.h"
#include "tools/writers/sound/sound_bank_writer.h"

using namespace ves::tools;
using ves::test::run_vdata;

namespace {

TEST(VdataSounds, ListsEntriesAndDecodesOne) {
  ScratchDir dir(false);
  std::vector<int16_t> tone(400);
  // A sawtooth that climbs from -10000 to 9600 every 50 samples.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t((i % 50) * 400 - 10000);
  BANK_SOUND bad = pcm16_sound({1, 2}, false, 1, 5);
  // Set on the finished sound, so only the rate is wrong. The entry is still listed, with 0 Hz and
  // the reason.
  bad.rate_index = 7;
  const Bytes bank = write_sound_bank({pcm16_sound(tone, false, 2, 9, true),
                                       pcm8_sound({0, 128, 255}, false, true, 0, 3), bad});
  const std::string path = dir.write("SFX.BNK", bank);

  auto r = run_vdata("sounds " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  // The offsets follow from the sizes. ADPCM packs 400 samples at 4 bits into 200 bytes, so entry
  // 1 starts at 56 + 200 = 256, and its 3 bytes put entry 2 at 259.
  EXPECT_EQ(r.out,
            "0 offset 56 bytes 200 adpcm 16-bit mono signed 44100 Hz priority 9\n"
            "1 offset 256 bytes 3 pcm 8-bit mono signed 11025 Hz priority 3\n"
            "2 offset 259 bytes 4 pcm 16-bit mono signed 0 Hz priority 5 refused: rate index "
            "outside the rate table\n");
  r = run_vdata("sounds --json " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\"count\": 3"), std::string::npos);
  EXPECT_NE(r.out.find("\"index\": 1, \"offset\": 256, \"bytes\": 3, \"sample_bytes\": 3, \"adpcm\": false, "
                       "\"bits\": 8, \"channels\": 1, \"signed\": true"),
            std::string::npos);
  EXPECT_NE(r.out.find("\"refused\": \"rate index outside the rate table\""), std::string::npos);

  // ADPCM decodes to 16-bit frames; signed 8-bit becomes WAV's unsigned.
  ASSERT_EQ(run_vdata("sounds " + path + " 0 " + dir.file("a.wav")).code, 0);
  const Bytes a = *read_file(dir.file("a.wav"));
  // A WAV header of 44 bytes, then 400 samples of 2 bytes each.
  ASSERT_EQ(a.size(), 44u + 800);
  // Byte 24 of the header holds the sample rate.
  EXPECT_EQ(ves::read_le32(&a[24]), 44100u);
  std::vector<int16_t> want(400);
  IMA_STATE s;
  // ADPCM loses detail, so the file is compared with what the engine's decoder makes of the same
  // bank bytes and not with the tone itself.
  decode_ima_mono(&bank[56], 200, want.data(), s);
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(ves::read_le16s(&a[44 + 2 * i]), want[i]) << i;
  ASSERT_EQ(run_vdata("sounds " + path + " 1 " + dir.file("b.wav")).code, 0);
  const Bytes b = *read_file(dir.file("b.wav"));
  // Read as signed, the bytes 0, 128 and 255 are 0, -128 and -1. Adding 128 gives 128, 0 and 127.
  EXPECT_EQ(Bytes(b.begin() + 44, b.begin() + 47), (Bytes{128, 0, 127}));
  // Entry 2 exists but is refused for its rate, which gives code 1. Entry 3 is past the end of the
  // bank, a wrong argument with code 2.
  EXPECT_EQ(run_vdata("sounds " + path + " 2 " + dir.file("c.wav")).code, 1);
  EXPECT_EQ(run_vdata("sounds " + path + " 3 " + dir.file("c.wav")).code, 2);
}

// A bank chunk stored LZ-packed (as the booth's is) or deflated lists and
// decodes as the plain bank does. (The packed bytes used to be read as a
// bank: thousands of entries of garbage.)
TEST(VdataSounds, PackedBankChunksAreUnpackedFirst) {
  ScratchDir dir(false);
  std::vector<int16_t> tone(3000);
  // A short repeating pattern, which gives the packers something to shorten.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t((i % 40) * 500 - 10000);
  const Bytes bank = write_sound_bank({pcm16_sound(tone, true, 1, 20), pcm8_sound({1, 2, 3, 4}, false, false, 0, 9)});
  IffWriter iff;
  iff.begin_form("TEST");
  std::vector<size_t> offsets;
  // The same bank goes in three times. Index 0 is the plain chunk that the two packed ones are
  // measured against.
  for (const Bytes& data : {bank, lz_pack(bank), deflate_chunk(bank)}) {
    offsets.push_back(iff.size());
    iff.chunk("SMP1", data);
  }
  iff.end_form();
  const std::string path = dir.write("packed.iff", iff.finish());
  auto name = [&](size_t k) { return path + "@" + std::to_string(offsets[k]); };
  const auto plain = run_vdata("sounds " + name(0));
  ASSERT_EQ(plain.code, 0) << plain.out;
  EXPECT_EQ(plain.out.substr(0, 2), "0 ");
  ASSERT_EQ(run_vdata("sounds " + name(0) + " 0 " + dir.file("plain.wav")).code, 0);
  for (size_t k : {1, 2}) {
    SCOPED_TRACE(k);
    // The listings must match in full, offsets included, so offsets count within the unpacked
    // bank.
    EXPECT_EQ(run_vdata("sounds " + name(k)).out, plain.out);
    // The size given is that of the unpacked bank, not of the chunk as stored.
    EXPECT_NE(run_vdata("sounds --json " + name(k)).out.find("\"size\": " + std::to_string(bank.size()) + ","),
              std::string::npos);
    // Both rounds write the same file, so a failed run has to stop here, before the previous
    // round's output is compared.
    ASSERT_EQ(run_vdata("sounds " + name(k) + " 0 " + dir.file("packed.wav")).code, 0);
    EXPECT_EQ(read_file(dir.file("packed.wav")), read_file(dir.file("plain.wav")));
  }
}

TEST(VdataMusic, ListsScriptsAndTracks) {
  ScratchDir dir(false);
  MIDI_TRACK t;
  t.note(0, 0, 60, 100, 96);
  // The second note starts at tick 96 and lasts 96, which gives the 192 ticks in the listing.
  t.note(96, 0, 62, 100, 96);
  MUSIC_FILE_SOURCE m;
  Bytes odd = write_midi_file({t}, 96);
  // The header chunk takes 14 bytes, so this changes the last letter of the MTrk name. The chunk's
  // length stays right, so the bank still loads and only this track is reported.
  odd[14 + 3] = 'X';  // its one chunk is no MTrk: the sequencer plays nothing of it
  m.tracks = {write_midi_file({t}, 96), odd};
  // The first script sets controller 7, the MIDI channel volume, and is listed as having volume
  // control. The second has no such line.
  m.scripts = {assemble_music_script("track 1\ncontrol 0 7 90 bind 2 11\nstart\n").words,
               assemble_music_script("track 2\nstart\n").words};
  const std::string path = dir.write("music.iff", write_music_iff(m));
  auto r = run_vdata("music " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out,
            "scripts 2 tracks 2\n"
            "script 0 (cue 0, with volume control):\n"
            "  track 1\n  control 0 7 90 bind 2 11\n  start\n"
            "script 1 (cue 0, without volume control):\n"
            "  track 2\n  start\n"
            "track 1: 42 bytes, MIDI format 0, 1 track, 96 ticks a quarter, 2 notes, 192 ticks\n"
            "track 2: 42 bytes, not a MIDI file the sequencer plays: track 0: no MTrk chunk\n");
  r = run_vdata("music --json " + path);
  ASSERT_EQ(r.code, 0) << r.out;
  // "track 2" takes the words 1 and 2, and "start" is the single word 666.
  EXPECT_NE(r.out.find("\"words\": [1, 2, 666], \"text\": \"track 2\\nstart\\n\""), std::string::npos);
  EXPECT_NE(r.out.find("{\"number\": 1, \"bytes\": 42, \"midi\": true, \"format\": 0"), std::string::npos);

  // The count no longer agrees with the two scripts in the file, so the whole bank is refused with
  // code 1.
  m.script_count = 9;
  dir.write("music.iff", write_music_iff(m));
  r = run_vdata("music " + path);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("the game does not load this bank"), std::string::npos);
  // A track that is no MIDI file, or whose chunks run past its bytes.
  m.script_count = -1;
  // Three bytes cannot hold a MIDI chunk. Unlike the renamed chunk above, which spoils one track,
  // this refuses the whole bank.
  m.tracks[1] = {1, 2, 3};
  dir.write("music.iff", write_music_iff(m));
  r = run_vdata("music " + path);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("or a track that is not deflated or whose MIDI chunks run past it"), std::string::npos);
}

}  // namespace

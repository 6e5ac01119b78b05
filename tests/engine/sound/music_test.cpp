// Music cues on a fake sound library, with music.iff fixtures from the writer.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "engine/memory/memory.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "platform/os/files.h"
#include "tests/engine/sound/fake_ail.h"
#include "tools/writers/sound/midi_writer.h"
#include "tools/writers/sound/music_script.h"
#include "tools/writers/sound/music_writer.h"
#include "tools/common/scratch_dir.h"

using namespace ves::tools;

namespace {

Bytes track(int key) {
  MIDI_TRACK t;
  t.note(0, 0, key, 100, 96);
  return write_midi_file({t}, 96);
}

std::vector<int32_t> script(const std::string& text) {
  MUSIC_SCRIPT_RESULT r = assemble_music_script(text);
  EXPECT_EQ(r.error, "");
  return r.words;
}

class Music : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { mem_init(); }

  void SetUp() override {
    fake_ail::reset();
    source.tracks = {track(60), track(62), track(64), track(65)};
    source.scripts = {
        script("track 2\nvolume 100\ncontrol 0 7 100\nmessage 0xC0 5 0\nstart\n"),
        script("track 2\nvolume 100\ncontrol 0 7 100\nstart\n"),
        script("track 9\nstart\n"),
        script("track 0\nstart\n"),
        script("track 3\ncontrol 0 7 90 bind 3 10\ncontrol 1 10 64 bind 4 11\n"
               "control 2 11 5 bind 45 10\ncontrol 3 1 0 bind 5 12\nstart\n"),
        script("track 4\nvolume 10\ncontrol 0 7 1 bind 3 10\nmessage 0x90 60 1\nstart\n"),
        script("track 1\nvolume 50\n"),  // no start: ends with its words
    };
  }
  void TearDown() override {
    unload_music();
    audio_close();
    fake_ail::reset();
  }
  void open(bool volume_control = true, int music_volume = 128) {
    fake_ail::state().midi_has_volume = volume_control;
    dir.write("MUSIC.IFF", write_music_iff(source));
    ASSERT_EQ(audio_open("", 1, 8, 0), 0);
    load_music("music.iff", music_volume);
  }
  AIL_SEQUENCE* seq(int n) { return fake_ail::state().sequences.at(size_t(n)); }
  std::vector<fake_ail::MESSAGE>& messages() { return fake_ail::state().messages; }
  bool plays_track(AIL_SEQUENCE* s, int n) {
    const Bytes& t = source.tracks[size_t(n - 1)];
    return s->data && std::memcmp(s->data, t.data(), t.size()) == 0;
  }

  ScratchDir dir;
  MUSIC_FILE_SOURCE source;
};

TEST_F(Music, CueWithVolumeControlRunsItsWholeScript) {
  open(true, 64);
  EXPECT_EQ(music_has_volume(), 1);
  play_music_cue(0);
  AIL_SEQUENCE* s = seq(0);
  EXPECT_TRUE(plays_track(s, 2));
  EXPECT_EQ(s->loops, 0);
  EXPECT_EQ(s->volume, 50);  // 100 x 64 >> 7
  EXPECT_TRUE(s->playing);
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[0].status, 0xB0);
  EXPECT_EQ(messages()[0].data_1, 7);
  EXPECT_EQ(messages()[0].data_2, 100);
  EXPECT_EQ(messages()[1].status, 0xC0);
  EXPECT_EQ(messages()[1].sequence, s);
}

TEST_F(Music, WithoutVolumeControlTheOddScriptSendsNothing) {
  open(false);
  EXPECT_EQ(music_has_volume(), 0);
  play_music_cue(2);  // runs script 5
  AIL_SEQUENCE* s = seq(0);
  EXPECT_TRUE(plays_track(s, 4));
  EXPECT_EQ(s->volume, 127);
  EXPECT_TRUE(s->playing);
  EXPECT_TRUE(messages().empty());
  stop_music();
  play_music_cue(3);  // script 7 does not exist
  EXPECT_EQ(s->starts, 1);
}

TEST_F(Music, TrackNumbersOutsideTheBankPlayTrackOne) {
  open();
  play_music_cue(1);  // scripts 2 and 3: track 9 of 4
  EXPECT_TRUE(plays_track(seq(0), 1));
  stop_music();
  source.scripts[2] = source.scripts[3];  // track 0
  dir.write("MUSIC.IFF", write_music_iff(source));
  load_music("music.iff", 128);
  play_music_cue(1);
  EXPECT_TRUE(plays_track(seq(0), 1));
  EXPECT_TRUE(seq(0)->playing);
}

TEST_F(Music, OneCueAtATimeUntilStopped) {
  open();
  play_music_cue(0);
  play_music_cue(1);
  EXPECT_TRUE(plays_track(seq(0), 2));
  EXPECT_EQ(seq(1)->starts, 0);
  stop_music();
  EXPECT_FALSE(seq(0)->playing);
  play_music_cue(1);
  EXPECT_TRUE(plays_track(seq(0), 1));
  EXPECT_EQ(seq(0)->starts, 2);
  EXPECT_EQ(seq(1)->starts, 0);
}

TEST_F(Music, BoundControllersAreResentOnlyOnChange) {
  open();
  int32_t level = 200, calm = 200, unused = 3, other = 0;
  bind_music_variable(3, &level);
  bind_music_variable(4, &calm);
  bind_music_variable(5, &other);
  bind_music_variable(40, &unused);  // outside the table: not bound
  play_music_cue(2);                  // script 4
  messages().clear();
  update_music();
  // 200 as is gives 127; inverted gives 0; mode 12 gives 127; variable 45 is ignored.
  const std::vector<std::array<int32_t, 3>> want = {{0xB0, 7, 127}, {0xB1, 10, 0}, {0xB3, 1, 127}};
  ASSERT_EQ(messages().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(messages()[i].status, want[i][0]) << i;
    EXPECT_EQ(messages()[i].data_1, want[i][1]) << i;
    EXPECT_EQ(messages()[i].data_2, want[i][2]) << i;
  }
  messages().clear();
  update_music();
  EXPECT_TRUE(messages().empty());
  level = -5;
  calm = 27;
  update_music();
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[0].data_2, 0);
  EXPECT_EQ(messages()[1].status, 0xB1);
  EXPECT_EQ(messages()[1].data_2, 100);
}

TEST_F(Music, AScriptEndsWithItsWords) {
  source.scripts.push_back(script("word 666\n"));
  open();
  play_music_cue(3);  // script 6: set up, volume, no start
  EXPECT_TRUE(plays_track(seq(0), 1));
  EXPECT_EQ(seq(0)->volume, 50);
  EXPECT_FALSE(seq(0)->playing);
  // Set up counts as playing: the next cue waits for stop_music.
  play_music_cue(0);
  EXPECT_TRUE(plays_track(seq(0), 1));
  stop_music();
  play_music_cue(0);
  EXPECT_TRUE(plays_track(seq(0), 2));
  EXPECT_TRUE(seq(0)->playing);
}

TEST_F(Music, BadBanksAreNotLoaded) {
  MUSIC_FILE_SOURCE base = source;
  MUSIC_FILE_SOURCE nine_scripts = base;
  nine_scripts.scripts.resize(9);
  MUSIC_FILE_SOURCE nine_tracks = base;
  nine_tracks.tracks.resize(9, track(1));
  MUSIC_FILE_SOURCE few_scripts = base;
  few_scripts.script_count = 8;
  MUSIC_FILE_SOURCE few_tracks = base;
  few_tracks.track_count = 5;
  MUSIC_FILE_SOURCE raw_tracks = base;
  raw_tracks.deflate_tracks = false;
  for (const MUSIC_FILE_SOURCE* bad : {&nine_scripts, &nine_tracks, &few_scripts, &few_tracks, &raw_tracks}) {
    source = *bad;
    open();
    int32_t v = 0;
    bind_music_variable(0, &v);
    play_music_cue(0);
    update_music();
    EXPECT_EQ(seq(0)->starts, 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(music_has_volume(), 0);
    audio_close();
    fake_ail::reset();
  }
}

// A track's own MIDI chunk lengths are checked against the bytes it
// inflated to: the sequencer walks them with no size of its own. A track
// that fails abandons the load like the other bad tracks.
TEST_F(Music, TracksWhoseMidiChunksRunPastTheirBytesAreNotLoaded) {
  const Bytes good = track(60);
  ASSERT_GE(good.size(), 22u);
  Bytes track_long = good;  // the MTrk chunk one byte longer than the track
  track_long[14 + 7] = uint8_t(track_long[14 + 7] + 1);
  Bytes header_long = good;  // the header's length past the end
  header_long[7] = 200;
  Bytes more_tracks = good;  // two tracks counted, one present
  more_tracks[11] = 2;
  Bytes not_midi = good;
  not_midi[1] = 'X';
  const Bytes bad_tracks[] = {track_long, header_long, more_tracks, not_midi, Bytes{'M', 'T'}, Bytes{}};
  for (const Bytes& bad : bad_tracks) {
    SCOPED_TRACE(bad.size());
    source.tracks[3] = bad;
    open();
    play_music_cue(0);
    EXPECT_EQ(seq(0)->starts, 0);
    EXPECT_EQ(music_has_volume(), 0);
    audio_close();
    fake_ail::reset();
  }
  // The good track loads, of course.
  source.tracks[3] = good;
  open();
  play_music_cue(0);
  EXPECT_EQ(seq(0)->starts, 1);
}

// Script words come from the file: a channel outside 0-15 is masked to it
// (it must not change the message's kind), and the volume and inverted
// controller products are computed without overflow.
TEST_F(Music, ChannelsAreMaskedAndProductsDoNotOverflow) {
  source.scripts[0] = script("track 1\nvolume 2147483647\ncontrol 17 7 100\ncontrol -1 10 64 bind 3 11\nstart\n");
  open(true, 255);
  int32_t low = INT32_MIN;
  bind_music_variable(3, &low);
  play_music_cue(0);
  EXPECT_EQ(seq(0)->volume, INT32_MAX);
  ASSERT_EQ(messages().size(), 2u);
  EXPECT_EQ(messages()[0].status, 0xB1);
  EXPECT_EQ(messages()[1].status, 0xBF);
  messages().clear();
  update_music();
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0].status, 0xBF);
  EXPECT_EQ(messages()[0].data_2, 127);  // 127 - INT32_MIN, clamped
}

TEST_F(Music, PauseAndResumeThePlayingSlot) {
  open();
  play_music_cue(0);
  pause_music();
  EXPECT_FALSE(seq(0)->playing);
  resume_music();
  EXPECT_TRUE(seq(0)->playing);
  EXPECT_EQ(seq(1)->resumes, 0);
  // After the driver has closed, no freed sequence is touched.
  audio_close();
  const int stops = seq(0)->stops;
  pause_music();
  resume_music();
  EXPECT_EQ(seq(0)->stops, stops);
  // Opening again frees every slot.
  ASSERT_EQ(audio_open("", 1, 8, 0), 0);
  play_music_cue(1);
  EXPECT_TRUE(seq(8)->playing);
}

TEST_F(Music, KeepsTheMusicDirectoryCurrent) {
  open();
  ScratchDir elsewhere;
  EXPECT_EQ(ves::files::current_dir(), elsewhere.path());
  play_music_cue(0);
  EXPECT_EQ(ves::files::current_dir(), dir.path());
  EXPECT_TRUE(seq(0)->playing);
}

TEST_F(Music, NothingWithoutMidiOrAfterUnload) {
  dir.write("MUSIC.IFF", write_music_iff(source));
  ASSERT_EQ(audio_open("", 0, 8, 0), 0);
  load_music("music.iff", 128);
  play_music_cue(0);
  EXPECT_TRUE(fake_ail::state().sequences.empty());
  audio_close();
  ASSERT_EQ(audio_open("", 1, 8, 0), 0);
  load_music("music.iff", 128);
  play_music_cue(0);
  EXPECT_TRUE(seq(0)->playing);
  unload_music();
  EXPECT_FALSE(seq(0)->playing);
  play_music_cue(0);
  EXPECT_EQ(seq(0)->starts, 1);
  load_music(nullptr, 128);  // no name: not loaded
  play_music_cue(0);
  EXPECT_EQ(seq(0)->starts, 1);
}

}  // namespace

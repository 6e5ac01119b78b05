// The movie reader: writer-made files through movie_stream_open and
// movie_read_chunk, with their codes, queue counts and sound format.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "movie/movie_stream.h"
#include "movie_support.h"
#include "tools/common/scratch_dir.h"

namespace {

using namespace movie_test;
using ves::tools::MovieWriter;

// A stream over a file, opened as movie_create opens it.
struct OpenStream {
  MOVIE_CONTROL control;
  std::unique_ptr<MOVIE_STREAM> stream = std::make_unique<MOVIE_STREAM>();
  int32_t result = -1;
  explicit OpenStream(const char* name) {
    stream->m_pControl = &control;
    result = movie_stream_open(name, stream.get());
  }
  ~OpenStream() {
    if (result != 1) movie_stream_close(stream.get());
  }
  // Codes of the reads that follow, up to the end (at most limit).
  std::vector<int> codes(int limit = 40) {
    std::vector<int> out;
    for (int i = 0; i < limit; ++i) {
      out.push_back(movie_read_chunk(stream.get()));
      if (out.back() == MOVIE_CHUNK_END || out.back() == MOVIE_CHUNK_WAIT) break;
    }
    return out;
  }
};

Bytes key_payload(int32_t t = 0) { return ves::tools::encode_key_frame(moving_picture(16, 8, t), test_palette()); }

Bytes ima_bytes(size_t n) {
  std::vector<int16_t> s(n * 2, 1000);
  MovieWriter w;
  w.ima_sound(s.data(), n);
  Bytes b = w.take();
  return Bytes(b.begin() + 8, b.end());
}

struct READER_CASE {
  const char* name;
  std::function<void(MovieWriter&)> build;
  int32_t sound_present, sound_only;
  int32_t channels, rate, codec;
  int32_t videos, sounds;        // queued by the pre-fill
  std::vector<int> codes;        // of the reads after it (none when the pre-fill met the end)
};

TEST(MovieReader, WriterMadeFiles) {
  const Bytes key = key_payload();
  const Bytes nested_header = [&] {
    // A payload that looks like a video chunk: skipped by its size, never
    // read as a chunk header.
    MovieWriter inner;
    inner.key_frame(key);
    return inner.take();
  }();
  const READER_CASE cases[] = {
      {"SEAD first", [&](MovieWriter& w) { w.fixed_sound({9, 9, 9, 9, 9}).key_frame(key).chunk("SCDl", ima_bytes(10)).end(); },
       1, 0, 2, 22050, 10, 1, 1, {MOVIE_CHUNK_END}},
      {"2-byte rate sign-extends",
       [&](MovieWriter& w) { w.sound_header({{0x84, 0xAC44, 2}, {0x83, 10, 1}, {0x82, 2, 1}}).key_frame(key).end(); },
       1, 0, 2, 44100 - 65536, 10, 1, 0, {}},
      {"3-byte rate", [&](MovieWriter& w) { w.sound_header(ves::tools::movie_ima_format(44100)).key_frame(key).end(); },
       1, 0, 2, 44100, 10, 1, 0, {}},
      {"alias header, 1-byte records sign-extend",
       [&](MovieWriter& w) { w.sound_header({{0x82, 0xFF, 1}, {0x81, 8, 1}}, "1SNh").end(); },
       1, 1, -1, 22050, 0, 0, 0, {}},
      {"video only", [&](MovieWriter& w) { for (int i = 0; i < 25; ++i) w.key_frame(key, i % 2 ? "kVGT" : "TGVk"); w.end(); },
       0, 0, 1, 22050, 0, 20, 0, {1, 1, 1, 1, MOVIE_CHUNK_WAIT}},
      {"25 video chunks before the sound",
       [&](MovieWriter& w) {
         w.sound_header(ves::tools::movie_ima_format(22050));
         for (int i = 0; i < 25; ++i) w.key_frame(key);
         w.chunk("SCDl", ima_bytes(4)).end();
       },
       1, 0, 2, 22050, 10, 22, 0, {1, 1, MOVIE_CHUNK_WAIT}},
      {"unknown tag skipped by its size",
       [&](MovieWriter& w) { w.key_frame(key).chunk("ABCD", nested_header).delta_frame({}, "fVGT").end(); },
       0, 0, 1, 22050, 0, 2, 0, {MOVIE_CHUNK_END}},
      {"sound data without sound",
       [&](MovieWriter& w) { w.key_frame(key).chunk("SNDC", nested_header).key_frame(key).end(); },
       0, 0, 1, 22050, 0, 2, 0, {MOVIE_CHUNK_END}},
      {"other sound chunks and every end alias",
       [&](MovieWriter& w) { w.key_frame(key).chunk("SCCl", {1}).chunk("lLCS", {}).key_frame(key).end("SEND"); },
       0, 0, 1, 22050, 0, 2, 0, {MOVIE_CHUNK_END}},
      {"codec not decoded: sound dropped, empty chunks too",
       [&](MovieWriter& w) {
         w.sound_header({{0x83, 5, 1}}).key_frame(key).chunk("SCDl", ima_bytes(12)).key_frame(key).chunk("1SNd", {1, 2});
         w.chunk("SCDl", {}).end("1SNe");
       },
       1, 0, 1, 22050, 5, 2, 0, {MOVIE_CHUNK_END}},
      {"PCM chunks of no frames are queued",
       [&](MovieWriter& w) {
         w.sound_header({{0x83, 0, 1}, {0x82, 2, 1}}).key_frame(key).chunk("SCDl", {0, 0, 0, 0}).key_frame(key);
         w.chunk("SCDl", {}).end();
       },
       1, 0, 2, 22050, 0, 2, 2, {}},
      {"sound after sound: sound-only",
       [&](MovieWriter& w) {
         w.sound_header(ves::tools::movie_ima_format(22050));
         for (int i = 0; i < 3; ++i) w.chunk("SCDl", ima_bytes(8));
         w.end("SCEl");
       },
       1, 1, 2, 22050, 10, 0, 3, {}},
      {"truncated payload", [&](MovieWriter& w) { w.key_frame(key).raw({'T', 'G', 'V', 'k', 100, 0, 0, 0, 1, 2, 3}); },
       0, 0, 1, 22050, 0, 2, 0, {}},
      {"truncated header", [&](MovieWriter& w) { w.key_frame(key).raw({'T', 'G', 'V', 'k', 100}); },
       0, 0, 1, 22050, 0, 1, 0, {MOVIE_CHUNK_END}},
      {"size below 8 ends the stream", [&](MovieWriter& w) { w.key_frame(key).chunk_with_size("TGVk", 7, key).key_frame(key); },
       0, 0, 1, 22050, 0, 1, 0, {}},
      {"header payload larger than its buffer",
       [&](MovieWriter& w) { w.chunk("SCHl", Bytes(MOVIE_SCRATCH_BYTES + 1, 0x8A)).key_frame(key).end(); },
       1, 0, 1, 22050, 0, 1, 0, {}},
      {"video payload larger than the ring",
       [&](MovieWriter& w) { w.key_frame(Bytes(MOVIE_VIDEO_RING_BYTES + 1, 0)).key_frame(key).end(); },
       0, 0, 1, 22050, 0, 1, 0, {}},
  };
  for (const READER_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    ves::tools::ScratchDir dir;
    MovieWriter w;
    c.build(w);
    dir.write("case.tgv", w.take());
    OpenStream s("case.tgv");
    ASSERT_EQ(s.result, 0);
    EXPECT_EQ(s.control.m_SoundPresent, c.sound_present);
    EXPECT_EQ(s.control.m_SoundOnly, c.sound_only);
    EXPECT_EQ(s.stream->m_Format.m_Channels, c.channels);
    EXPECT_EQ(s.stream->m_Format.m_SampleRate, c.rate);
    EXPECT_EQ(s.stream->m_Format.m_Codec, c.codec);
    EXPECT_EQ(s.stream->m_VideoCount.load(), c.videos);
    EXPECT_EQ(s.stream->m_SoundCount.load(), c.sounds);
    if (!c.codes.empty()) {
      EXPECT_EQ(s.codes(), c.codes);
    }
  }
}

TEST(MovieReader, EntriesCarryTheirSizesKindsAndSequenceNumbers) {
  ves::tools::ScratchDir dir;
  MovieWriter w;
  w.sound_header(ves::tools::movie_ima_format(22050)).key_frame(key_payload()).chunk("SCDl", ima_bytes(6));
  w.delta_frame({1, 2, 3}).chunk("CDNS", ima_bytes(5)).chunk("DCTf", {4}).chunk("pIQT", {}).chunk("pQGT", {}).end();
  dir.write("seq.tgv", w.take());
  OpenStream s("seq.tgv");
  ASSERT_EQ(s.result, 0);
  const MOVIE_STREAM& st = *s.stream;
  ASSERT_EQ(st.m_VideoCount.load(), 5);
  const uint8_t kinds[] = {1, 2, 3, 4, 3};
  const uint32_t sizes[] = {uint32_t(key_payload().size()), 3, 1, 0, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(st.m_VideoQueue[i].m_Kind, kinds[i]) << i;
    EXPECT_EQ(st.m_VideoQueue[i].m_Size, sizes[i]) << i;
    EXPECT_EQ(st.m_VideoQueue[i].m_VideoSeq, i) << i;
  }
  ASSERT_EQ(st.m_SoundCount.load(), 2);
  // A sound chunk carries the number of video chunks before it, and decodes
  // to 4 bytes a payload byte.
  EXPECT_EQ(st.m_SoundQueue[0].m_VideoSeq, 1);
  EXPECT_EQ(st.m_SoundQueue[0].m_Size, 24u);
  EXPECT_EQ(st.m_SoundQueue[1].m_VideoSeq, 2);
  EXPECT_EQ(st.m_SoundQueue[1].m_SoundSeq, 1);
  EXPECT_EQ(st.m_SoundQueue[1].m_Size, 20u);
}

TEST(MovieReader, EveryTagAndAlias) {
  struct Case {
    const char* tag;
    MOVIE_TAG_KIND kind;
    int frame_kind;
  };
  const Case cases[] = {
      {"SCHl", MOVIE_TAG_KIND::SoundHeader, 0}, {"1SNh", MOVIE_TAG_KIND::SoundHeader, 0},
      {"lHCS", MOVIE_TAG_KIND::SoundHeader, 0}, {"SEAD", MOVIE_TAG_KIND::FixedSound, 0},
      {"SCDl", MOVIE_TAG_KIND::SoundData, 0},   {"1SNd", MOVIE_TAG_KIND::SoundData, 0},
      {"SNDC", MOVIE_TAG_KIND::SoundData, 0},   {"CDNS", MOVIE_TAG_KIND::SoundData, 0},
      {"SCCl", MOVIE_TAG_KIND::OtherSound, 0},  {"SCLl", MOVIE_TAG_KIND::OtherSound, 0},
      {"lCCS", MOVIE_TAG_KIND::OtherSound, 0},  {"lLCS", MOVIE_TAG_KIND::OtherSound, 0},
      {"SCEl", MOVIE_TAG_KIND::End, 0},         {"1SNe", MOVIE_TAG_KIND::End, 0},
      {"SEND", MOVIE_TAG_KIND::End, 0},         {"TGVk", MOVIE_TAG_KIND::Video, 1},
      {"kVGT", MOVIE_TAG_KIND::Video, 1},       {"TGVf", MOVIE_TAG_KIND::Video, 2},
      {"fVGT", MOVIE_TAG_KIND::Video, 2},       {"DCTf", MOVIE_TAG_KIND::Video, 3},
      {"pQGT", MOVIE_TAG_KIND::Video, 3},       {"DC2f", MOVIE_TAG_KIND::Video, 4},
      {"pIQT", MOVIE_TAG_KIND::Video, 4},       {"scdl", MOVIE_TAG_KIND::Unknown, 0},
      {"TGVK", MOVIE_TAG_KIND::Unknown, 0},
  };
  for (const Case& c : cases) {
    const MOVIE_TAG t = movie_tag(reinterpret_cast<const uint8_t*>(c.tag));
    EXPECT_EQ(t.m_Kind, c.kind) << c.tag;
    EXPECT_EQ(t.m_FrameKind, c.frame_kind) << c.tag;
  }
}

TEST(MovieReader, SoundHeaderWithoutEndMarksStopsAtItsPayload) {
  MOVIE_SOUND_FORMAT f;
  // The first part never ends: nothing is taken.
  Bytes first = ves::tools::movie_sound_header({}, {{0x84, 11025, 2}}, false);
  movie_parse_sound_header(first.data(), uint32_t(first.size()), f);
  EXPECT_EQ(f.m_SampleRate, 22050);
  // The second part runs to the payload's end: its records count, and a
  // record cut short is not read past the end.
  Bytes second = ves::tools::movie_sound_header({}, {}, true);
  second.pop_back();  // the 0x8A
  for (uint8_t b : {0x84, 0x02, 0x2B, 0x11, 0x82, 0x04, 0x00}) second.push_back(b);
  movie_parse_sound_header(second.data(), uint32_t(second.size()), f);
  EXPECT_EQ(f.m_SampleRate, 11025);
  EXPECT_EQ(f.m_Channels, 1);
}

TEST(MovieReader, RingWrapsAtItsEndAndInUseBytesWait) {
  ves::tools::ScratchDir dir;
  MovieWriter w;
  // The first payload ends exactly at the ring's middle; the second would
  // end exactly at the ring's end, so it wraps to the start, which the
  // first still holds until it is taken.
  const uint32_t half = MOVIE_VIDEO_RING_BYTES / 2;
  w.key_frame(Bytes(half, 1)).key_frame(Bytes(half, 2)).key_frame({3}).end();
  dir.write("ring.tgv", w.take());
  OpenStream s("ring.tgv");
  ASSERT_EQ(s.result, 0);
  MOVIE_STREAM& st = *s.stream;
  uint8_t* ring = st.m_pVideoRing.get();
  EXPECT_EQ(st.m_VideoCount.load(), 1);
  EXPECT_EQ(st.m_VideoQueue[0].m_pData.load(), ring);
  EXPECT_EQ(movie_read_chunk(&st), MOVIE_CHUNK_WAIT);
  EXPECT_EQ(movie_read_chunk(&st), MOVIE_CHUNK_WAIT);
  // Taken as the player takes it.
  st.m_VideoQueue[0].m_pData = nullptr;
  ++st.m_VideoReadIndex;
  st.m_VideoCount.fetch_sub(1);
  EXPECT_EQ(movie_read_chunk(&st), MOVIE_CHUNK_VIDEO);
  EXPECT_EQ(st.m_VideoQueue[1].m_pData.load(), ring);
  EXPECT_EQ(ring[half - 1], 2);
  EXPECT_EQ(movie_read_chunk(&st), MOVIE_CHUNK_VIDEO);
  EXPECT_EQ(st.m_VideoQueue[2].m_pData.load(), ring + half);
  EXPECT_EQ(movie_read_chunk(&st), MOVIE_CHUNK_END);
}

TEST(MovieReader, FillStepReadsPairsAndTwoVideoChunksEndPacing) {
  ves::tools::ScratchDir dir;
  MovieWriter w;
  w.sound_header(ves::tools::movie_ima_format(22050));
  // The pre-fill takes chunks in pairs up to 21 sound entries (the header
  // and the first video chunk make the first pair); a fill step then reads
  // a sound chunk and the video chunk after it, until a step begins with a
  // video chunk and meets another.
  for (int i = 0; i < 24; ++i) w.key_frame(key_payload()).chunk("SCDl", ima_bytes(4));
  for (int i = 0; i < 3; ++i) w.key_frame(key_payload());
  w.end();
  dir.write("pairs.tgv", w.take());
  OpenStream s("pairs.tgv");
  ASSERT_EQ(s.result, 0);
  MOVIE_STREAM& st = *s.stream;
  EXPECT_EQ(st.m_SoundCount.load(), 21);
  EXPECT_EQ(st.m_VideoCount.load(), 22);
  auto take_video = [&] {
    st.m_VideoQueue[st.m_VideoReadIndex % MOVIE_QUEUE_SLOTS].m_pData = nullptr;
    ++st.m_VideoReadIndex;
    st.m_VideoCount.fetch_sub(1);
  };
  movie_fill_step(&st);  // the video queue is full: nothing read
  EXPECT_EQ(st.m_SoundCount.load(), 21);
  take_video();
  movie_fill_step(&st);  // sound, then video
  EXPECT_EQ(st.m_SoundCount.load(), 22);
  EXPECT_EQ(st.m_VideoCount.load(), 22);
  EXPECT_EQ(st.m_LastCode, MOVIE_CHUNK_VIDEO);
  EXPECT_EQ(s.control.m_SoundPresent, 1);
  for (int i = 0; i < 4; ++i) take_video();
  st.m_SoundCount = 0;  // as if the sound thread had taken them
  movie_fill_step(&st);  // sound, video
  movie_fill_step(&st);  // sound, video
  EXPECT_EQ(s.control.m_SoundPresent, 1);
  movie_fill_step(&st);  // video, video: no more pacing
  EXPECT_EQ(s.control.m_SoundPresent, 0);
  EXPECT_EQ(s.control.m_SoundOnly, 0);
  take_video();
  movie_fill_step(&st);
  EXPECT_EQ(st.m_LastCode, MOVIE_CHUNK_END);
}

TEST(MovieReader, OpenResults) {
  ves::tools::ScratchDir dir;
  MovieWriter w;
  w.key_frame(key_payload()).end();
  dir.write("ok.tgv", w.take());
  EXPECT_EQ(OpenStream("ok.tgv").result, 0);
  EXPECT_EQ(OpenStream("missing.tgv").result, 1);
  EXPECT_EQ(OpenStream("OK.TGV").result, 0);  // names match without regard to case
  ves::mmio::fail_set_buffer(true);
  EXPECT_EQ(OpenStream("ok.tgv").result, 1);
  ves::mmio::fail_set_buffer(false);
  const MOVIE_ALLOC saved = movie_alloc_hook;
  movie_alloc_hook = [](size_t bytes) -> void* { return bytes == MOVIE_SOUND_RING_BYTES ? nullptr : std::calloc(bytes, 1); };
  EXPECT_EQ(OpenStream("ok.tgv").result, 2);
  movie_alloc_hook = saved;
  // movie_create answers null for each failure.
  MOVIE_CONTROL c;
  EXPECT_EQ(movie_create("missing.tgv", nullptr, &c), nullptr);
  EXPECT_EQ(c.m_pStream, nullptr);
}

}  // namespace

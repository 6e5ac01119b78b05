// Palette video: key and delta frames through the library into 16-bit
// pictures, the game's screen layout, and frames that break the format.
#include <gtest/gtest.h>

#include <cstring>

#include "movie/movie_pictures.h"
#include "movie/movie_stream.h"
#include "movie_support.h"
#include "tools/common/scratch_dir.h"

namespace {

using namespace movie_test;

std::vector<uint16_t> as_pixels(const DECODED_FRAME& f) {
  std::vector<uint16_t> v(f.m_Bytes.size() / 2);
  std::memcpy(v.data(), f.m_Bytes.data(), v.size() * 2);
  return v;
}

TEST(MoviePictures, EncoderRoundTripGivesBackEverySourceFrame) {
  ves::tools::ScratchDir dir;
  MOVIE_SPEC spec;
  spec.width = 64;
  spec.height = 32;
  spec.frames = 12;
  spec.key_every = 5;
  dir.write("round.tgv", make_movie(spec));
  const INLINE_PLAY play = play_inline("round.tgv", format_565());
  EXPECT_EQ(play.m_pResult, nullptr);  // played on the calling thread
  ASSERT_EQ(play.m_Frames.size(), size_t(spec.frames));
  for (int32_t f = 0; f < spec.frames; ++f)
    EXPECT_EQ(as_pixels(play.m_Frames[size_t(f)]), expected_565(moving_picture(64, 32, f), test_palette())) << f;
}

}  // namespace

// The demo's first scene as a player meets it: its objects animate, the
// label of the object under the pointer shows between brackets, the right
// button jumps to the next hot spot, and its ambient channels sound.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "run_support.h"

namespace {

using namespace e2e;

// The loudest sample of each channel in frames [first, last) of a 16-bit
// stereo WAV file.
std::pair<int, int> loudest(const fs::path& wav, int64_t first, int64_t last) {
  std::ifstream in(wav, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int left = 0, right = 0;
  for (int64_t f = first; f < last && 44 + f * 4 + 4 <= int64_t(bytes.size()); ++f) {
    const auto* p = reinterpret_cast<const uint8_t*>(&bytes[size_t(44 + f * 4)]);
    left = std::max(left, std::abs(int(int16_t(p[0] | p[1] << 8))));
    right = std::max(right, std::abs(int(int16_t(p[2] | p[3] << 8))));
  }
  return {left, right};
}

TEST(Scenes, FirstSceneAnimatesLabelsAndJumpsBetweenHotSpots) {
  Install install;
  TempDir sound("sound");
  const fs::path wav = sound.path() / "out.wav";
  Result r = run_program(Launch{install.dir(),
                                "8000 shot frame_a\n"
                                "8250 shot frame_b\n"
                                "8300 mouse move 150 80  # onto the hall's door\n"
                                "9000 shot door\n"
                                "9100 mouse down 1\n"
                                "9150 mouse up 1\n"
                                "9300 shot next\n"
                                "9400 close\n",
                                {{"VESSARION_AUDIO_OUT", wav.string()}},
                                {}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  for (const char* shot : {"frame_a", "frame_b", "door", "next"}) ASSERT_TRUE(r.has_shot(shot)) << shot;
  // A quarter of a second later the objects have moved.
  std::vector<uint8_t> a, b;
  int w, h;
  ASSERT_TRUE(read_png(r.shots / "frame_a.png", a, w, h));
  ASSERT_TRUE(read_png(r.shots / "frame_b.png", b, w, h));
  EXPECT_NE(a, b);
  EXPECT_EQ(check_golden_picture("scene_frame_a.png", r.shots / "frame_a.png"), "");
  EXPECT_EQ(check_golden_picture("scene_frame_b.png", r.shots / "frame_b.png"), "");
  // The door open under the pointer, "Enter Booth: Trade Hall" below.
  EXPECT_EQ(check_golden_picture("scene_label.png", r.shots / "door.png"), "");
  // The pointer on the launch pad, whose label shows.
  EXPECT_EQ(check_golden_picture("scene_next_hot_spot.png", r.shots / "next.png"), "");
  // Silent until the scene is up (it fades in a third of a second after the
  // start); then its channels and objects sound.
  EXPECT_EQ(loudest(wav, 0, 44100 / 10), std::make_pair(0, 0));
  const auto [left, right] = loudest(wav, 44100, 44100 * 2);
  EXPECT_GT(left, 1000);
  EXPECT_GT(right, 1000);
}

}  // namespace

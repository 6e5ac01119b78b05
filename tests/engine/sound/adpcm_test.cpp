// The IMA ADPCM decoder against reference values, and the encoder round trip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/sound/adpcm.h"
#include "tools/writers/sound/adpcm_encoder.h"

namespace {

// Spot values plus strict growth over all 89 steps guard the tables: a wrong entry would make the
// decoder drift from then on, since each step index depends on the one before.
TEST(Adpcm, StepAndIndexTablesAreThePublishedOnes) {
  EXPECT_EQ(IMA_STEP_TABLE[0], 7);
  EXPECT_EQ(IMA_STEP_TABLE[16], 34);
  EXPECT_EQ(IMA_STEP_TABLE[44], 494);
  EXPECT_EQ(IMA_STEP_TABLE[70], 5894);
  EXPECT_EQ(IMA_STEP_TABLE[88], 32767);
  for (int i = 1; i < 89; ++i) EXPECT_GT(IMA_STEP_TABLE[i], IMA_STEP_TABLE[i - 1]);
  const int8_t index[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(IMA_INDEX_TABLE[i], index[i]);
}

// Reference sequences worked out by hand from the IMA rules.
TEST(Adpcm, DecodesNibblesAsTheReference) {
  // In a nibble, bit 3 is the sign and the lower bits add step, step / 2 and step / 4 to a base of
  // step / 8. In the third case code 2 at step 449 adds 56 + 224 = 280, so 1184 becomes 1464.
  struct {
    IMA_STATE start;
    std::vector<unsigned> nibbles;
    std::vector<int16_t> samples;
    int32_t final_index;
  } cases[] = {
      // step 7: 0 + 7 + 3 + 1 = 11; then step 16 (index 8): 2 + 16 + 8 + 4 = 30, negated
      {{0, 0}, {0x7, 0xF}, {11, -19}, 16},
      // small codes: step 7 >> 3 = 0; index stays at 0
      {{0, 0}, {0x0, 0x0, 0x8}, {0, 0, 0}, 0},
      // code 1 at step 494 (index 44): 61 + 123 = 184; index 43 (449)
      {{1000, 44}, {0x1, 0x2}, {1184, 1184 + 56 + 224}, 42},
      // clamping at the top and at the bottom, index at 88
      {{32000, 88}, {0x7}, {32767}, 88},
      {{-32000, 88}, {0xF}, {-32768}, 88},
  };
  for (const auto& c : cases) {
    IMA_STATE s = c.start;
    std::vector<int16_t> got;
    for (unsigned n : c.nibbles) got.push_back(decode_ima_nibble(s, n));
    EXPECT_EQ(got, c.samples);
    EXPECT_EQ(s.m_StepIndex, c.final_index);
  }
}

TEST(Adpcm, MonoTakesTheHighNibbleFirstAndStereoSplitsThem) {
  const uint8_t packed[] = {0x7F, 0x3C};
  int16_t mono[4];
  IMA_STATE s;
  decode_ima_mono(packed, 2, mono, s);
  IMA_STATE check;
  // Each call advances check, so order matters; a braced list is evaluated from left to right,
  // which gives 7, F, 3, C.
  const int16_t want[4] = {decode_ima_nibble(check, 7), decode_ima_nibble(check, 0xF),
                           decode_ima_nibble(check, 3), decode_ima_nibble(check, 0xC)};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(mono[i], want[i]);

  int16_t stereo[4];
  IMA_STATE l, r;
  decode_ima_stereo(packed, 2, stereo, l, r);
  // Two separate states: left decodes 7 then 3, right F then C, and neither may disturb the other.
  IMA_STATE cl, cr;
  EXPECT_EQ(stereo[0], decode_ima_nibble(cl, 7));
  EXPECT_EQ(stereo[1], decode_ima_nibble(cr, 0xF));
  EXPECT_EQ(stereo[2], decode_ima_nibble(cl, 3));
  EXPECT_EQ(stereo[3], decode_ima_nibble(cr, 0xC));
  EXPECT_EQ(l.m_Predictor, cl.m_Predictor);
  EXPECT_EQ(r.m_StepIndex, cr.m_StepIndex);
}

TEST(Adpcm, StateCarriesAcrossBuffers) {
  std::vector<uint8_t> packed(300);
  for (size_t i = 0; i < packed.size(); ++i) packed[i] = uint8_t(i * 37 + 11);
  std::vector<int16_t> whole(600), parts(600);
  IMA_STATE a, b;
  decode_ima_mono(packed.data(), 300, whole.data(), a);
  decode_ima_mono(packed.data(), 123, parts.data(), b);
  // 123 bytes hold 246 samples, so the second part starts there; its 177 bytes fill the remaining
  // 354. Passing the same state on is what makes the halves join.
  decode_ima_mono(packed.data() + 123, 177, parts.data() + 246, b);
  EXPECT_EQ(whole, parts);
}

TEST(Adpcm, EncoderFollowsASignal) {
  std::vector<int16_t> pcm(4000);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(20000 * std::sin(double(i) / 9.0));
  std::vector<uint8_t> packed = ves::tools::encode_ima_mono(pcm.data(), pcm.size());
  ASSERT_EQ(packed.size(), 2000u);
  std::vector<int16_t> out(4000);
  IMA_STATE s;
  decode_ima_mono(packed.data(), packed.size(), out.data(), s);
  // After the step size has adapted the error stays small.
  int worst = 0;
  // The first 200 samples are left out because the step starts at 7, while the sine moves by up to
  // about 20000 / 9 = 2222 per sample.
  for (size_t i = 200; i < out.size(); ++i) worst = std::max(worst, std::abs(out[i] - pcm[i]));
  EXPECT_LT(worst, 1200);
}

}  // namespace

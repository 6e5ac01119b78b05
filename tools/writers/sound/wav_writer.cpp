/*
 * Prefixes PCM frames with a 44-byte RIFF header built from the format.
 */
#include "tools/writers/sound/wav_writer.h"

namespace ves::tools {

Bytes write_wav(const Bytes& frames, int channels, int rate, int bits) {
  const uint32_t block = uint32_t(channels * bits / 8);
  ByteWriter w;
  // 36 is the header after this field; 5 data bytes give 36 + 5 + 1 = 42, the pad included.
  w.text("RIFF").le32(uint32_t(36 + frames.size() + (frames.size() & 1))).text("WAVE");
  w.text("fmt ").le32(16).le16(1).le16(uint32_t(channels)).le32(uint32_t(rate));
  w.le32(uint32_t(rate) * block).le16(block).le16(uint32_t(bits));
  w.text("data").le32(uint32_t(frames.size())).bytes(frames);
  if (frames.size() & 1) w.u8(0);
  return w.take();
}

}  // namespace ves::tools

/*
 * Writes interleaved 16-bit stereo samples to a PCM WAV file that grows as it goes. open() puts
 * down a header for zero frames, write() appends samples and then has update_header() rewrite the
 * first 44 bytes from m_frames, and write_silence() feeds zeros through write(). The byte order is
 * made by hand, so the file is little-endian on every host.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <vector>

namespace ves::audio {

namespace {

void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// The data chunk of a WAV file holds at most 4 GiB less its header.
constexpr int64_t MAX_FRAMES = (int64_t(0xFFFFFFFF) - 44) / 4;

}  // namespace

WAV_FILE::~WAV_FILE() { close(); }

bool WAV_FILE::open(const std::string& path, int32_t rate) {
  close();
  m_file = std::fopen(path.c_str(), "wb");
  if (!m_file) return false;
  m_rate = rate;
  m_frames = 0;
  update_header();
  return true;
}

void WAV_FILE::update_header() {
  uint8_t h[44];
  const uint32_t data = static_cast<uint32_t>(m_frames * 4);
  std::copy_n("RIFF", 4, h);
  put32(h + 4, 36 + data);
  std::copy_n("WAVEfmt ", 8, h + 8);
  put32(h + 16, 16);
  put16(h + 20, 1);  // PCM
  put16(h + 22, 2);
  put32(h + 24, static_cast<uint32_t>(m_rate));
  put32(h + 28, static_cast<uint32_t>(m_rate) * 4);
  put16(h + 32, 4);
  put16(h + 34, 16);
  std::copy_n("data", 4, h + 36);
  put32(h + 40, data);
  std::fseek(m_file, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, m_file);
  // Goes back to the end, as the next write() appends at the current position and would otherwise
  // land on the samples after the header.
  std::fseek(m_file, 0, SEEK_END);
  std::fflush(m_file);
}

void WAV_FILE::write(const int16_t* frames, int64_t count) {
  if (!m_file) return;
  // At most 1073741812 frames fit: that gives 4294967248 data bytes, and the 36 added for the RIFF
  // size still stays within 32 bits. Frames past the limit are dropped.
  count = std::min(count, MAX_FRAMES - m_frames);
  if (count <= 0) return;
  uint8_t buffer[4096];
  int64_t done = 0;
  while (done < count) {
    const int64_t n = std::min<int64_t>(count - done, sizeof buffer / 4);
    for (int64_t i = 0; i < n * 2; ++i) put16(buffer + 2 * i, static_cast<uint16_t>(frames[2 * done + i]));
    std::fwrite(buffer, 4, static_cast<size_t>(n), m_file);
    done += n;
  }
  m_frames += count;
  update_header();
}

void WAV_FILE::write_silence(int64_t count) {
  const std::vector<int16_t> zero(2048, 0);
  while (count > 0) {
    const int64_t n = std::min<int64_t>(count, 1024);
    write(zero.data(), n);
    count -= n;
  }
}

void WAV_FILE::close() {
  if (!m_file) return;
  update_header();
  std::fclose(m_file);
  m_file = nullptr;
}

}  // namespace ves::audio

// A 16-bit stereo WAV file written as sound is produced; the header is kept
// true after every write, so the file is whole whenever the process ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace ves::audio {

class WAV_FILE {
 public:
  WAV_FILE() = default;
  WAV_FILE(const WAV_FILE&) = delete;
  WAV_FILE& operator=(const WAV_FILE&) = delete;
  ~WAV_FILE();

  // Creates (or empties) the file; false when it cannot be written.
  bool open(const std::string& path, int32_t rate);
  bool is_open() const { return m_file != nullptr; }
  // Appends interleaved stereo frames.
  void write(const int16_t* frames, int64_t count);
  // Appends silence.
  void write_silence(int64_t count);
  int64_t frames() const { return m_frames; }
  void close();

 private:
  void update_header();

  std::FILE* m_file = nullptr;
  int32_t m_rate = 0;
  int64_t m_frames = 0;
};

}  // namespace ves::audio

// One field list serves both directions of a saved record: the list is a
// template over the record and an I/O object, called with a RECORD_WRITER to
// put each field's bytes and with a RECORD_READER to take them, in file order
// and with the field's width in the call. Numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/data/byte_order.h"

namespace ves {

class RECORD_WRITER {
 public:
  explicit RECORD_WRITER(uint8_t* out) : m_pOut(out) {}
  void s32(int32_t v) {
    write_le32(m_pOut + m_At, uint32_t(v));
    m_At += 4;
  }
  void s16(int16_t v) {
    write_le16(m_pOut + m_At, uint16_t(v));
    m_At += 2;
  }
  template <size_t N>
  void s32(const int32_t (&values)[N]) {
    for (int32_t v : values) s32(v);
  }
  size_t size() const { return m_At; }

 private:
  uint8_t* m_pOut;
  size_t m_At = 0;
};

class RECORD_READER {
 public:
  explicit RECORD_READER(const uint8_t* in) : m_pIn(in) {}
  void s32(int32_t& v) {
    v = read_le32s(m_pIn + m_At);
    m_At += 4;
  }
  void s16(int16_t& v) {
    v = read_le16s(m_pIn + m_At);
    m_At += 2;
  }
  template <size_t N>
  void s32(int32_t (&values)[N]) {
    for (int32_t& v : values) s32(v);
  }
  size_t size() const { return m_At; }

 private:
  const uint8_t* m_pIn;
  size_t m_At = 0;
};

// Counts the bytes of a field list, so that a record's size can be pinned
// at compile time: static_assert(record_size<R>(list) == R_SIZE).
class RECORD_SIZER {
 public:
  constexpr void s32(int32_t) { m_At += 4; }
  constexpr void s16(int16_t) { m_At += 2; }
  template <size_t N>
  constexpr void s32(const int32_t (&)[N]) {
    m_At += 4 * N;
  }
  constexpr size_t size() const { return m_At; }

 private:
  size_t m_At = 0;
};

template <class RECORD, class LIST>
constexpr size_t record_size(LIST list) {
  RECORD_SIZER sizer;
  const RECORD record{};
  list(sizer, record);
  return sizer.size();
}

}  // namespace ves

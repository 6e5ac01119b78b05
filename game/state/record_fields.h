// One field list serves every direction of a saved record. A record's field
// list is a generic function of an I/O object and the record that names each
// field in file order with its width in the call:
//
//   inline constexpr auto mail_slot_fields = [](auto& io, auto& m) {
//     io.s16("countdown", m.m_Countdown);
//     ...
//   };
//
// Called with a RECORD_WRITER it puts each field's bytes, with a
// RECORD_READER it takes them, with a RECORD_SIZER it counts them (so that
// a static_assert pins the size), and the data tool prints the fields by
// name through an I/O object of its own. Numbers are little-endian.
//
// Field kinds: s32, s16 and u16 numbers; text (a fixed field of bytes that
// holds a NUL-terminated name); bytes (kept as they are: reserved space and
// padding). Each takes one field or an array of them, of any depth. A
// record inside a record, or an array of records, goes through record()
// with the inner record's field list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/data/byte_order.h"

namespace ves {

// The field kinds in terms of the derived object's operations:
//   number(name, value)       one s32, s16 or u16 (by the value's type)
//   chars(name, bytes, n)     one text field of n bytes
//   raw(name, bytes, n)       n bytes kept as they are
//   begin(name) / end()       a record inside a record (name null in a list)
//   begin_list(name) / end_list()   an array
// The base's defaults for the last four do nothing.
template <class D>
class FIELD_IO {
 public:
  template <class V>
  constexpr void s32(const char* name, V& v) {
    numbers<int32_t>(name, v);
  }
  template <class V>
  constexpr void s16(const char* name, V& v) {
    numbers<int16_t>(name, v);
  }
  template <class V>
  constexpr void u16(const char* name, V& v) {
    numbers<uint16_t>(name, v);
  }
  template <class V>
  constexpr void text(const char* name, V& v) {
    if constexpr (std::is_array_v<std::remove_extent_t<V>>) {
      self().begin_list(name);
      for (auto& e : v) text(nullptr, e);
      self().end_list();
    } else {
      static_assert(std::is_same_v<std::remove_cv_t<std::remove_extent_t<V>>, char>, "text is an array of char");
      self().chars(name, v, sizeof v);
    }
  }
  template <class V>
  constexpr void bytes(const char* name, V& v) {
    static_assert(std::is_same_v<std::remove_cv_t<std::remove_extent_t<V>>, uint8_t>, "bytes is an array of uint8_t");
    self().raw(name, v, sizeof v);
  }
  template <class R, class LIST>
  constexpr void record(const char* name, R& r, LIST list) {
    if constexpr (std::is_array_v<R>) {
      self().begin_list(name);
      for (auto& e : r) record(nullptr, e, list);
      self().end_list();
    } else {
      self().begin(name);
      list(self(), r);
      self().end();
    }
  }

  constexpr void begin(const char*) {}
  constexpr void end() {}
  constexpr void begin_list(const char*) {}
  constexpr void end_list() {}

 private:
  constexpr D& self() { return static_cast<D&>(*this); }
  template <class T, class V>
  constexpr void numbers(const char* name, V& v) {
    if constexpr (std::is_array_v<V>) {
      self().begin_list(name);
      for (auto& e : v) numbers<T>(nullptr, e);
      self().end_list();
    } else {
      static_assert(std::is_same_v<std::remove_cv_t<V>, T>, "the field's width in the call is the member's");
      self().number(name, v);
    }
  }
};

class RECORD_WRITER : public FIELD_IO<RECORD_WRITER> {
 public:
  explicit RECORD_WRITER(uint8_t* out) : m_pOut(out) {}
  void number(const char*, int32_t v) { put_le(uint32_t(v), 4); }
  void number(const char*, int16_t v) { put_le(uint16_t(v), 2); }
  void number(const char*, uint16_t v) { put_le(v, 2); }
  void chars(const char*, const char* v, size_t n) { raw(nullptr, v, n); }
  void raw(const char*, const void* v, size_t n) {
    std::memcpy(m_pOut + m_At, v, n);
    m_At += n;
  }
  size_t size() const { return m_At; }

 private:
  void put_le(uint32_t v, size_t n) {
    for (size_t i = 0; i < n; ++i) m_pOut[m_At++] = uint8_t(v >> (8 * i));
  }
  uint8_t* m_pOut;
  size_t m_At = 0;
};

class RECORD_READER : public FIELD_IO<RECORD_READER> {
 public:
  explicit RECORD_READER(const uint8_t* in) : m_pIn(in) {}
  void number(const char*, int32_t& v) {
    v = read_le32s(m_pIn + m_At);
    m_At += 4;
  }
  void number(const char*, int16_t& v) {
    v = read_le16s(m_pIn + m_At);
    m_At += 2;
  }
  void number(const char*, uint16_t& v) {
    v = read_le16(m_pIn + m_At);
    m_At += 2;
  }
  void chars(const char*, char* v, size_t n) { raw(nullptr, v, n); }
  void raw(const char*, void* v, size_t n) {
    std::memcpy(v, m_pIn + m_At, n);
    m_At += n;
  }
  size_t size() const { return m_At; }

 private:
  const uint8_t* m_pIn;
  size_t m_At = 0;
};

// Counts the bytes of a field list at compile time.
class RECORD_SIZER : public FIELD_IO<RECORD_SIZER> {
 public:
  constexpr void number(const char*, int32_t) { m_At += 4; }
  constexpr void number(const char*, int16_t) { m_At += 2; }
  constexpr void number(const char*, uint16_t) { m_At += 2; }
  constexpr void chars(const char*, const char*, size_t n) { m_At += n; }
  constexpr void raw(const char*, const void*, size_t n) { m_At += n; }
  constexpr size_t size() const { return m_At; }

 private:
  size_t m_At = 0;
};

// The bytes of a record's field list: static_assert(record_size<R>(list) == R_SIZE).
template <class RECORD, class LIST>
constexpr size_t record_size(LIST list) {
  RECORD_SIZER sizer;
  const RECORD record{};
  list(sizer, record);
  return sizer.size();
}

// A record's bytes from its field list, and back.
template <class RECORD, class LIST>
size_t write_record(const RECORD& record, LIST list, uint8_t* out) {
  RECORD_WRITER io(out);
  list(io, record);
  return io.size();
}
template <class RECORD, class LIST>
size_t read_record(const uint8_t* in, RECORD& record, LIST list) {
  RECORD_READER io(in);
  list(io, record);
  return io.size();
}

}  // namespace ves

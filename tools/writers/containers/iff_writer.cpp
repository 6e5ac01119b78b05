/*
 * Frames FORMs and chunks in one ByteWriter. Opening writes the ID with a size of 0 and pushes the
 * start on a stack; closing pops it and patches the real size in, so calls must nest properly and
 * finish needs an empty stack. Misuse aborts.
 */
#include "tools/writers/containers/iff_writer.h"

#include <cstdio>
#include <cstdlib>

namespace ves::tools {

// Misuse of the writer is a fault in the calling tool or test.
static void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "IffWriter: %s\n", what);
  std::abort();
}

void IffWriter::open(std::string_view id, bool form) {
  check(id.size() == 4, "an ID has four bytes");
  open_.push_back({out_.size(), form});
  out_.text(id).be32(0);
}

void IffWriter::close(bool form) {
  check(!open_.empty() && open_.back().form == form, "end of a FORM or chunk that is not open");
  const Open o = open_.back();
  open_.pop_back();
  // Leaves out the 8 bytes of ID and size. A chunk with 5 bytes of data gets size 5 and then a pad
  // byte, which its own size omits but the enclosing FORM's size includes.
  const size_t size = out_.size() - o.start - 8;
  out_.patch_be32(o.start + 4, uint32_t(size));
  if (size & 1) out_.u8(0);
}

IffWriter& IffWriter::begin_form(std::string_view type) {
  check(type.size() == 4, "a FORM type has four bytes");
  open("FORM", true);
  out_.text(type);
  return *this;
}

IffWriter& IffWriter::end_form() {
  close(true);
  return *this;
}

IffWriter& IffWriter::chunk(std::string_view id, const Bytes& data) {
  begin_chunk(id).bytes(data);
  return end_chunk();
}

IffWriter& IffWriter::chunk(std::string_view id, std::string_view data) {
  begin_chunk(id).text(data);
  return end_chunk();
}

ByteWriter& IffWriter::begin_chunk(std::string_view id) {
  open(id, false);
  return out_;
}

IffWriter& IffWriter::end_chunk() {
  close(false);
  return *this;
}

Bytes IffWriter::finish() {
  check(open_.empty(), "a FORM or chunk is still open");
  return out_.take();
}

}  // namespace ves::tools

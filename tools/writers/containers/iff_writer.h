// Writes IFF files: FORMs nested to any depth and chunks, each chunk a
// 4-byte ID, a big-endian size, its data and a pad byte when the size is odd.
//
//   IffWriter w;
//   w.begin_form("TEST");
//   w.chunk("NAME", ByteWriter().zstring("demo").take());
//   w.begin_chunk("DATA").le32(7);  // fields written in place
//   w.end_chunk();
//   w.end_form();
//   Bytes file = w.finish();
#pragma once

#include <string_view>
#include <vector>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

class IffWriter {
 public:
  IffWriter& begin_form(std::string_view type);
  IffWriter& end_form();
  IffWriter& chunk(std::string_view id, const Bytes& data);
  IffWriter& chunk(std::string_view id, std::string_view data);
  // Opens a chunk whose data is written into the returned writer; sizes are
  // patched by end_chunk.
  ByteWriter& begin_chunk(std::string_view id);
  IffWriter& end_chunk();
  // Bytes as they are, without framing (for damaged fixtures).
  ByteWriter& raw() { return out_; }

  // The current length of the file.
  size_t size() const { return out_.size(); }
  // The whole file; every FORM and chunk must be closed.
  Bytes finish();

 private:
  void open(std::string_view id, bool form);
  void close(bool form);
  struct Open {
    size_t start;
    bool form;
  };
  ByteWriter out_;
  std::vector<Open> open_;
};

}  // namespace ves::tools

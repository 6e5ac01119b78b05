// A scratch directory for tests and tools: a new directory under the
// system's temporary directory, removed with everything in it when the
// object goes. While it lives it can be the file layer's current directory.
#pragma once

#include <string>

#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

class ScratchDir {
 public:
  // Creates the directory; with make_current it becomes the file layer's
  // current directory until the object goes.
  explicit ScratchDir(bool make_current = true);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  // The host path of a file in it.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes a file in it (name relative to it); aborts on failure.
  std::string write(const std::string& name, const Bytes& bytes) const;

 private:
  std::string path_;
  std::string saved_;  // the current directory before, when made current
};

}  // namespace ves::tools

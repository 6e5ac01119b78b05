/*
 * Makes a uniquely named directory with mkdtemp, optionally points the file layer at it, and
 * undoes both in the destructor. Setup and write failures abort.
 */
#include "tools/common/scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/os/files.h"
#include "tools/common/file_bytes.h"

namespace ves::tools {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(bool make_current) {
  std::string pattern = (fs::temp_directory_path() / "vessarion-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("ScratchDir: mkdtemp");
    std::abort();
  }
  path_ = pattern;
  if (make_current) {
    saved_ = files::current_dir();
    files::set_current_dir(path_);
  }
}

ScratchDir::~ScratchDir() {
  // An empty saved_ means the current directory was left alone; otherwise it is restored before
  // the removal.
  if (!saved_.empty()) files::set_current_dir(saved_);
  std::error_code ec;
  // The error_code overload reports failure without throwing from the destructor.
  fs::remove_all(path_, ec);
}

std::string ScratchDir::write(const std::string& name, const Bytes& bytes) const {
  std::string p = file(name);
  fs::create_directories(fs::path(p).parent_path());
  if (!write_file(p, bytes)) {
    std::fprintf(stderr, "ScratchDir: cannot write %s\n", p.c_str());
    std::abort();
  }
  return p;
}

}  // namespace ves::tools

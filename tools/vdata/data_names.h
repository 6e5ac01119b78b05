// Names of data as vdata takes them:
//   FILE               a file, walked or read whole
//   FILE@OFFSET        the chunk whose header starts at OFFSET (decimal, as
//                      the iff listing prints it) inside an IFF file
//   ARCHIVE:MEMBER     a member of a BIGF archive, then treated like a file
//   ARCHIVE:MEMBER@OFFSET
// A name that is an existing file is always taken whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/iff_file.h"
#include "tools/writers/containers/byte_writer.h"

namespace ves::tools {

struct DataName {
  std::string file;    // host path of the file or archive
  std::string member;  // the archive member; empty for a plain file
  std::optional<int64_t> offset;
};

// Splits a name into its parts; empty with a reason in error when malformed.
std::optional<DataName> parse_data_name(const std::string& name, std::string* error = nullptr);

// Opens the file or archive member of a name in f through the file layer
// (the file's directory becomes current). A missing file or member ends the
// program as the game would ("Open failed on file: ...", exit code 1).
// Builds the engine's heaps on first use.
void open_data(IFF_FILE& f, const DataName& name);

// Moves f to the chunk whose header starts at offset and stands at its data
// (a FORM's data starts with its type). False when no chunk starts there.
bool seek_chunk(IFF_FILE& f, int64_t offset);

// Opens a name in f and stands at the data it stands for, as the current
// chunk: the chunk at its offset, or the whole file or member as one chunk
// (ID 0). False, with the reason in *error, when no chunk starts at the
// offset.
bool open_data_chunk(IFF_FILE& f, const DataName& name, std::string* error);

// The bytes a name stands for: the chunk's data, or the whole file or
// member. Empty, with the reason in *error, when the name is malformed or no
// chunk starts at its offset. A missing file, or a chunk that claims more
// bytes than the file holds, ends as the game's loads do; a chunk cut short
// by the end of the data is zero-filled.
std::optional<Bytes> load_data(const std::string& name, std::string* error);

// Makes the directory of a host path current and returns the file's name.
std::string enter_dir_of(const std::string& path);

// Builds the engine's heaps unless they are built: the file object and the
// engine's loaders allocate from them.
void data_memory();

}  // namespace ves::tools

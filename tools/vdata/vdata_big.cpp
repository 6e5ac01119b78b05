// vdata big [--json] ARCHIVE: the members of a BIGF archive.
// vdata big ARCHIVE MEMBER: a member's bytes on standard output (MEMBER is a
// name, matched without regard to case, or else an index).
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/data/bigfile.h"
#include "engine/memory/memory.h"
#include "platform/os/files.h"
#include "tools/vdata/data_names.h"
#include "tools/vdata/json_text.h"
#include "tools/vdata/vdata_command.h"

namespace {

const char* status_text(int32_t status) {
  switch (status) {
    case BIGF_CANNOT_OPEN: return "cannot be opened";
    case BIGF_NOT_BIGF: return "does not start with BIGF";
    case BIGF_NO_MEMORY: return "no memory for the member";
    case BIGF_NO_MEMBER: return "no such member";
    case BIGF_BAD_DIRECTORY: return "directory does not fit the file";
    case BIGF_READ_FAILED: return "read failed";
    case BIGF_TOO_LARGE: return "member too large";
  }
  return "ok";
}

// The name is found by its offset from the start of the directory and is not copied, so the
// pointer is good only as long as b's directory is.
const char* member_name(const BigFile& b, int32_t k) {
  return reinterpret_cast<const char*>(b.m_pDirectory + b.m_pEntries[k].m_NameAt);
}

// Such a member is still listed, with a mark; run also uses this test to explain a failed load.
bool past_end(const BigFile& b, int32_t k) { return !bigf_member_inside(b.m_pEntries[k], uint64_t(b.m_FileSize)); }

void list(const BigFile& b, const char* name, bool json) {
  if (json) {
    std::printf("{\"archive\": %s, \"count\": %d, \"directory_length\": %d, \"members\": [",
                ves::tools::json_string(name).c_str(), b.m_nEntries, b.m_DirectoryLength);
    for (int32_t k = 0; k < b.m_nEntries; ++k)
      std::printf("%s{\"index\": %d, \"name\": %s, \"offset\": %u, \"size\": %u%s}", k ? ", " : "", k,
                  ves::tools::json_string(member_name(b, k)).c_str(), b.m_pEntries[k].m_Offset,
                  b.m_pEntries[k].m_Size, past_end(b, k) ? ", \"past_end\": true" : "");
    std::printf("]}\n");
    return;
  }
  std::printf("%6s %10s %10s  %s\n", "index", "offset", "size", "name");
  for (int32_t k = 0; k < b.m_nEntries; ++k)
    std::printf("%6d %10u %10u  %s%s\n", k, b.m_pEntries[k].m_Offset, b.m_pEntries[k].m_Size,
                ves::tools::latin1_text(member_name(b, k)).c_str(),
                past_end(b, k) ? "  (runs past the end of the archive)" : "");
}

// The member named, else the index written; -1 when neither.
int32_t find_member(const BigFile& b, const std::string& member) {
  // Names are tried before indexes, so if a member is called "7", asking for 7 gives that member
  // and not the entry at index 7.
  int32_t k = bigf_find(b.m_pDirectory, b.m_pEntries, uint32_t(b.m_nEntries), member.c_str());
  if (k >= 0) return k;
  // Nine digits at most keep std::stoi in range: 999999999 fits an int, while a ten-digit number
  // may not and would throw. A sign is no digit, so "-1" is turned away here too.
  if (member.empty() || member.size() > 9 || member.find_first_not_of("0123456789") != std::string::npos) return -1;
  k = std::stoi(member);
  return k < b.m_nEntries ? k : -1;
}

int run(int argc, char** argv) {
  bool json = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--json"))
      json = true;
    else
      args.push_back(argv[i]);
  }
  // --json may stand anywhere among the arguments, but not with a member, whose output is its
  // plain bytes.
  if (args.empty() || args.size() > 2 || (json && args.size() == 2)) {
    std::fprintf(stderr, "usage: vdata big [--json] ARCHIVE | vdata big ARCHIVE MEMBER\n");
    return 2;
  }
  ves::tools::data_memory();
  // The archive is opened by the name returned here, while the messages printed below keep the
  // path as it was typed.
  const std::string file = ves::tools::enter_dir_of(args[0]);
  BigFile b;
  if (!b.bigfile_open(file.c_str())) {
    if (b.m_Status == BIGF_CANNOT_OPEN) {
      std::string upper = file;
      // The cast matters because std::toupper is undefined for negative values, which a plain char
      // above 0x7F can have.
      for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
      iff_fatal("Open failed on file: %s\n", upper.c_str());
    }
    std::fprintf(stderr, "vdata big: %s: %s\n", args[0].c_str(), status_text(b.m_Status));
    return 1;
  }
  if (args.size() == 1) {
    list(b, args[0].c_str(), json);
    return 0;
  }
  const int32_t k = find_member(b, args[1]);
  if (k < 0) {
    std::string upper = args[1];
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    // The load below relies on this call not returning, as k is still negative here.
    iff_fatal("Open failed on file: %s\n", upper.c_str());
  }
  auto* bytes = static_cast<uint8_t*>(b.bigfile_load_entry(k));
  if (!bytes) {
    // The bounds test goes first because it gives a more exact reason than the archive's status.
    std::fprintf(stderr, "vdata big: %s: member %d: %s\n", args[0].c_str(), k,
                 past_end(b, k) ? "runs past the end of the archive" : status_text(b.m_Status));
    return 1;
  }
  // m_CurrentSize is read after the load, as the length of the member just loaded. A short write,
  // such as to a full disk, makes the exit code 1, but the buffer is freed either way.
  const bool ok = std::fwrite(bytes, 1, size_t(b.m_CurrentSize), stdout) == size_t(b.m_CurrentSize);
  mem_free(bytes);
  return ok ? 0 : 1;
}

}  // namespace

VDATA_COMMAND(big, "big", "[--json] ARCHIVE | ARCHIVE MEMBER", run);

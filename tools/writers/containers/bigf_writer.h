// Writes BIGF archives (engine/bigfile.h): the 16-byte header, the directory
// of {offset, size, name} entries and the members' bytes in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ves::tools {

struct BIGF_MEMBER {
  std::string m_Name;
  std::vector<uint8_t> m_Bytes;
};

std::vector<uint8_t> bigf_archive(const std::vector<BIGF_MEMBER>& members);

}  // namespace ves::tools

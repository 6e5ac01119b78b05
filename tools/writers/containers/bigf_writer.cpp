/*
 * Builds a BIGF archive in memory. The directory is sized first, so a member's offset is simply
 * the length of the output when its bytes are appended; the total size goes in last.
 */
#include "tools/writers/containers/bigf_writer.h"

#include <algorithm>

#include "engine/data/byte_order.h"

namespace ves::tools {

std::vector<uint8_t> bigf_archive(const std::vector<BIGF_MEMBER>& members) {
  size_t directory = 16;
  // An entry is 8 bytes of offset and size, the name and a NUL: one member named "a.b" gives 16 +
  // 12 = 28.
  for (const BIGF_MEMBER& m : members) directory += 8 + m.m_Name.size() + 1;
  std::vector<uint8_t> out(directory);
  out[0] = 'B';
  out[1] = 'I';
  out[2] = 'G';
  out[3] = 'F';
  write_be32(&out[8], uint32_t(members.size()));
  write_be32(&out[12], uint32_t(directory));
  size_t entry = 16;
  for (const BIGF_MEMBER& m : members) {
    write_be32(&out[entry], uint32_t(out.size()));
    write_be32(&out[entry + 4], uint32_t(m.m_Bytes.size()));
    std::copy(m.m_Name.begin(), m.m_Name.end(), out.begin() + long(entry) + 8);
    entry += 8 + m.m_Name.size() + 1;
    out.insert(out.end(), m.m_Bytes.begin(), m.m_Bytes.end());
  }
  write_be32(&out[4], uint32_t(out.size()));
  return out;
}

}  // namespace ves::tools

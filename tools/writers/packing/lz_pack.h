// The LZ packer: finds matches in a 128 KiB window with hash chains and
// writes the command stream that engine/lz_unpack.h reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ves::tools {

// How often the packer used each kind of command.
struct LZ_PACK_STATS {
  size_t m_Short = 0;        // 2-byte match commands
  size_t m_Medium = 0;       // 3-byte match commands
  size_t m_Long = 0;         // 4-byte match commands
  size_t m_LiteralRuns = 0;  // literal-only commands
  size_t m_EndLiterals = 0;  // literals carried by the end command (0-3)
};

// Packs data (at most 0xFFFFFF bytes; larger input is a programming error and
// aborts). With long_header the header carries the extra 3-byte field (the
// packed length).
std::vector<uint8_t> lz_pack(const uint8_t* data, size_t size, bool long_header = false,
                             LZ_PACK_STATS* stats = nullptr);

inline std::vector<uint8_t> lz_pack(const std::vector<uint8_t>& data, bool long_header = false,
                                    LZ_PACK_STATS* stats = nullptr) {
  return lz_pack(data.data(), data.size(), long_header, stats);
}

// The bytes an LZ stream unpacks to; empty when the stream is bad.
std::optional<std::vector<uint8_t>> lz_unpack_bytes(const std::vector<uint8_t>& packed);

}  // namespace ves::tools

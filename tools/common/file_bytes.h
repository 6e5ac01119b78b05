// Whole-file reads and writes for the tools and tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ves::tools {

using Bytes = std::vector<uint8_t>;

std::optional<Bytes> read_file(const std::string& path);
bool write_file(const std::string& path, const Bytes& bytes);
bool write_file(const std::string& path, const std::string& text);

}  // namespace ves::tools

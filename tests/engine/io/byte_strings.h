#pragma once
// The bytes of integers as file formats store them, for building crafted files.

#include <cstdint>
#include <string>

namespace zal_io_test {

inline std::string le16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
inline std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
inline std::string le64(std::uint64_t v) { return le32(std::uint32_t(v)) + le32(std::uint32_t(v >> 32)); }
inline std::string be16(unsigned v) { return {char((v >> 8) & 0xFF), char(v & 0xFF)}; }
inline std::string be32(std::uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }

}  // namespace zal_io_test

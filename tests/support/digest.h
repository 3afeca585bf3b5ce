#pragma once
// A 64-bit FNV-1a digest, to compare large outputs with values recorded in a test.
#include <cstddef>
#include <cstdint>

namespace tarnwick::testing {

inline std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

}  // namespace tarnwick::testing

#pragma once
// Names of parameters, states and layers as integer hashes, so per-frame calls can skip strings.

#include <cstdint>
#include <string_view>

/// 32-bit FNV-1a of the name; stable across runs and builds. The empty name hashes to 0.
constexpr int AnimatorHash(std::string_view name) {
  if (name.empty()) return 0;
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

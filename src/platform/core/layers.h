#pragma once
// Layer names (0..31). The built-in names are always there; content/layers.json adds the game's.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Layers {

inline constexpr int Count = 32;

/// The layer number of a name, or nullopt.
std::optional<int> Find(std::string_view name);
/// The layer number of a name, -1 when there is none.
int NameToLayer(std::string_view name);
/// "" for a layer without a name.
const std::string& LayerToName(int layer);
/// Names a layer (content setup).
void SetName(int layer, std::string name);
/// Back to the built-in names only: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
void ResetToBuiltIn();

}  // namespace Layers

/// A set of layers, one bit per layer.
struct LayerMask {
  std::uint32_t value = 0;

  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  friend bool operator==(const LayerMask&, const LayerMask&) = default;

  static LayerMask All() { return {0xFFFFFFFFu}; }
  static LayerMask None() { return {0}; }
};

/*
 * Keeps one process-wide table of 32 layer names, filled with the built-in ones on first use, and
 * looks it up by name or by number.
 */
#include "platform/core/layers.h"

namespace {
std::array<std::string, Layers::Count>& Names() {
  static std::array<std::string, Layers::Count> names = [] {
    std::array<std::string, Layers::Count> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

namespace Layers {

std::optional<int> Find(std::string_view name) {
  // Unnamed layers hold empty strings, so without this test an empty name would match the first of
  // them, layer 3 in the built-in table.
  if (name.empty()) return std::nullopt;
  const auto& names = Names();
  for (int i = 0; i < Count; ++i)
    if (names[i] == name) return i;
  return std::nullopt;
}

int NameToLayer(std::string_view name) { return Find(name).value_or(-1); }

const std::string& LayerToName(int layer) {
  // Static because the function returns a reference, which must stay valid after the call.
  static const std::string none;
  return (layer >= 0 && layer < Count) ? Names()[layer] : none;
}

void SetName(int layer, std::string name) {
  if (layer >= 0 && layer < Count) Names()[layer] = std::move(name);
}

void ResetToBuiltIn() {
  auto& names = Names();
  for (auto& n : names) n.clear();
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
}

}  // namespace Layers

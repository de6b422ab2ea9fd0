/*
 * Reads layers.json into the layer names and the collision matrix, and holds that matrix.
 * LoadLayers resets both, collects names and ignored pairs into local containers, and applies them
 * only when no error was found. Pairs are read after names because they may mention a layer named
 * in the same file. The matrix is a single function static with one bit mask per layer, shared by
 * LoadLayers and the LayerCollisions functions.
 */
#include "platform/content/layers_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <utility>
#include <vector>

#include "platform/content/content_folder.h"
#include "platform/content/context.h"
#include "platform/core/layers.h"

namespace {

constexpr const char* kFile = "layers.json";
// The error message in LoadLayers spells this limit out as 8, so the two must change together.
constexpr int kFirstGameLayer = 8;

// Bit b of masks[a] is set while layers a and b collide. The static is filled on first use with
// every bit set, so no setup call is needed.
std::array<std::uint32_t, Layers::Count>& CollisionMasks() {
  static std::array<std::uint32_t, Layers::Count> masks = [] {
    std::array<std::uint32_t, Layers::Count> all{};
    all.fill(0xFFFFFFFFu);
    return all;
  }();
  return masks;
}

// "ignoreCollisions": [["A", "B"], ...] with names that are built in or named in this file.
std::vector<std::pair<int, int>> ReadIgnoredPairs(const Json& document, const std::map<int, std::string>& names,
                                                  ReadContext& ctx) {
  std::vector<std::pair<int, int>> pairs;
  // The key is optional, and a document that is not an object has already been reported by
  // LoadLayers.
  if (!document.is_object() || !document.contains("ignoreCollisions")) return pairs;
  auto scope = ctx.Enter("ignoreCollisions");
  const Json& list = document["ignoreCollisions"];
  if (!list.is_array()) {
    ctx.Expected("a list of layer name pairs [[\"A\", \"B\"], ...]", list);
    return pairs;
  }
  // Names from this file are searched separately because they are not handed to Layers until the
  // whole file has proved valid.
  auto layerOf = [&](const std::string& name) -> std::optional<int> {
    if (auto builtIn = Layers::Find(name)) return builtIn;
    for (const auto& [number, named] : names)
      if (named == name) return number;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto entry = ctx.Enter(i);
    const Json& pair = list[i];
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      ctx.Expected("a pair of layer names [\"A\", \"B\"]", pair);
      continue;
    }
    std::optional<int> layers[2];
    // Both sides are looked up before the pair is dropped, so two unknown names give two errors,
    // the second at /ignoreCollisions/0/1 for the first pair.
    for (std::size_t side = 0; side < 2; ++side) {
      layers[side] = layerOf(pair[side].get<std::string>());
      if (!layers[side]) {
        auto at = ctx.Enter(side);
        ctx.Error("unknown layer " + pair[side].dump());
      }
    }
    if (layers[0] && layers[1]) pairs.emplace_back(*layers[0], *layers[1]);
  }
  return pairs;
}

// The whole key has to be a number: "12" gives 12, while "12x", an empty key or a value too large
// for int gives nothing.
std::optional<int> LayerNumber(const std::string& key) {
  int number = -1;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), number);
  if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return number;
}

}  // namespace

bool LoadLayers(LoadErrors& errors) {
  // Reset first, so a missing file or a failed load leaves the built-in names and a matrix where
  // everything collides.
  Layers::ResetToBuiltIn();
  LayerCollisions::Reset();
  std::error_code ec;
  if (Content::Root().empty() || !std::filesystem::exists(Content::Root() / kFile, ec)) return true;

  // Kept apart from `errors`, which may already hold errors of other files that must not make this
  // load fail.
  LoadErrors found;
  std::optional<Json> document = Content::ReadJson(kFile, found);
  std::map<int, std::string> names;
  std::vector<std::pair<int, int>> ignored;
  if (document) {
    ReadContext ctx(kFile, found);
    if (!document->is_object()) {
      ctx.Expected("an object {\"layers\": {...}}", *document);
    } else {
      for (const auto& [key, value] : document->items()) {
        if (key == "layers" || key == "ignoreCollisions") continue;
        auto scope = ctx.Enter(key);
        ctx.Error("unknown key " + QuoteJson(key) + " (layers.json has \"layers\")");
      }
      auto scope = ctx.Enter("layers");
      Json layers = document->value("layers", Json());
      if (!layers.is_object()) {
        ctx.Expected("an object of layer number to name", layers);
        // nlohmann iterates a lone number or string as one element, so a wrong value is replaced
        // by an empty object to keep the loop below from running on it.
        layers = Json::object();
      }
      for (const auto& [key, value] : layers.items()) {
        auto entry = ctx.Enter(key);
        const std::optional<int> number = LayerNumber(key);
        if (!number || *number < kFirstGameLayer || *number >= Layers::Count) {
          ctx.Error("expected a layer number from 8 to 31 (0 to 7 are built in), got " + QuoteJson(key));
          continue;
        }
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
          ctx.Expected("a layer name", value);
          continue;
        }
        const std::string& name = value.get_ref<const std::string&>();
        const auto builtIn = Layers::Find(name);
        const bool taken = builtIn || std::any_of(names.begin(), names.end(), [&](const auto& n) { return n.second == name; });
        if (taken) {
          ctx.Error("layer name " + value.dump() + " is used twice");
          continue;
        }
        names[*number] = name;
      }
    }
    // Runs even after errors in the names, so one load reports the problems of both parts.
    ignored = ReadIgnoredPairs(*document, names, ctx);
  }
  if (!found.empty()) {
    errors.Append(found);
    return false;
  }
  for (auto& [number, name] : names) Layers::SetName(number, std::move(name));
  for (const auto& [a, b] : ignored) LayerCollisions::SetIgnored(a, b, true);
  return true;
}

namespace LayerCollisions {

std::uint32_t MaskOf(int layer) {
  if (layer < 0 || layer >= Layers::Count) return 0;
  return CollisionMasks()[static_cast<std::size_t>(layer)];
}

// layerB is checked here because shifting by 32 or more is undefined; a bad layerA gets an empty
// mask from MaskOf and so also counts as ignored.
bool Ignored(int layerA, int layerB) {
  if (layerB < 0 || layerB >= Layers::Count) return true;
  return (MaskOf(layerA) & (1u << layerB)) == 0;
}

// Writes both directions to keep the matrix symmetric. Ignoring 8 and 9 in a full matrix leaves
// masks[8] at 0xFFFFFDFF and masks[9] at 0xFFFFFEFF. A layer may be paired with itself.
void SetIgnored(int layerA, int layerB, bool ignored) {
  if (layerA < 0 || layerA >= Layers::Count || layerB < 0 || layerB >= Layers::Count) return;
  auto& masks = CollisionMasks();
  const auto a = static_cast<std::size_t>(layerA), b = static_cast<std::size_t>(layerB);
  if (ignored) {
    masks[a] &= ~(1u << layerB);
    masks[b] &= ~(1u << layerA);
  } else {
    masks[a] |= 1u << layerB;
    masks[b] |= 1u << layerA;
  }
}

void Reset() { CollisionMasks().fill(0xFFFFFFFFu); }

}  // namespace LayerCollisions

#include "platform/content/layers_file.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "platform/content/content_folder.h"
#include "platform/content/context.h"
#include "platform/core/layers.h"

namespace {

constexpr const char* kFile = "layers.json";
constexpr int kFirstGameLayer = 8;

std::optional<int> LayerNumber(const std::string& key) {
  int number = -1;
  const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), number);
  if (ec != std::errc() || end != key.data() + key.size()) return std::nullopt;
  return number;
}

}  // namespace

bool LoadLayers(LoadErrors& errors) {
  Layers::ResetToBuiltIn();
  std::error_code ec;
  if (Content::Root().empty() || !std::filesystem::exists(Content::Root() / kFile, ec)) return true;

  LoadErrors found;
  std::optional<Json> document = Content::ReadJson(kFile, found);
  std::map<int, std::string> names;
  if (document) {
    ReadContext ctx(kFile, found);
    if (!document->is_object()) {
      ctx.Expected("an object {\"layers\": {...}}", *document);
    } else {
      for (const auto& [key, value] : document->items()) {
        if (key == "layers") continue;
        auto scope = ctx.Enter(key);
        ctx.Error("unknown key " + Json(key).dump() + " (layers.json has \"layers\")");
      }
      auto scope = ctx.Enter("layers");
      Json layers = document->value("layers", Json());
      if (!layers.is_object()) {
        ctx.Expected("an object of layer number to name", layers);
        layers = Json::object();
      }
      for (const auto& [key, value] : layers.items()) {
        auto entry = ctx.Enter(key);
        const std::optional<int> number = LayerNumber(key);
        if (!number || *number < kFirstGameLayer || *number >= Layers::Count) {
          ctx.Error("expected a layer number from 8 to 31 (0 to 7 are built in), got " + Json(key).dump());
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
  }
  if (!found.empty()) {
    errors.Append(found);
    return false;
  }
  for (auto& [number, name] : names) Layers::SetName(number, std::move(name));
  return true;
}

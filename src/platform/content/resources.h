#pragma once
// Assets looked up by name under content/resources/ (icons, texts and prefabs the game loads by
// name rather than from a field):
//   auto coin = Resources::Load<Prefab>("Coin");   // content/resources/.../Coin.json
// A plain name matches the first file, in sorted path order through every subfolder, whose file
// name before the first '.' is that name; a name with '/' ("icons/coin") matches that relative
// path without its extension.

#include <optional>
#include <string>
#include <string_view>

#include "platform/content/asset.h"
#include "platform/core/log.h"

namespace Resources {

/// The content path of the named resource ("resources/icons/Coin.png"), or nullopt.
std::optional<std::string> FindPath(std::string_view name);

/// Loads the named resource through its asset loader; nullptr with an error line when there is
/// none or it does not load.
template <class T>
std::shared_ptr<T> Load(std::string_view name) {
  const std::optional<std::string> path = FindPath(name);
  if (!path) {
    Debug::LogError("Resources: nothing named \"" + std::string(name) + "\" under resources/");
    return nullptr;
  }
  LoadErrors errors;
  std::shared_ptr<T> asset = Assets::Load<T>(*path, errors);
  for (const LoadError& e : errors.all()) Debug::LogError("Resources: " + e.ToString());
  return asset;
}

}  // namespace Resources

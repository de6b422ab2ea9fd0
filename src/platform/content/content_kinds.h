#pragma once
// Which kind each content file is, so content validation can load every file the game may read by
// path or by name instead of finding a broken one when a level asks for it. A kind is a folder
// (with everything below it; "" for every folder) and a full extension, taken from the first '.'
// of the file name: "anim/humanoid.controller.json" has ".controller.json" and never counts as a
// plain ".json" file. Each folder's Register<Folder>Types() adds its kinds next to its loaders:
//   Assets::RegisterLoader<Material>("material", &Material::Load);
//   ContentKinds::AddAsset<Material>("materials", ".json");
//   ContentKinds::Reserve("materials", {".json"});  // any other file there is a mistake

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/load_error.h"

/// Loads one content file to check it, adding every problem to errors (named by the content path).
using ContentCheck = std::function<void(const std::string& contentPath, LoadErrors& errors)>;

struct ContentKind {
  std::string folder;     // content path of a folder, "" for every folder
  std::string extension;  // from the file name's first '.', ".clip.json"
  std::string name;       // "animation clip", for messages
  ContentCheck check;
};

namespace ContentKinds {

/// Adds a kind; one added again for the same folder and extension replaces it.
void Add(ContentKind kind);

/// Adds a kind checked by loading it through T's asset loader; call after Assets::RegisterLoader<T>
/// (the kind takes the loader's name).
template <class T>
void AddAsset(std::string folder, std::string extension) {
  Add({std::move(folder), std::move(extension), AssetLoaders<T>::kind(),
       [](const std::string& contentPath, LoadErrors& errors) { Assets::Load<T>(contentPath, errors); }});
}

/// Says that every file under `folder` has one of `extensions`; validation reports any other.
void Reserve(std::string folder, std::vector<std::string> extensions);

/// The full extension of a content path's file name (".controller.json"); "" when it has no '.'.
std::string ExtensionOf(std::string_view contentPath);

/// The kind of a content path: of the deepest folder holding it with its extension; nullopt for none.
std::optional<ContentKind> Find(std::string_view contentPath);

/// When a content path lies under a reserved folder and has none of its extensions: why not
/// ("anim/ holds only .avatar.json, .clip.json files"); nullopt when the file may be there.
std::optional<std::string> MisplacedReason(std::string_view contentPath);

}  // namespace ContentKinds

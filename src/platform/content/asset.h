#pragma once
// Shared assets loaded from content files by path ("audio/fire.wav", "prefabs/bullet.json"):
// loaded once per engine content folder, shared by every user, alive while anything holds them
// (the cache holds them for the life of the content folder). Each asset type registers a loader.
// The cache may be used from the loading thread; loaders must not touch the running scene.

#include <filesystem>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/content/load_error.h"

template <class T>
using Asset = std::shared_ptr<T>;

/// Reads one asset of type T from a file; reports problems into errors (with the content path as file).
template <class T>
using AssetLoader = std::function<std::shared_ptr<T>(const std::filesystem::path& file, const std::string& contentPath,
                                                     LoadErrors& errors)>;

template <class T>
struct AssetLoaders {
  static inline AssetLoader<T> loader;
  static inline std::string kindName;
  static std::string kind() { return kindName.empty() ? std::string("asset") : kindName; }
};

namespace Assets {

/// Registers how T is loaded; `kind` names it in messages ("sound clip", "prefab").
template <class T>
void RegisterLoader(std::string kind, AssetLoader<T> loader) {
  AssetLoaders<T>::kindName = std::move(kind);
  AssetLoaders<T>::loader = std::move(loader);
}

// Type-erased cache (assets.cpp), keyed by type and normalised content path.
std::shared_ptr<void> FindCached(std::type_index type, const std::string& contentPath);
/// Caches an asset; returns the cached one (an asset another thread stored first wins).
std::shared_ptr<void> Store(std::type_index type, const std::string& contentPath, std::shared_ptr<void> asset);
/// Resolves a content path inside the current content folder; errors for absolute paths, "..",
/// and missing files.
std::optional<std::filesystem::path> Resolve(std::string_view contentPath, LoadErrors& errors);
/// The content path an asset was loaded from, "" when it was made at run time.
std::string PathOf(const void* asset);
/// Forgets every cached asset (a new content folder).
void ClearCache();
/// The content paths of every cached asset of one type, sorted.
std::vector<std::string> CachedPaths(std::type_index type);

/// Loads (or returns the cached) asset of type T at a content path; nullptr with errors on failure.
template <class T>
std::shared_ptr<T> Load(std::string_view contentPath, LoadErrors& errors) {
  const std::string path(contentPath);
  if (auto cached = FindCached(typeid(T), path)) return std::static_pointer_cast<T>(cached);
  if (!AssetLoaders<T>::loader) {
    errors.Add(path, "", "no loader for " + AssetLoaders<T>::kind() + " files");
    return nullptr;
  }
  auto file = Resolve(path, errors);
  if (!file) return nullptr;
  std::shared_ptr<T> asset = AssetLoaders<T>::loader(*file, path, errors);
  if (!asset) return nullptr;
  return std::static_pointer_cast<T>(Store(typeid(T), path, asset));
}

}  // namespace Assets

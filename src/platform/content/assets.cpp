/*
 * Keeps one process-wide asset cache, plus a reverse table from an asset's address to its content
 * path. Assets::Load asks FindCached first and calls Store after the loader has run; the mutex is
 * taken inside each call, so it is not held while a file loads.
 */
#include "platform/content/asset.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/content/content_folder.h"

namespace {

struct Cache {
  std::mutex mutex;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
  std::unordered_map<const void*, std::string> paths;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

namespace Assets {

std::shared_ptr<void> FindCached(std::type_index type, const std::string& contentPath) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  auto it = cache.assets.find({type, contentPath});
  return it == cache.assets.end() ? nullptr : it->second;
}

std::shared_ptr<void> Store(std::type_index type, const std::string& contentPath, std::shared_ptr<void> asset) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  // Two threads can both miss and load the same path. The first asset stored stays, both callers
  // get it, and the loser's address is not recorded.
  auto [it, added] = cache.assets.try_emplace({type, contentPath}, asset);
  if (added) cache.paths[asset.get()] = contentPath;
  return it->second;
}

std::optional<std::filesystem::path> Resolve(std::string_view contentPath, LoadErrors& errors) {
  return Content::Resolve(contentPath, errors);
}

std::string PathOf(const void* asset) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  auto it = cache.paths.find(asset);
  return it == cache.paths.end() ? std::string() : it->second;
}

std::vector<std::string> CachedPaths(std::type_index type) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  std::vector<std::string> paths;
  for (const auto& [key, asset] : cache.assets)
    if (key.first == type) paths.push_back(key.second);
  return paths;  // the map is ordered by type, then path
}

void ClearCache() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  // Both tables go under one lock: a leftover address could be reused and report another asset's
  // path.
  cache.assets.clear();
  cache.paths.clear();
}

}  // namespace Assets

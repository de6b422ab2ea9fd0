/*
 * Turns a resource name into a content path by listing the resources folder and comparing file
 * names. FindPath is the way in: it answers from a shared cache when it can, and otherwise has
 * Search go through the listing that ResourceFiles made. One mutex is held for the whole call, so
 * threads never see the cache half filled. A change of Content::Root() empties it.
 */
#include "platform/content/resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/content/content_folder.h"

namespace {

// Every file under resources/, relative to it with '/', sorted.
std::vector<std::string> ResourceFiles() {
  std::vector<std::string> files;
  const std::filesystem::path folder = Content::Root() / "resources";
  std::error_code ec;
  if (Content::Root().empty() || !std::filesystem::is_directory(folder, ec)) return files;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(folder).generic_string());
  }
  // Directory iteration has no specified order; sorting makes the same file win on every machine
  // when several match.
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<std::string> Search(std::string_view name, const std::vector<std::string>& files) {
  const bool byPath = name.find('/') != std::string_view::npos;
  for (const std::string& file : files) {
    const std::size_t slash = file.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Searching from nameStart keeps a dot in a folder name from cutting the path. For
    // "v1.2/Coin.old.json", nameStart is 5 and dot is 9, so stem is "v1.2/Coin" and the plain key
    // "Coin".
    const std::size_t dot = file.find('.', nameStart);
    const std::string stem = file.substr(0, dot);  // the relative path without extensions
    const std::string_view key = byPath ? std::string_view(stem) : std::string_view(stem).substr(nameStart);
    if (key == name) return "resources/" + file;
  }
  return std::nullopt;
}

// The folder is listed, and each name looked up, once per content folder: game code may ask for
// a resource every frame.
struct LookupCache {
  std::mutex mutex;
  std::filesystem::path root;
  std::optional<std::vector<std::string>> files;
  std::map<std::string, std::optional<std::string>, std::less<>> paths;
};

LookupCache& Cache() {
  static LookupCache cache;
  return cache;
}

}  // namespace

namespace Resources {

std::optional<std::string> FindPath(std::string_view name) {
  if (name.empty()) return std::nullopt;
  LookupCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  if (cache.root != Content::Root()) {
    cache.paths.clear();
    cache.files.reset();
    cache.root = Content::Root();
  }
  // A stored nullopt counts as found too, so a name that matched nothing is not searched for
  // again.
  if (auto found = cache.paths.find(name); found != cache.paths.end()) return found->second;
  if (!cache.files) cache.files = ResourceFiles();
  std::optional<std::string> path = Search(name, *cache.files);
  cache.paths.emplace(std::string(name), path);
  return path;
}

}  // namespace Resources

/*
 * Keeps one process-wide table that maps a folder plus a full extension to a kind of content file,
 * and reserved folders to the extensions they may hold. Add and Reserve fill it, replacing an
 * entry that has the same key; Find and MisplacedReason query it, and the deepest matching folder
 * wins in both. Every public function that touches the table takes its mutex, while FindIn relies
 * on its caller holding it. Find hands out a copy, so a check can run after the lock is released.
 */
#include "platform/content/content_kinds.h"

#include <algorithm>
#include <mutex>

namespace {

struct ReservedFolder {
  std::string folder;
  std::vector<std::string> extensions;
};

struct KindTable {
  std::mutex mutex;
  std::vector<ContentKind> kinds;
  std::vector<ReservedFolder> reserved;
};

KindTable& Table() {
  static KindTable table;
  return table;
}

// True when the content path lies in `folder` or below it ("" holds everything).
bool IsUnder(std::string_view contentPath, const std::string& folder) {
  if (folder.empty()) return true;
  // The '/' test keeps sibling names apart: "anim/a.json" is under "anim", but "animals/a.json" is
  // not, and neither is the bare path "anim".
  return contentPath.size() > folder.size() && contentPath.substr(0, folder.size()) == folder &&
         contentPath[folder.size()] == '/';
}

std::optional<ContentKind> FindIn(const KindTable& table, std::string_view contentPath) {
  const std::string extension = ContentKinds::ExtensionOf(contentPath);
  const ContentKind* best = nullptr;
  for (const ContentKind& kind : table.kinds) {
    if (kind.extension != extension || !IsUnder(contentPath, kind.folder)) continue;
    if (!best || kind.folder.size() > best->folder.size()) best = &kind;
  }
  return best ? std::optional<ContentKind>(*best) : std::nullopt;
}

}  // namespace

namespace ContentKinds {

void Add(ContentKind kind) {
  KindTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto same = std::find_if(table.kinds.begin(), table.kinds.end(), [&](const ContentKind& k) {
    return k.folder == kind.folder && k.extension == kind.extension;
  });
  if (same != table.kinds.end())
    *same = std::move(kind);
  else
    table.kinds.push_back(std::move(kind));
}

void Reserve(std::string folder, std::vector<std::string> extensions) {
  KindTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto same = std::find_if(table.reserved.begin(), table.reserved.end(),
                           [&](const ReservedFolder& r) { return r.folder == folder; });
  if (same != table.reserved.end())
    same->extensions = std::move(extensions);
  else
    table.reserved.push_back({std::move(folder), std::move(extensions)});
}

std::string ExtensionOf(std::string_view contentPath) {
  const std::size_t slash = contentPath.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? contentPath : contentPath.substr(slash + 1);
  // Only the file name is searched, so a dot in a folder does not count: "v1.2/readme" has the
  // extension "".
  const std::size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::optional<ContentKind> Find(std::string_view contentPath) {
  KindTable& table = Table();
  std::lock_guard lock(table.mutex);
  return FindIn(table, contentPath);
}

std::optional<std::string> MisplacedReason(std::string_view contentPath) {
  KindTable& table = Table();
  std::lock_guard lock(table.mutex);
  // Only the deepest reserved folder decides; its list replaces that of a reserved parent instead
  // of adding to it.
  const ReservedFolder* deepest = nullptr;
  for (const ReservedFolder& r : table.reserved)
    if (IsUnder(contentPath, r.folder) && (!deepest || r.folder.size() > deepest->folder.size())) deepest = &r;
  if (!deepest) return std::nullopt;
  const std::string extension = ExtensionOf(contentPath);
  const auto& allowed = deepest->extensions;
  if (std::find(allowed.begin(), allowed.end(), extension) != allowed.end()) return std::nullopt;

  std::string list;
  for (const std::string& ext : allowed) {
    if (!list.empty()) list += ", ";
    // Calls FindIn because the mutex is already held and is not recursive, so Find would deadlock.
    // The file name is made up just to look up the kind: "prefabs" and ".json" give
    // "prefabs/file.json".
    const std::optional<ContentKind> kind = FindIn(table, deepest->folder + "/file" + ext);
    list += kind ? kind->name + " (" + ext + ")" : ext;
  }
  return deepest->folder + "/ holds only " + list + " files";
}

}  // namespace ContentKinds

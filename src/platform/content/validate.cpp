#include "platform/content/validate.h"

#include <filesystem>
#include <set>
#include <string>

#include "platform/content/content_folder.h"
#include "platform/content/content_kinds.h"
#include "platform/content/layers_file.h"
#include "platform/content/prefab.h"
#include "platform/content/scene_builder.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene.h"

namespace {

// Read before everything else, by name rather than by kind.
const std::set<std::string> kFolderFiles = {"build.json", "layers.json"};

// Content paths of every file under a root, hidden files (".gitkeep", editor files) left out.
void AddFilesUnder(const std::filesystem::path& root, std::set<std::string>& paths) {
  std::error_code ec;
  if (root.empty() || !std::filesystem::is_directory(root, ec)) return;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().filename().string().starts_with('.')) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec)) paths.insert(it->path().lexically_relative(root).generic_string());
  }
}

// Every content path the game can read: the content folder's files and the generated ones, sorted.
std::set<std::string> AllContentPaths() {
  std::set<std::string> paths;
  AddFilesUnder(Content::Root(), paths);
  AddFilesUnder(Content::GeneratedRoot(), paths);
  return paths;
}

// A reserved folder is checked first: a picture among the materials is misplaced even though
// pictures are a known kind elsewhere.
void CheckFile(const std::string& path, LoadErrors& errors) {
  if (std::optional<std::string> reason = ContentKinds::MisplacedReason(path)) {
    errors.Add(path, "", "not a known kind of content file: " + *reason);
  } else if (std::optional<ContentKind> kind = ContentKinds::Find(path)) {
    kind->check(path, errors);
  } else if (ContentKinds::ExtensionOf(path).ends_with(".json")) {
    Content::ReadJson(path, errors);  // whoever reads it by name gets at least well-formed JSON
  }
}

// A prefab named by an asset field (a weapon's gun, a shooter's model) may lie in any folder,
// where nothing else would check its objects: check each such prefab the checks above loaded,
// and the prefabs those load in turn.
void CheckLoadedPrefabs(LoadErrors& errors) {
  std::set<std::string> checked;
  for (bool more = true; more;) {
    more = false;
    for (const std::string& path : Assets::CachedPaths(typeid(Prefab))) {
      if (path.starts_with("prefabs/") || !checked.insert(path).second) continue;
      if (std::shared_ptr<Prefab> prefab = Assets::Load<Prefab>(path, errors)) CheckPrefab(*prefab, errors);
      more = true;
    }
  }
}

}  // namespace

LoadErrors ValidateContent() {
  LoadErrors errors;
  // Layers first: scenes name them.
  LoadLayers(errors);
  std::set<std::string> built;
  if (std::optional<BuildList> list = BuildList::Load(errors)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const auto& entry = list->at(i);
      BuildScene(entry.file, entry.name, static_cast<int>(i), errors);
      built.insert(entry.file);
    }
  }
  for (const std::string& path : AllContentPaths())
    if (!kFolderFiles.contains(path) && !built.contains(path)) CheckFile(path, errors);
  CheckLoadedPrefabs(errors);
  // A broken asset used by a scene is reported while the scene builds and again when its own file
  // is checked: keep the first of each.
  return errors.Distinct();
}

#include "platform/content/validate.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/content/content_folder.h"
#include "platform/content/layers_file.h"
#include "platform/content/prefab.h"
#include "platform/content/scene_builder.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene.h"

namespace {

// Content paths of every .json file under prefabs/, in sorted order.
std::vector<std::string> PrefabFiles() {
  std::vector<std::string> files;
  const std::filesystem::path folder = Content::Root() / "prefabs";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return files;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      files.push_back("prefabs/" + it->path().lexically_relative(folder).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

LoadErrors ValidateContent() {
  LoadErrors errors;
  // Layers first: scenes name them.
  LoadLayers(errors);
  if (std::optional<BuildList> list = BuildList::Load(errors)) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      const auto& entry = list->at(i);
      std::unique_ptr<Scene> scene = BuildScene(entry.file, entry.name, static_cast<int>(i), errors);
    }
  }
  for (const std::string& path : PrefabFiles()) {
    LoadErrors loadErrors;
    std::shared_ptr<Prefab> prefab = Assets::Load<Prefab>(path, loadErrors);
    errors.Append(loadErrors);
    if (prefab) CheckPrefab(*prefab, errors);
  }
  return errors;
}

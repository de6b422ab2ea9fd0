#include "platform/content/prefab.h"

#include "platform/content/content_folder.h"

void RegisterPrefabLoader() {
  Assets::RegisterLoader<Prefab>(
      "prefab", [](const std::filesystem::path&, const std::string& contentPath, LoadErrors& errors) -> std::shared_ptr<Prefab> {
        std::optional<Json> document = Content::ReadJson(contentPath, errors);
        if (!document) return nullptr;
        if (!document->is_object()) {
          errors.Add(contentPath, "", "expected a prefab object, got " + DescribeJson(*document));
          return nullptr;
        }
        // The objects are checked when the prefab is built (each build reports where it is placed).
        return std::make_shared<Prefab>(contentPath, std::move(*document));
      });
}

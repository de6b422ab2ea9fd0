/*
 * Registers a TextAsset loader that reads through the content path, ignores the file-system path,
 * and yields null when reading fails.
 */
#include "platform/content/text_asset.h"

#include "platform/content/asset.h"
#include "platform/content/content_folder.h"

void RegisterTextAssetLoader() {
  Assets::RegisterLoader<TextAsset>(
      "text file", [](const std::filesystem::path&, const std::string& contentPath, LoadErrors& errors) {
        std::optional<std::string> text = Content::ReadText(contentPath, errors);
        return text ? std::make_shared<TextAsset>(std::move(*text)) : nullptr;
      });
}

#include "platform/content/engine_content_kinds.h"

#include "platform/content/content_folder.h"
#include "platform/content/content_kinds.h"
#include "platform/content/prefab.h"
#include "platform/content/scene_builder.h"
#include "platform/content/text_asset.h"
#include "platform/input/input_script.h"
#include "platform/scene/scene.h"

namespace {

// A prefab's objects are only checked when it is built, so loading the file is not enough.
void CheckPrefabFile(const std::string& contentPath, LoadErrors& errors) {
  if (std::shared_ptr<Prefab> prefab = Assets::Load<Prefab>(contentPath, errors)) CheckPrefab(*prefab, errors);
}

// A scene outside the build list (a test range) is built under its file name, with no build index.
void CheckSceneFile(const std::string& contentPath, LoadErrors& errors) {
  const std::size_t slash = contentPath.rfind('/');
  const std::string fileName = contentPath.substr(slash == std::string::npos ? 0 : slash + 1);
  BuildScene(contentPath, fileName.substr(0, fileName.find('.')), -1, errors);
}

void CheckInputScript(const std::string& contentPath, LoadErrors& errors) {
  if (std::optional<std::string> text = Content::ReadText(contentPath, errors))
    InputScript::Parse(*text, contentPath, errors);
}

}  // namespace

void AddEngineContentKinds() {
  ContentKinds::Add({"prefabs", ".json", "prefab", CheckPrefabFile});
  ContentKinds::Add({"scenes", ".json", "scene", CheckSceneFile});
  ContentKinds::Add({"", ".input.json", "input script", CheckInputScript});
  ContentKinds::AddAsset<TextAsset>("", ".txt");
  ContentKinds::Reserve("prefabs", {".json"});
  ContentKinds::Reserve("scenes", {".json", ".input.json"});
}

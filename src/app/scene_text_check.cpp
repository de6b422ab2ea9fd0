/*
 * Builds each scene file found under the content root's scenes folder and measures its texts,
 * collecting one error for every misfit. The file list comes first, as content-relative paths;
 * each scene is then built and dropped before the next. Two passes share one font checker: texts
 * already in the scene, then lines that are put into a box later.
 */
#include "app/scene_text_check.h"

#include <filesystem>
#include <set>
#include <string>

#include "frontend/front_end_checks.h"
#include "platform/content/content_folder.h"
#include "platform/content/scene_builder.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/render/text_fit.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// Content paths of the scene files under scenes/ (input scripts beside them are not scenes).
std::set<std::string> SceneFilesUnderScenes() {
  // A set keeps the paths sorted, so errors come out in the same order whatever order the disk
  // lists files in.
  std::set<std::string> files;
  const std::filesystem::path root = Content::Root() / "scenes";
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return files;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The ".input.json" test is needed because such names also end in ".json".
    if (!it->is_regular_file(ec) || !name.ends_with(".json") || name.ends_with(".input.json") || name.starts_with('.'))
      continue;
    // Relative to the content root, not to scenes/, for example "scenes/test/a.json".
    files.insert(it->path().lexically_relative(Content::Root()).generic_string());
  }
  return files;
}

}  // namespace

LoadErrors CheckSceneTextsFit() {
  LoadErrors errors;
  TextFitCheck check(RendererOptions{}.defaultFont);
  for (const std::string& file : SceneFilesUnderScenes()) {
    LoadErrors ignored;  // a scene that does not build is the engine validation's to report
    const std::unique_ptr<Scene> scene = BuildScene(file, std::filesystem::path(file).stem().string(), -1, ignored);
    if (!scene) continue;
    for (const TextOverflow& overflow : check.Overflows(*scene))
      errors.Add(file, "", "the text of " + overflow.object + " does not fit its box: " + overflow.why);
    for (const TextShownLater& later : TextsShownLater(*scene)) {
      const UiRect box = ScreenRectOf(*later.box->gameObject());
      // Measured with the size and font of the box that will show the line; an empty path stands
      // for a box without its own font. An empty answer means it fits.
      const std::string why = check.Misfit(later.text, static_cast<float>(later.box->fontSize), box.size.x, box.size.y,
                                           later.box->font ? later.box->font->file : std::filesystem::path());
      if (!why.empty())
        errors.Add(file, "", later.source + " does not fit " + later.box->gameObject()->path() + ": " + why);
    }
  }
  return errors;
}

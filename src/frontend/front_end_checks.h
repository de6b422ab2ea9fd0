#pragma once
// Content checks of the way in, run by --validate-content beside the engine's own: the links file,
// every address a front-end scene opens, level select against the gameplay scene (one button per
// level, button i starting level i + 1), and an interface sound on every button of the scenes
// listed before the gameplay scene.

#include <string>
#include <vector>

#include "platform/content/load_error.h"

class Scene;
class Text;

/// Every problem found in the current content folder, named by file and object.
LoadErrors CheckFrontEndContent();

/// A text the game puts into a box while it runs (the loading screen's lines, the garage's prices,
/// the coin store's items, each level's instruction), so the check that texts fit their boxes can
/// measure it too.
struct TextShownLater {
  const Text* box = nullptr;
  std::string text;
  std::string source;  // "AssetsLoadingScript on /Loading, Instructions/2"
};
std::vector<TextShownLater> TextsShownLater(const Scene& scene);

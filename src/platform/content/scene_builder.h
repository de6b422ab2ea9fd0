#pragma once
// Turns scene and prefab files into object trees. Building is all or nothing: on any error the
// result is null, every error is reported (file, JSON pointer, what was expected) and nothing of
// the file is left behind. The trees are detached: the World attaches them and runs their lifecycle.
// Building touches no running scene, so a scene can be built on the loading thread.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/load_error.h"
#include "platform/content/prefab.h"

class GameObject;
class Scene;

/// Reports building progress in [0, 1].
using BuildProgress = std::function<void(float)>;

/// Builds the scene file at a content path ("scenes/GamePlay.json").
std::unique_ptr<Scene> BuildScene(std::string_view contentPath, std::string name, int buildIndex, LoadErrors& errors,
                                  const BuildProgress& progress = {});
/// Builds a scene file outside the content folder (one the player names by its path); errors name
/// the file as given. Its prefabs and assets are content paths, found in the content folder as a
/// listed scene's are.
std::unique_ptr<Scene> BuildSceneFile(const std::filesystem::path& file, std::string name, int buildIndex,
                                      LoadErrors& errors, const BuildProgress& progress = {});
/// Builds one instance of a prefab. Links starting with "/" resolve against `linkScene` (the
/// running scene) and "./" links inside the prefab; null linkScene makes "/" links errors.
std::unique_ptr<GameObject> BuildPrefab(const Prefab& prefab, LoadErrors& errors, const Scene* linkScene);
/// Builds a prefab only to check it (content validation): "/" links are not resolved, since
/// they point into whichever scene the prefab is placed in; everything else is.
bool CheckPrefab(const Prefab& prefab, LoadErrors& errors);

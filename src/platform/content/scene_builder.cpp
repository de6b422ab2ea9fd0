/*
 * Builds object trees from JSON in two passes: objects are read first, and the links met on the
 * way wait in ctx.links until ResolveLinks connects them, because a link may name an object that
 * comes later in the file. Scenes and prefabs share this order. Each build gathers errors in a
 * LoadErrors of its own, so errors the caller already holds cannot fail it, and then appends the
 * distinct ones to the caller's list.
 */
#include "platform/content/scene_builder.h"

#include <algorithm>

#include "platform/content/codec.h"
#include "platform/content/content_folder.h"
#include "platform/content/object_reader.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/scene/scene.h"

namespace {

// What ResolveLinks does with links that do not start with '.': look them up in the scene, or pass
// over them without an error.
enum class AbsoluteLinks { Resolve, Skip };

// Drops at most two characters, so "./A/B" becomes "A/B" while "." and "./" both become empty. The
// min matters for ".", since removing more characters than a string_view has is undefined.
GameObject* FindRelative(GameObject& base, std::string_view path) {
  // "." or "./" is the base itself; "./A/B" walks down from it.
  path.remove_prefix(std::min<std::size_t>(2, path.size()));
  Transform* found = base.transform()->Find(path);
  return found ? found->gameObject() : nullptr;
}

// Resolves every link read from the files, now that the whole tree exists.
void ResolveLinks(ReadContext& ctx, const Scene* scene, AbsoluteLinks absolute) {
  for (PendingLink& link : ctx.links) {
    // A superseded link must not be assigned, and one without an assign function has nothing to
    // receive the target.
    if (link.superseded || !link.assign) continue;
    GameObject* target = nullptr;
    // The path must not be empty here, as front() needs a character. A leading '.' means the
    // search starts at link.base, so that object must still be alive.
    if (link.path.front() == '.') {
      target = FindRelative(*link.base, link.path);
      if (!target) {
        ctx.errors().Add(link.file, link.pointer, "no object at " + QuoteJson(link.path) + " in the prefab");
        continue;
      }
    } else {
      if (absolute == AbsoluteLinks::Skip) continue;
      if (!scene) {
        ctx.errors().Add(link.file, link.pointer, "a \"/\" link needs a running scene to point into");
        continue;
      }
      target = scene->FindPath(link.path);
      if (!target) {
        ctx.errors().Add(link.file, link.pointer, "no object at " + QuoteJson(link.path));
        continue;
      }
    }
    // Finding the object is not enough: assign may still refuse it. The text it returns is the
    // reason, and an empty text means success.
    std::string error = link.assign(*target);
    if (!error.empty()) ctx.errors().Add(link.file, link.pointer, std::move(error));
  }
}

// "navigation": { "agentRadius": 0.5, ... }: the walkable mesh's agent and voxel sizes.
void ReadNavigationSettings(const Json& j, NavigationSettings& nav, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Expected("an object of navigation settings", j);
  // One row ties a JSON key to the float member it fills and its limits. "cellSize", for example,
  // finds the row with 0.01 and 10 and writes nav.cellSize. A new float setting needs a row here
  // and a mention in the error text below.
  struct Setting {
    const char* name;
    float NavigationSettings::*field;
    double min, max;
  };
  static constexpr Setting kSettings[] = {
      {"agentRadius", &NavigationSettings::agentRadius, 0.01, 100},
      {"agentHeight", &NavigationSettings::agentHeight, 0.01, 100},
      {"agentMaxClimb", &NavigationSettings::agentMaxClimb, 0, 100},
      {"agentMaxSlope", &NavigationSettings::agentMaxSlope, 0, 90},
      {"cellSize", &NavigationSettings::cellSize, 0.01, 10},
      {"cellHeight", &NavigationSettings::cellHeight, 0.01, 10},
  };
  for (const auto& [key, value] : j.items()) {
    // Held in a variable so that the key stays entered while its value is read; a temporary would
    // end with this statement.
    auto scope = ctx.Enter(key);
    // Handled apart from the table because maxAgents is stored as an int, while the table's member
    // pointers are to floats.
    if (key == "maxAgents") {
      double number = 0;
      if (ReadNumber(value, number, ctx, true, 1, 4096)) nav.maxAgents = static_cast<int>(number);
      continue;
    }
    const Setting* setting = nullptr;
    for (const Setting& s : kSettings)
      if (key == s.name) setting = &s;
    if (!setting) {
      ctx.Error("unknown navigation setting " + QuoteJson(key) +
                " (agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight, maxAgents)");
      continue;
    }
    double number = 0;
    // When ReadNumber returns false the setting keeps the value it had, and the loop goes on to
    // the remaining keys.
    if (ReadNumber(value, number, ctx, false, setting->min, setting->max)) nav.*(setting->field) = static_cast<float>(number);
  }
}

void ReadSettings(const Json& j, SceneSettings& settings, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Expected("an object of settings", j);
  for (const auto& [key, value] : j.items()) {
    auto scope = ctx.Enter(key);
    double number = 0;
    if (key == "gravity") {
      Codec<Vector3>::Read(value, settings.gravity, ctx);
    } else if (key == "fixedDeltaTime") {
      if (ReadNumber(value, number, ctx, false, 0.0001, 1.0)) settings.fixedDeltaTime = static_cast<float>(number);
    } else if (key == "timeScale") {
      if (ReadNumber(value, number, ctx, false, 0.0, 100.0)) {
        settings.timeScale = static_cast<float>(number);
        // Records that the file set the scale, which the number alone cannot show when it equals
        // the default.
        settings.timeScaleGiven = true;
      }
    } else if (key == "navigation") {
      ReadNavigationSettings(value, settings.navigation, ctx);
    } else {
      ctx.Error("unknown setting " + QuoteJson(key) +
                " (settings are gravity, fixedDeltaTime, timeScale and navigation)");
    }
  }
}

// Builds a scene from its parsed file; `file` is the name its errors and the scene give it.
std::unique_ptr<Scene> BuildSceneDocument(const Json& document, const std::string& file, std::string name, int buildIndex,
                                          LoadErrors& errors, const BuildProgress& progress) {
  LoadErrors found;
  ReadContext ctx(file, found);
  auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
  scene->SetFile(file);
  if (!document.is_object()) {
    ctx.Expected("a scene {\"settings\": ..., \"objects\": [...]}", document);
  } else {
    // Unknown keys are reported but do not stop the build, so one run also shows the errors in the
    // settings and objects.
    for (const auto& [key, value] : document.items()) {
      if (key == "settings" || key == "objects") continue;
      auto scope = ctx.Enter(key);
      ctx.Error("unknown key " + QuoteJson(key) + " (a scene file has settings and objects)");
    }
    if (document.contains("settings")) {
      auto scope = ctx.Enter("settings");
      ReadSettings(document["settings"], scene->settings, ctx);
    }
    if (document.contains("objects")) {
      const Json& objects = document["objects"];
      // The objects are counted before any is read, giving the reader a total to measure progress
      // against.
      ObjectReader reader(ctx, progress, CountObjects(objects));
      auto scope = ctx.Enter("objects");
      // The callback borrows the scene by raw pointer; the unique_ptr keeps ownership and outlives
      // the reading. Each finished root is moved into the scene.
      Scene* into = scene.get();
      reader.ReadList(objects, [into](std::unique_ptr<GameObject> root) { into->AddRoot(std::move(root)); });
    }
    // Must follow the reading of all roots: "/" links are looked up in the very scene being built,
    // so a link from the first root to the last one works.
    ResolveLinks(ctx, scene.get(), AbsoluteLinks::Resolve);
  }
  if (!found.empty()) {
    // The same prefab placed twice reports its own errors twice; designers need them once.
    errors.Append(found.Distinct());
    return nullptr;
  }
  // Reached only when the build succeeded. The test is needed because calling an empty
  // std::function throws.
  if (progress) progress(1.0f);
  return scene;
}

}  // namespace

std::unique_ptr<Scene> BuildScene(std::string_view contentPath, std::string name, int buildIndex, LoadErrors& errors,
                                  const BuildProgress& progress) {
  std::optional<Json> document = Content::ReadJson(contentPath, errors);
  if (!document) return nullptr;
  return BuildSceneDocument(*document, std::string(contentPath), std::move(name), buildIndex, errors, progress);
}

std::unique_ptr<Scene> BuildSceneFile(const std::filesystem::path& file, std::string name, int buildIndex,
                                      LoadErrors& errors, const BuildProgress& progress) {
  std::optional<Json> document = Content::ReadJsonFile(file, errors);
  if (!document) return nullptr;
  return BuildSceneDocument(*document, file.string(), std::move(name), buildIndex, errors, progress);
}

// The reader gets an empty progress function and a count of 0, as nobody follows a single prefab.
// The tree has to stay alive until ResolveLinks is done, since links point into it; afterwards the
// caller owns it.
std::unique_ptr<GameObject> BuildPrefab(const Prefab& prefab, LoadErrors& errors, const Scene* linkScene) {
  LoadErrors found;
  ReadContext ctx(prefab.path(), found);
  ObjectReader reader(ctx, {}, 0);
  std::unique_ptr<GameObject> root = reader.ReadPrefab(prefab);
  ResolveLinks(ctx, linkScene, AbsoluteLinks::Resolve);
  // The root is tested as well, so a missing tree counts as failure even if no error was recorded.
  // Links that failed to resolve also discard the whole tree.
  if (!found.empty() || !root) {
    errors.Append(found.Distinct());
    return nullptr;
  }
  return root;
}

// Builds the full tree just as BuildPrefab does, then lets it go on return, keeping only the
// errors and the verdict. With Skip, the null scene is never reached, so a "/" link neither fails
// the check nor is confirmed by it.
bool CheckPrefab(const Prefab& prefab, LoadErrors& errors) {
  LoadErrors found;
  ReadContext ctx(prefab.path(), found);
  ObjectReader reader(ctx, {}, 0);
  std::unique_ptr<GameObject> root = reader.ReadPrefab(prefab);
  ResolveLinks(ctx, nullptr, AbsoluteLinks::Skip);
  errors.Append(found.Distinct());
  return found.empty() && root;
}

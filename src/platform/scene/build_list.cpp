/*
 * Turns the build file's JSON into an ordered list of scene names and paths, or rejects it as a
 * whole. Load checks the shape first, then each entry in turn, and goes on after a bad one so that
 * one run reports as many problems as it can. Problems gather in a local list whose emptiness
 * decides the result; IndexOf later searches the accepted entries in order.
 */
#include "platform/scene/build_list.h"

#include <map>

#include "platform/content/content_folder.h"
#include "platform/content/context.h"
#include "platform/content/json.h"

namespace {

constexpr const char* kFile = "build.json";

}  // namespace

std::optional<BuildList> BuildList::Load(LoadErrors& errors) {
  LoadErrors found;
  std::optional<Json> document = Content::ReadJson(kFile, found);
  BuildList list;
  if (document) {
    ReadContext ctx(kFile, found);
    if (!document->is_object() || !document->contains("scenes")) {
      ctx.Expected("an object {\"scenes\": [\"scenes/Name.json\", ...]}", *document);
    } else {
      for (const auto& [key, value] : document->items()) {
        if (key == "scenes") continue;
        auto scope = ctx.Enter(key);
        ctx.Error("unknown key " + QuoteJson(key) + " (build.json has \"scenes\")");
      }
      auto scope = ctx.Enter("scenes");
      const Json& scenes = (*document)["scenes"];
      // A value that is not an array is reported here once; the loop condition tests is_array
      // again, so its entries are never walked.
      if (!scenes.is_array() || scenes.empty()) ctx.Expected("a non-empty array of scene files", scenes);
      std::map<std::string, std::string> firstAt;  // scene name -> pointer of its first entry
      for (std::size_t i = 0; scenes.is_array() && i < scenes.size(); ++i) {
        auto entry = ctx.Enter(i);
        const Json& file = scenes[i];
        // ".json" is 5 characters, so a path needs at least 6, and "scenes/.json" is refused too.
        // The name cut out below therefore has at least one character and size() - 5 cannot wrap.
        if (!file.is_string() || file.get_ref<const std::string&>().size() <= 5 ||
            !file.get_ref<const std::string&>().ends_with(".json") || file.get_ref<const std::string&>().ends_with("/.json")) {
          ctx.Expected("a scene file such as \"scenes/MainMenu.json\"", file);
          continue;
        }
        const std::string path = file.get<std::string>();
        LoadErrors missing;
        if (!Content::Resolve(path, missing)) {
          ctx.Error("scene file " + QuoteJson(path) + ": " + missing.front().message);
          continue;
        }
        // The scene's name is its file name without ".json".
        const std::size_t slash = path.rfind('/');
        const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        BuildListEntry scene{name.substr(0, name.size() - 5), path};
        // "scenes/A.json" and "levels/A.json" both give the name "A"; the second is an error
        // because lookup by name could reach only the first.
        auto [it, first] = firstAt.try_emplace(scene.name, ctx.pointer());
        if (!first) {
          ctx.Error("duplicate scene name " + QuoteJson(scene.name) + " (also at " + it->second + ")");
          continue;
        }
        list.scenes_.push_back(std::move(scene));
      }
    }
  }
  // One bad entry rejects the list: skipping it would shift the build index of every scene after
  // it.
  if (!found.empty()) {
    errors.Append(found);
    return std::nullopt;
  }
  return list;
}

int BuildList::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

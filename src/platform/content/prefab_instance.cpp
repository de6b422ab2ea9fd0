// Prefab instances in scene and prefab files: {"prefab": "prefabs/x.json", "name", "tag", "layer",
// pose keys, "active", "set": {"Type.field": value, "Child/Path:Type.field": value}, "children": [...]}.
// Tag and layer replace the prefab root's own (its children keep theirs); children are added
// under the root after the prefab's own. Inside an instance, "./" links (in "set" values and in
// the added children) are relative to the instance's root.

#include <algorithm>

#include "platform/content/object_reader.h"
#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace {

// ReadInstance rejects every key that is not listed here, and its error message spells out the
// same names, so a new instance key has to be added in both places.
constexpr const char* kInstanceKeys[] = {"prefab", "name", "tag", "layer", "active",
                                         "position", "rotation", "scale", "set", "children"};

bool IsInstanceKey(const std::string& key) {
  return std::find_if(std::begin(kInstanceKeys), std::end(kInstanceKeys), [&](const char* k) { return key == k; }) !=
         std::end(kInstanceKeys);
}

// The root object description of a prefab document, or null when it has none.
const Json* PrefabRootOf(const Json& document) {
  // Accepts the two layouts ReadPrefab accepts: without "objects" the document itself is the root,
  // otherwise the list must hold exactly one element. The result points into the document, so the
  // prefab must outlive it.
  if (!document.is_object()) return nullptr;
  if (!document.contains("objects")) return &document;
  const Json& objects = document["objects"];
  return (objects.is_array() && objects.size() == 1) ? &objects[0] : nullptr;
}

std::size_t CountIn(const Json& list, std::vector<std::string>& stack);

// A plain object counts as one plus its children. An instance adds nothing for itself, because it
// becomes the prefab's root: a prefab of a root with two children, placed with one added child,
// gives 3 + 1 = 4.
std::size_t CountOne(const Json& object, std::vector<std::string>& stack) {
  if (!object.is_object()) return 0;
  if (object.contains("prefab") && object["prefab"].is_string()) {
    const std::string path = object["prefab"].get<std::string>();
    // Stops a prefab that includes itself, which would otherwise recurse without end; ReadInstance
    // refuses the same case.
    if (std::find(stack.begin(), stack.end(), path) != stack.end()) return 0;
    LoadErrors ignored;  // the build reports them
    auto prefab = Assets::Load<Prefab>(path, ignored);
    const Json* root = prefab ? PrefabRootOf(prefab->document()) : nullptr;
    if (!root) return 0;
    stack.push_back(path);
    const std::size_t count = CountOne(*root, stack);
    // Popped before the added children are counted, since they lie outside the prefab's file and
    // may place the same prefab again. ReadInstance keeps the same order.
    stack.pop_back();
    return count + (object.contains("children") ? CountIn(object["children"], stack) : 0);
  }
  return 1 + (object.contains("children") ? CountIn(object["children"], stack) : 0);
}

std::size_t CountIn(const Json& list, std::vector<std::string>& stack) {
  if (!list.is_array()) return 0;
  std::size_t count = 0;
  for (const Json& object : list) count += CountOne(object, stack);
  return count;
}

}  // namespace

std::size_t CountObjects(const Json& list) {
  std::vector<std::string> stack;
  return CountIn(list, stack);
}

// Pushes the path so nested instances can detect a cycle, and puts both the stack and the link
// base back on each path to the return. The root is null when the document has no single root
// object.
std::unique_ptr<GameObject> ObjectReader::ReadPrefab(const Prefab& prefab) {
  prefabStack_.push_back(prefab.path());
  GameObject* const savedBase = ctx_.linkBase;
  std::unique_ptr<GameObject> root;
  {
    // Held only for this block, so that the prefab's file is left again before the caller goes on
    // with its own keys.
    auto file = ctx_.EnterFile(prefab.path());
    const Json& document = prefab.document();
    // A plain root is the base of the prefab's "./" links; a root that is itself an instance
    // (a variant of another prefab) sets its own base.
    auto readRoot = [&](const Json& j) {
      if (j.is_object() && !j.contains("prefab")) return ReadPlainObject(j, true);
      return ReadObject(j);
    };
    if (!document.is_object()) {
      ctx_.Expected("a prefab object", document);
    } else if (!document.contains("objects")) {
      root = readRoot(document);
    } else {
      // Stray keys beside "objects" are reported, but the root is still read so that its errors
      // show up in the same pass.
      for (const auto& [key, value] : document.items()) {
        if (key == "objects") continue;
        auto scope = ctx_.Enter(key);
        ctx_.Error("unknown key " + QuoteJson(key) + " (a prefab file has one root object, or \"objects\" with one)");
      }
      auto scope = ctx_.Enter("objects");
      const Json& objects = document["objects"];
      if (!objects.is_array()) {
        ctx_.Expected("an array with the prefab's one root object", objects);
      } else if (objects.size() != 1) {
        ctx_.Error("a prefab holds exactly one root object, got " + std::to_string(objects.size()));
      } else {
        auto element = ctx_.Enter(std::size_t{0});
        root = readRoot(objects[0]);
      }
    }
  }
  ctx_.linkBase = savedBase;
  prefabStack_.pop_back();
  return root;
}

// Expects an object that contains "prefab", as both are used unchecked. Unknown keys don't stop
// the build; a bad path, a cycle, a failed load or a missing root gives null, and the instance's
// other keys are then not read.
std::unique_ptr<GameObject> ObjectReader::ReadInstance(const Json& j) {
  for (const auto& [key, value] : j.items()) {
    if (IsInstanceKey(key)) continue;
    auto scope = ctx_.Enter(key);
    ctx_.Error("unknown key " + QuoteJson(key) + " (a prefab instance has prefab, name, tag, layer, active, position, "
               "rotation, scale, set and children)");
  }
  std::string path;
  std::shared_ptr<const Prefab> prefab;
  {
    auto scope = ctx_.Enter("prefab");
    if (!j["prefab"].is_string()) {
      ctx_.Expected("a prefab content path such as \"prefabs/x.json\"", j["prefab"]);
      return nullptr;
    }
    path = j["prefab"].get<std::string>();
    // Has to come before ReadPrefab, or the recursion would not end. If a.json places b.json and
    // b.json places a.json, the chain reads "a.json > b.json > a.json".
    if (std::find(prefabStack_.begin(), prefabStack_.end(), path) != prefabStack_.end()) {
      std::string chain;
      for (const std::string& p : prefabStack_) chain += p + " > ";
      ctx_.Error("prefab " + QuoteJson(path) + " includes itself (" + chain + path + ")");
      return nullptr;
    }
    LoadErrors errors;
    prefab = Assets::Load<Prefab>(path, errors);
    if (!prefab) {
      ReportAssetErrors(errors, path, "prefab", ctx_);
      return nullptr;
    }
  }
  std::unique_ptr<GameObject> root = ReadPrefab(*prefab);
  if (!root) return nullptr;

  // Without the key the root keeps the name it got from the prefab file.
  if (j.contains("name")) ReadName(*root, j);
  ReadTagAndLayer(*root, j);
  ReadPose(*root, j);
  if (j.contains("set")) {
    auto scope = ctx_.Enter("set");
    ApplyOverrides(*root, j["set"], path);
  }
  // After the overrides, so "set" speaks of the prefab's own objects only.
  if (j.contains("children")) {
    auto scope = ctx_.Enter("children");
    AddInstanceChildren(*root, j["children"], path);
  }
  return root;
}

// The names of the prefab's own children are handed to ReadList as taken, so an added child that
// repeats one is reported along with the prefab it clashes with.
void ObjectReader::AddInstanceChildren(GameObject& root, const Json& children, const std::string& prefabPath) {
  SiblingNames taken;
  for (std::size_t i = 0; i < root.transform()->childCount(); ++i)
    taken.emplace(root.transform()->GetChild(i)->gameObject()->name(), "in " + prefabPath);
  // Instances nest: when an added child is itself an instance, its base must give way to this root
  // again before the next sibling is read.
  GameObject* const savedBase = ctx_.linkBase;
  ctx_.linkBase = &root;
  ReadList(children, [&root](std::unique_ptr<GameObject> child) { root.AddChild(std::move(child)); }, std::move(taken));
  ctx_.linkBase = savedBase;
}

void ObjectReader::ApplyOverrides(GameObject& root, const Json& set, const std::string& prefabPath) {
  if (!set.is_object()) return ctx_.Expected("an object of overrides {\"Type.field\": value}", set);
  // "./" links in override values are relative to this instance.
  GameObject* const savedBase = ctx_.linkBase;
  ctx_.linkBase = &root;
  for (const auto& [key, value] : set.items()) {
    auto scope = ctx_.Enter(key);
    ApplyOverride(root, key, value, prefabPath);
  }
  ctx_.linkBase = savedBase;
}

// "Arm/Hand:Light.color" splits at the colon into the path "Arm/Hand" and the member
// "Light.color", then at the dot into type "Light" and field "color". Each failure is reported and
// ends this override only.
void ObjectReader::ApplyOverride(GameObject& root, const std::string& key, const Json& value,
                                 const std::string& prefabPath) {
  // The last colon separates, so object names in the path may contain colons themselves.
  const std::size_t colon = key.rfind(':');
  const std::string objectPath = colon == std::string::npos ? std::string() : key.substr(0, colon);
  const std::string member = colon == std::string::npos ? key : key.substr(colon + 1);
  const std::size_t dot = member.find('.');
  // Refuses "Light", ".color", "Light." and ":Light.color"; the root is addressed by leaving out
  // the colon, not by an empty path.
  if (dot == std::string::npos || dot == 0 || dot + 1 == member.size() ||
      (colon != std::string::npos && objectPath.empty()))
    return ctx_.Error("bad override " + QuoteJson(key) + ": expected \"Type.field\" or \"Child/Path:Type.field\"");

  // A key without a colon gives an empty path, which stands for the root itself.
  Transform* found = root.transform()->Find(objectPath);
  GameObject* target = found ? found->gameObject() : nullptr;
  if (!target) return ctx_.Error("bad override: " + prefabPath + " has no object " + QuoteJson(objectPath));

  const std::string typeName = member.substr(0, dot);
  const std::string fieldName = member.substr(dot + 1);
  const TypeDescription* type = Registry::Global().FindComponent(typeName);
  if (!type) return ctx_.Error("bad override: unknown component type " + QuoteJson(typeName));
  // Takes the first component of exactly this type, so a second one of the same type on the object
  // can't be reached by a key.
  Component* component = FindComponentOfType(*target, *type);
  if (!component)
    return ctx_.Error("bad override: no " + typeName + " component on " +
                      (objectPath.empty() ? std::string("the prefab root") : QuoteJson(objectPath)) + " of " +
                      prefabPath);

  // "enabled" is handled apart from the described fields, unless the type describes a field of
  // that name, which then wins.
  if (fieldName == "enabled" && !type->FindField(fieldName)) return ReadEnabled(*component, *type, value);
  const FieldInfo* field = type->FindField(fieldName);
  if (!field) return ctx_.Error("bad override: unknown field " + QuoteJson(fieldName) + " of " + typeName);
  ReadComponentField(*component, *type, *field, value);
}

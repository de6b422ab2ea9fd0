#pragma once
// Reads the objects of a scene or prefab file into detached object trees (used by the scene
// builder only). Every error is reported into the read context and reading goes on, so one pass
// finds them all; links are only collected here and resolved once the whole tree exists.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/context.h"
#include "platform/content/prefab.h"
#include "platform/content/scene_builder.h"

class Component;
class GameObject;
struct FieldInfo;
struct TypeDescription;

class ObjectReader {
 public:
  /// `total` is the number of objects expected, for progress (0: no progress reports).
  ObjectReader(ReadContext& ctx, BuildProgress progress, std::size_t total);

  /// Sibling names already taken, each with where it was given ("at /objects/0").
  using SiblingNames = std::map<std::string, std::string>;
  /// Reads an "objects" or "children" array at the current pointer; each object goes to `add`.
  /// Sibling names must be unique, also against `taken` (object paths are how links find them).
  void ReadList(const Json& list, const std::function<void(std::unique_ptr<GameObject>)>& add,
                SiblingNames taken = {});
  /// Builds a prefab's root object from its own file ("./" links are relative to that root).
  std::unique_ptr<GameObject> ReadPrefab(const Prefab& prefab);

 private:
  std::unique_ptr<GameObject> ReadObject(const Json& j);
  std::unique_ptr<GameObject> ReadPlainObject(const Json& j, bool prefabRoot);
  std::unique_ptr<GameObject> ReadInstance(const Json& j);
  void ReadName(GameObject& object, const Json& j);
  void ReadTagAndLayer(GameObject& object, const Json& j);
  void ReadPose(GameObject& object, const Json& j);
  void ReadComponent(GameObject& object, const Json& j);
  void ReadEnabled(Component& component, const TypeDescription& type, const Json& value);
  /// Reads one field; links deferred by an earlier read of the same field are dropped.
  void ReadComponentField(Component& component, const TypeDescription& type, const FieldInfo& field,
                          const Json& value);
  void ApplyOverrides(GameObject& root, const Json& set, const std::string& prefabPath);
  void AddInstanceChildren(GameObject& root, const Json& children, const std::string& prefabPath);
  void ApplyOverride(GameObject& root, const std::string& key, const Json& value, const std::string& prefabPath);
  void CountBuilt();

  ReadContext& ctx_;
  BuildProgress progress_;
  std::size_t total_;
  std::size_t built_ = 0;
  std::vector<std::string> prefabStack_;  // the prefabs being read, outermost first
  std::map<std::pair<const Component*, const FieldInfo*>, std::vector<std::size_t>> fieldLinks_;
};

/// Objects a list describes, prefab contents included (for progress); tolerates broken input.
std::size_t CountObjects(const Json& list);

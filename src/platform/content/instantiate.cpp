/*
 * Makes running copies of live objects and of prefabs. A live original goes through CopyLive,
 * which clones its tree in two passes sharing one CloneContext: the first creates objects and
 * components and fills the map from original to copy, the second copies fields and needs that map
 * complete. A prefab goes through FromPrefab, which builds a fresh tree instead. Both routes add
 * the suffix to the root's name and end in Place, where ownership of the detached tree passes to
 * the World and the caller gets a raw pointer.
 */
#include "platform/content/instantiate.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/content/registry.h"
#include "platform/content/scene_builder.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"
#include "platform/scene/scene.h"

namespace {

// A pose in world space; Place turns it into local values when there is a parent. Scale is not
// part of it, so a copy keeps its own local scale.
struct Pose {
  Vector3 position;
  Quaternion rotation;
};

using ComponentPairs = std::vector<std::pair<const Component*, Component*>>;

// Pass one: the objects and components of the copy, each original mapped to its copy.
std::unique_ptr<GameObject> CopyTree(const GameObject& original, CloneContext& ctx, ComponentPairs& pairs) {
  auto copy = std::make_unique<GameObject>(original.name());
  copy->SetTag(original.tag());
  copy->SetLayer(original.layer());
  copy->SetActive(original.activeSelf());
  const Transform& from = *original.transform();
  // Local values, so children keep their offsets whatever pose Place later gives the root.
  copy->transform()->SetLocalPositionAndRotation(from.localPosition(), from.localRotation());
  copy->transform()->SetLocalScale(from.localScale());
  ctx.map[&original] = copy.get();
  ctx.map[original.transform()] = copy->transform();

  for (std::size_t i = 1; i < original.componentCount(); ++i) {  // [0] is the Transform
    const Component* component = original.componentAt(i);
    const TypeDescription* type = DescriptionOf(*component);
    // A skipped component enters neither the map nor the pairs, so pass two never meets a type
    // without a description.
    if (!type || !type->create) {
      Debug::LogError("Instantiate: " + original.path() + " has a " +
                      (component->type().cppType ? ReadableTypeName(*component->type().cppType) : component->type().name) +
                      " component, a type that is not registered; the copy has none");
      continue;
    }
    Component* made = copy->AttachComponent(type->create(), *type->info);
    // The enabled flag is carried over here, apart from the registered fields that pass two
    // copies.
    if (auto* behaviour = dynamic_cast<const Behaviour*>(component))
      static_cast<Behaviour*>(made)->SetEnabled(behaviour->enabled());
    ctx.map[component] = made;
    pairs.emplace_back(component, made);
  }
  // Children share ctx and pairs, so one list ends up covering the whole tree.
  for (std::size_t i = 0; i < original.childCount(); ++i) copy->AddChild(CopyTree(*original.child(i), ctx, pairs));
  return copy;
}

// Pass two, once every copy exists: the fields, so links into the copied tree find their copies.
std::unique_ptr<GameObject> CloneObject(const GameObject& original, CloneContext& ctx) {
  ComponentPairs pairs;
  std::unique_ptr<GameObject> copy = CopyTree(original, ctx, pairs);
  for (const auto& [from, to] : pairs) {
    // Not null: CopyTree adds a pair only after it has found the component's description.
    const TypeDescription& type = *DescriptionOf(*from);
    for (const FieldInfo& field : type.fields)
      if (!field.readOnly) field.clone(type.selfConst(*from), type.self(*to), ctx);
  }
  return copy;
}

// Puts a detached object into the world: world pose if given, under `parent` or as a root of the
// active scene. Awake and OnEnable run now (the World attaches it).
GameObject* Place(World& world, std::unique_ptr<GameObject> object, const std::optional<Pose>& pose, Transform* parent) {
  if (pose) {
    Transform& t = *object->transform();
    // The object is not attached to its parent yet, so the local pose is worked out by hand. Under
    // an unrotated, unscaled parent at (10, 0, 0), a pose at (12, 0, 0) becomes local (2, 0, 0).
    if (parent) {
      t.SetLocalPositionAndRotation(parent->InverseTransformPoint(pose->position),
                                    Math::Inverse(parent->rotation()) * pose->rotation);
    } else {
      t.SetLocalPositionAndRotation(pose->position, pose->rotation);
    }
  }
  GameObject* parentObject = parent ? parent->gameObject() : nullptr;
  // The parent's scene wins over the active one; a parent that is in no scene falls back to the
  // active scene.
  Scene& scene = (parentObject && parentObject->scene()) ? *parentObject->scene() : world.activeScene();
  // The pose has to be set before this call, because Awake runs inside it and may read the
  // Transform.
  return world.Attach(std::move(object), scene, parentObject);
}

World* RunningWorld() {
  World* world = World::Current();
  if (!world) Debug::LogError("Instantiate: no world is running");
  return world;
}

// The caller supplies ctx so that it can still look up copies in the map after the call, as
// InstantiateComponent does.
GameObject* CopyLive(const GameObject* original, const std::optional<Pose>& pose, Transform* parent,
                     CloneContext& ctx) {
  if (!original) {
    Debug::LogError("Instantiate: the original is null or destroyed");
    return nullptr;
  }
  World* world = RunningWorld();
  if (!world) return nullptr;
  std::unique_ptr<GameObject> copy = CloneObject(*original, ctx);
  // Renamed before Place, so Awake already sees the new name. Children keep their names unchanged.
  copy->SetName(original->name() + "(Clone)");
  // With a parent and no pose this stays empty, and the copy keeps the original's local pose, now
  // relative to the new parent.
  std::optional<Pose> placed = pose;
  // Without a parent, a copy starts where its original stands in the world.
  if (!placed && !parent) placed = Pose{original->transform()->position(), original->transform()->rotation()};
  return Place(*world, std::move(copy), placed, parent);
}

GameObject* FromPrefab(const Prefab& prefab, const std::optional<Pose>& pose, Transform* parent) {
  World* world = RunningWorld();
  if (!world) return nullptr;
  LoadErrors errors;
  std::unique_ptr<GameObject> root = BuildPrefab(prefab, errors, &world->activeScene());
  if (!root) {
    Debug::LogError("Instantiate: " + prefab.path() + " did not build:");
    for (const LoadError& e : errors.all()) Debug::LogError(e.ToString());
    return nullptr;
  }
  root->SetName(root->name() + "(Clone)");
  // An empty pose leaves the root with the local pose it was built with.
  return Place(*world, std::move(root), pose, parent);
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  CloneContext ctx;
  return CopyLive(original, std::nullopt, parent, ctx);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  CloneContext ctx;
  return CopyLive(original, Pose{position, rotation}, parent, ctx);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return FromPrefab(prefab, std::nullopt, parent); }

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  return FromPrefab(prefab, Pose{position, rotation}, parent);
}

Component* InstantiateComponent(const Component* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  if (!original) {
    Debug::LogError("Instantiate: the original is null or destroyed");
    return nullptr;
  }
  CloneContext ctx;
  if (!CopyLive(original->gameObject(), Pose{position, rotation}, parent, ctx)) return nullptr;
  // Looked up by the original's address, so the right copy is found even when the object has
  // several components of one type.
  return dynamic_cast<Component*>(ctx.Map(original));
}

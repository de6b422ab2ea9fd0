/*
 * Keeps the object tree: a parent owns its children and components through unique_ptr, while links
 * back up are raw pointers. Activity changes and added components are passed on to the World if
 * the object has one; otherwise they are only stored. The static Find functions search the current
 * World and come back empty when there is none.
 */
#include "platform/core/game_object.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene.h"

// The Transform is put in directly rather than through AttachComponent, so it is the first
// component and transform_ is set from the start.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto transform = std::unique_ptr<Transform>(new Transform());
  transform->gameObject_ = this;
  transform->type_ = &TypeOf<Transform>();
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

// Popping one at a time fixes the order, which vector::clear leaves unspecified. The Transform,
// added first, goes last.
GameObject::~GameObject() {
  // Children first, then components in reverse order of adding, so nothing outlives what it is attached to.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Debug::LogError("layer " + std::to_string(layer) + " of " + name_ + " is outside 0..31");
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (world_) world_->OnActiveSelfChanged(*this);
}

// Walks up to the root, inserting each name in front: for C under B under A, out grows from "/C"
// to "/B/C" to "/A/B/C".
std::string GameObject::path() const {
  std::string out;
  for (const GameObject* o = this; o; o = o->parent_) out.insert(0, "/" + o->name_);
  return out;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
  // Taken before the move below, which leaves component null. Owner and type are filled in before
  // the World hears of the component, so it gets a complete one.
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->type_ = &type;
  components_.push_back(std::move(component));
  if (world_) world_->OnComponentAdded(*raw);
  return raw;
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : children_)
    if (child->name_ == name) return child.get();
  return nullptr;
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
  GameObject* raw = child.get();
  raw->parent_ = this;
  raw->scene_ = scene_;
  // The child's place now depends on a new parent, so what its transform has cached no longer
  // holds.
  raw->transform_->MarkDirty();
  children_.push_back(std::move(child));
  return raw;
}

namespace {
GameObject* FindByPathIn(World& world, std::string_view path) {
  GameObject* found = nullptr;
  auto search = [&](Scene& scene) {
    // The active scene is searched first and its match wins. An inactive match there is passed
    // over, and the persistent scene still gets its turn.
    if (found) return;
    GameObject* o = scene.FindPath(path);
    if (o && o->activeInHierarchy()) found = o;
  };
  search(world.activeScene());
  search(world.persistentScene());
  return found;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World* world = World::Current();
  if (!world) return nullptr;
  // A leading '/' selects the search by path: "/Canvas/Menu" names one place in the tree, while
  // "Menu" matches the first object visited with that name.
  if (!nameOrPath.empty() && nameOrPath.front() == '/') return FindByPathIn(*world, nameOrPath);
  GameObject* found = nullptr;
  world->ForEachObject([&](GameObject& o) {
    // The callback returns true to go on and false to stop at the first match.
    if (o.name() != nameOrPath) return true;
    found = &o;
    return false;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  World* world = World::Current();
  if (!world) return nullptr;
  GameObject* found = nullptr;
  world->ForEachObject([&](GameObject& o) {
    if (!o.CompareTag(tag)) return true;
    found = &o;
    return false;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  if (World* world = World::Current()) {
    world->ForEachObject([&](GameObject& o) {
      if (o.CompareTag(tag)) out.push_back(&o);
      // Returns true even after a match, because every tagged object is wanted.
      return true;
    });
  }
  return out;
}

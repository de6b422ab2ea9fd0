/*
 * Keeps a scene's tree of objects: adds roots, counts objects and finds them by name or by a path
 * of names. Both path searches split off the first name, try the objects at that level in order,
 * and pass the rest down through FindBelow, backing out of a match that leads nowhere.
 */
#include "platform/scene/scene.h"

namespace {

std::size_t CountTree(const GameObject& object) {
  std::size_t count = 1;
  for (std::size_t i = 0; i < object.childCount(); ++i) count += CountTree(*object.child(i));
  return count;
}

// The rest of a path below `object`; objects made at run time may share names, so every
// match is tried in order.
GameObject* FindBelow(GameObject& object, std::string_view rest) {
  if (rest.empty()) return &object;
  const std::size_t slash = rest.find('/');
  const std::string_view part = rest.substr(0, slash);
  const std::string_view after = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  // An empty name, as in "A//B", or a slash at the end, as in "A/", matches nothing.
  if (part.empty() || (slash != std::string_view::npos && after.empty())) return nullptr;
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    GameObject* child = object.child(i);
    if (child->name() != part) continue;
    if (GameObject* found = FindBelow(*child, after)) return found;
  }
  return nullptr;
}

}  // namespace

// Popping one by one fixes the order, which the vector's own destructor does not promise.
Scene::~Scene() {
  // Later roots first, the reverse of how they were added.
  while (!roots_.empty()) roots_.pop_back();
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& root : roots_)
    if (root->name() == name) return root.get();
  return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
  if (!path.starts_with('/')) return nullptr;
  path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  if (slash != std::string_view::npos && rest.empty()) return nullptr;
  for (const auto& root : roots_) {
    if (root->name() != first) continue;
    // With two roots named A of which only the second has a child B, "/A/B" fails below the first
    // and goes on to the second.
    if (GameObject* found = FindBelow(*root, rest)) return found;
  }
  return nullptr;
}

std::size_t Scene::objectCount() const {
  std::size_t count = 0;
  for (const auto& root : roots_) count += CountTree(*root);
  return count;
}

// The object must not be null. Its whole subtree is pointed at this scene with an explicit stack,
// so deep trees use no recursion; the returned pointer stays valid because only the owning pointer
// moves into roots_.
GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  raw->parent_ = nullptr;
  std::vector<GameObject*> pending{raw};
  while (!pending.empty()) {
    GameObject* o = pending.back();
    pending.pop_back();
    o->scene_ = this;
    for (const auto& child : o->children_) pending.push_back(child.get());
  }
  roots_.push_back(std::move(object));
  return raw;
}

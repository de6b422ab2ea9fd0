#include "platform/scene/scene.h"

Scene::~Scene() {
  // Children before parents is handled by each object; roots go in reverse order of creation.
  while (!roots_.empty()) roots_.pop_back();
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& root : roots_)
    if (root->name() == name) return root.get();
  return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  GameObject* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  Transform* found = root->transform()->Find(path.substr(slash + 1));
  return found ? found->gameObject() : nullptr;
}

std::size_t Scene::objectCount() const {
  std::size_t count = 0;
  std::vector<const GameObject*> stack;
  for (const auto& root : roots_) stack.push_back(root.get());
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    ++count;
    for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
  }
  return count;
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  raw->scene_ = this;
  roots_.push_back(std::move(object));
  return raw;
}

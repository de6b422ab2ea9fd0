#pragma once
// GameObject: a named node of the scene with a tag, a layer, an active flag, a Transform and
// components. Objects own their children and their components. An object is "detached" until
// the World attaches it to a scene (a scene being built, a template); only attached objects run.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

class Scene;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Deactivation is immediate: OnDisable runs on the components of every object that leaves the
  /// hierarchy's active part, and their routines stop. Activation runs Awake (first time) and OnEnable.
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool attached() const { return world_ != nullptr; }
  /// "/Root/Child/Name" from the scene root.
  std::string path() const;

  // --- components ---
  /// Adds a component; on an active attached object its Awake and OnEnable run at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component), TypeOf<T>());
    return raw;
  }
  /// Adds a component made elsewhere (the content loader, a clone) with its type record.
  Component* AttachComponent(std::unique_ptr<Component> component, const TypeInfo& type);

  /// First component that is a T (T may be an interface), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// This object, then its children depth-first in child order; inactive objects are skipped
  /// unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_)
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// This object, then its parents upwards.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->parent()) {
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const GameObject* o = this; o; o = o->parent()) {
      if (!includeInactive && !o->activeInHierarchy_) continue;
      for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  std::size_t componentCount() const { return components_.size(); }
  Component* componentAt(std::size_t index) const { return components_[index].get(); }

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const { return children_[index].get(); }
  /// The direct child with that name, or nullptr.
  GameObject* FindChild(std::string_view name) const;
  /// Adds a detached object as the last child (the loader and prefab builder use this).
  GameObject* AddChild(std::unique_ptr<GameObject> child);

  // --- finding in the running scenes (active objects only) ---
  /// A name finds the first active object with that name; "/A/B" finds by path from a scene root.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Transform;
  friend class Scene;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true only once attached and active up to the root
  bool pendingDestroy_ = false;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  World* world_ = nullptr;
  std::uint64_t order_ = 0;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
  std::vector<std::unique_ptr<GameObject>> children_;
};

// Component lookups forward to the object.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}

#pragma once
// Components: what gets attached to a GameObject. Component is the base of everything attached
// (Transform included); Behaviour adds the enabled flag; Script (script.h) is the base of every
// game component. The lifecycle (Awake, OnEnable, Start, ..., OnDestroy) is run by the World in
// one place (world.cpp); these are only the hooks it calls.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/hooks.h"
#include "platform/core/object.h"
#include "platform/core/type_info.h"

class GameObject;
class Transform;
class World;
struct Collision;  // physics
class Collider;    // physics

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  /// Active in the hierarchy and (for a Behaviour) enabled: the state OnEnable/OnDisable follow.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }
  const TypeInfo& type() const { return *type_; }
  /// Creation order within the world; stable, so passes are reproducible.
  std::uint64_t order() const { return order_; }

  // --- hooks: override the ones the component needs; the others are never called ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnAnimatorMove() {}
  virtual void OnAnimatorIK(int /*layer*/) {}

 protected:
  Component() = default;
  /// Behaviour's enabled flag; plain components are always enabled.
  virtual bool selfEnabled() const { return true; }
  /// Re-evaluates isActiveAndEnabled after the enabled flag changed.
  void RefreshEnabled();

 private:
  friend class World;
  friend class GameObject;

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::uint64_t order_ = 0;
  bool awoken_ = false;
  bool started_ = false;
  bool activeAndEnabled_ = false;
  bool queuedForStart_ = false;
  bool pendingDestroy_ = false;
  std::uint8_t tickLists_ = 0;  // which tick lists hold it (bit per FixedUpdate/Update/LateUpdate)
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  /// Runs OnEnable/OnDisable at once when this changes isActiveAndEnabled.
  void SetEnabled(bool enabled);

 protected:
  bool selfEnabled() const override { return enabled_; }

 private:
  bool enabled_ = true;
};

/// Compile-time detection of the hooks a type overrides (a member pointer that still has the
/// base's type means the hook was not overridden).
template <class T>
HookMask HookMaskOf() {
  HookMask mask = 0;
#define TRANSFORMER_HOOK(name, ...)                                                   \
  if constexpr (!std::is_same_v<decltype(&T::name), void (Component::*)(__VA_ARGS__)>) \
    mask |= static_cast<HookMask>(LifecycleHook::name);
  TRANSFORMER_HOOK(Awake)
  TRANSFORMER_HOOK(OnEnable)
  TRANSFORMER_HOOK(Start)
  TRANSFORMER_HOOK(FixedUpdate)
  TRANSFORMER_HOOK(Update)
  TRANSFORMER_HOOK(LateUpdate)
  TRANSFORMER_HOOK(OnDisable)
  TRANSFORMER_HOOK(OnDestroy)
  TRANSFORMER_HOOK(OnCollisionEnter, const Collision&)
  TRANSFORMER_HOOK(OnCollisionStay, const Collision&)
  TRANSFORMER_HOOK(OnCollisionExit, const Collision&)
  TRANSFORMER_HOOK(OnTriggerEnter, Collider*)
  TRANSFORMER_HOOK(OnTriggerStay, Collider*)
  TRANSFORMER_HOOK(OnTriggerExit, Collider*)
  TRANSFORMER_HOOK(OnAnimatorMove)
  TRANSFORMER_HOOK(OnAnimatorIK, int)
#undef TRANSFORMER_HOOK
  return mask;
}

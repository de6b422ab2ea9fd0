#pragma once
// Instantiate: copies of prefabs or of live objects, placed in the active scene (or under a
// parent) and run at once (Awake and OnEnable if active; Start before their first Update).
// A live object is copied field by field through the registry; links that point into the copied
// tree point at the copies, links outside it are kept. Copies made at run time are named like
// their original with "(Clone)" appended ("Bullet(Clone)"); a failed prefab build logs its errors
// and gives nullptr.

#include "platform/content/prefab.h"
#include "platform/core/game_object.h"
#include "platform/math/types.h"

GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
inline GameObject* Instantiate(const Asset<const Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
  return prefab ? Instantiate(*prefab, position, rotation, parent) : nullptr;
}

/// Copies the component's object and returns the copy of that component (nullptr when its
/// type is not registered, so it was not copied).
Component* InstantiateComponent(const Component* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent);

template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
  return dynamic_cast<T*>(InstantiateComponent(original, position, rotation, parent));
}

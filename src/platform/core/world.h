#pragma once
// The World owns the running scenes and runs the lifecycle of every object and component in one
// place: attaching, activation, enabling, Start, the per-frame passes, and destruction.
//
// Lifecycle, in order:
//  - Awake: once, when the object is first active in the hierarchy (at load, at instantiation,
//    or when it is activated later); also for disabled components.
//  - OnEnable / OnDisable: each time isActiveAndEnabled changes.
//  - Start: once, before the component's first FixedUpdate or Update (frame step 2), only while
//    it is active and enabled.
//  - FixedUpdate / Update / LateUpdate: only for started, active and enabled components that
//    define the hook, in (execution order, creation order).
//  - OnDestroy: when a component that was awoken is destroyed (after OnDisable if it was enabled).
// Destroy is deferred to the end of the frame (or a delay); deactivation is immediate. During a
// scene load every component's Awake and OnEnable run in (execution order, creation order).

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/tick_list.h"
#include "platform/time/scheduler.h"

class Scene;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world of the running engine (set by the engine, or by a test that makes a World).
  static World* Current();
  void MakeCurrent();

  // --- scenes ---
  Scene& activeScene() { return *active_; }
  /// Objects kept across scene loads (DontDestroyOnLoad).
  Scene& persistentScene() { return *persistent_; }
  /// Unloads the active scene (OnDisable, OnDestroy for all its objects) and makes `next` the
  /// active scene: its objects are attached and run Awake/OnEnable in execution order.
  void ReplaceActiveScene(std::unique_ptr<Scene> next);
  void DontDestroyOnLoad(GameObject* object);

  // --- objects ---
  /// A new empty object, a root of the active scene.
  GameObject* CreateGameObject(std::string name = "GameObject");
  /// Brings a detached object tree into a scene, under `parent` if given (else a root of
  /// `scene`), and runs its lifecycle as for a load.
  GameObject* Attach(std::unique_ptr<GameObject> object, Scene& scene, GameObject* parent = nullptr);
  /// Destroys at the end of this frame, or after `delay` seconds of game time.
  void Destroy(Object* target, float delay = 0);
  /// Destroys now. Not to be called from a component on the object being destroyed.
  void DestroyImmediate(Object* target);

  // --- frame passes (the engine calls these in frame order) ---
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// End of frame: delayed destructions that are due, then every pending destruction.
  void EndOfFrame();

  Scheduler& scheduler() { return scheduler_; }

  // --- visiting ---
  /// Every object of the active and persistent scenes, depth-first; stops when fn returns false.
  void ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive = false) const;
  /// Calls fn on each component of `object` that defines `hook` and is active and enabled.
  template <class Fn>
  static void ForEachWithHook(GameObject& object, LifecycleHook hook, Fn&& fn) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      Component* c = object.componentAt(i);
      if (HasHook(c->type().hooks, hook) && c->isActiveAndEnabled()) fn(*c);
    }
  }

  // --- called by GameObject and Behaviour ---
  void OnActiveSelfChanged(GameObject& object);
  void OnComponentAdded(Component& component);
  void RefreshEnabled(Component& component);
  void OnParentChanged(GameObject& object, bool wasActiveInHierarchy);

 private:
  void AssignOrder(GameObject& object);
  void CollectForActivation(GameObject& object, std::vector<Component*>& out);
  void ActivateTree(GameObject& object);
  /// Awake and OnEnable for a batch of newly active components, in execution order.
  void RunActivation(std::vector<Component*>& batch);
  void DeactivateTree(GameObject& object);
  void Awaken(Component& c);
  void SetActiveAndEnabled(Component& c, bool value);
  void JoinTickLists(Component& c);
  void LeaveTickLists(Component& c);
  void DestroyComponentNow(Component& c);
  void DestroyTreeNow(GameObject& object);
  void ForgetStart(Component& c);
  void UnloadScene(Scene& scene);

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  TickList fixedUpdate_, update_, lateUpdate_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Object>> destroyQueue_;
  struct Delayed {
    Ref<Object> target;
    double due;
  };
  std::vector<Delayed> delayed_;
  Scheduler scheduler_;
  std::uint64_t nextOrder_ = 1;
};

// --- what game code calls ---

/// Destroys an object (with its children) or a component at the end of the frame, or after delay.
void Destroy(Object* target, float delay = 0);
template <class T>
void Destroy(const Ref<T>& target, float delay = 0) {
  Destroy(static_cast<Object*>(target.get()), delay);
}
void DontDestroyOnLoad(GameObject* object);
/// A new empty object in the active scene.
GameObject* CreateGameObject(std::string name = "GameObject");

/// First active component of type T in the running scenes (includeInactive: any), or nullptr.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  World::Current()->ForEachObject(
      [&](GameObject& o) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
          auto* t = dynamic_cast<T*>(o.componentAt(i));
          if (!t) continue;
          if constexpr (std::is_base_of_v<Behaviour, T>) {
            if (!includeInactive && !t->enabled()) continue;
          }
          found = t;
          return false;
        }
        return true;
      },
      includeInactive);
  return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  World::Current()->ForEachObject(
      [&](GameObject& o) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
          auto* t = dynamic_cast<T*>(o.componentAt(i));
          if (!t) continue;
          if constexpr (std::is_base_of_v<Behaviour, T>) {
            if (!includeInactive && !t->enabled()) continue;
          }
          out.push_back(t);
        }
        return true;
      },
      includeInactive);
  return out;
}

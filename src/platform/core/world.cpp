/*
 * Keeps two scenes of objects running and moves each component through waking, enabling, starting,
 * ticking and destruction. New trees come in through Attach or ReplaceActiveScene, which hand out
 * order numbers first and then run one sorted activation batch. Enabling puts a component in the
 * start queue; RunStarts later calls Start and moves it into the tick lists that the frame passes
 * walk. Destroy only queues, and EndOfFrame empties that queue through DestroyImmediate. Hooks can
 * call back into this code at almost any point, so flags are set before a hook runs and Refs are
 * tested after it.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"

namespace {

// Returns a reference to the pointer, so callers can assign through it as well as read it. It is
// null until a World is made.
World*& CurrentWorld() {
  static World* current = nullptr;
  return current;
}

// One bit per tick list, combined in a component's tickLists_. A component in the fixed and late
// lists holds 1 | 4 = 5.
enum TickBit : std::uint8_t { FixedBit = 1, UpdateBit = 2, LateBit = 4 };

// Walks an object tree depth-first, parents before children.
template <class Fn>
void ForTree(GameObject& root, Fn&& fn) {
  // The child count is read again on each step, so children that fn appends are visited too.
  fn(root);
  for (std::size_t i = 0; i < root.childCount(); ++i) ForTree(*root.child(i), fn);
}

}  // namespace

World::World()
    : active_(std::make_unique<Scene>("Untitled", -1)), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  // Attach activates a parentless object only if its scene is attached, so both scenes need the
  // flag before objects arrive.
  active_->attached_ = true;
  persistent_->attached_ = true;
  MakeCurrent();
}

// The scenes are unloaded while this world is still intact, because OnDisable and OnDestroy may
// call back into it. The scheduler is cleared afterwards, which also drops what those hooks
// scheduled.
World::~World() {
  UnloadScene(*active_);
  UnloadScene(*persistent_);
  scheduler_.Clear();
  // Another World may have become current in the meantime; its pointer must stay.
  if (CurrentWorld() == this) CurrentWorld() = nullptr;
}

World* World::Current() { return CurrentWorld(); }
void World::MakeCurrent() { CurrentWorld() = this; }

// --- attaching and activation ---

void World::AssignOrder(GameObject& object) {
  // Numbers follow the depth-first walk: starting at 1, an object with two components takes 1, 2
  // and 3, and its first child takes 4.
  ForTree(object, [&](GameObject& o) {
    o.world_ = this;
    o.order_ = nextOrder_++;
    for (auto& c : o.components_) c->order_ = nextOrder_++;
  });
}

void World::CollectForActivation(GameObject& object, std::vector<Component*>& out) {
  // The whole tree is flagged active before the first hook runs, so an Awake already sees its
  // children as active. A child with activeSelf_ off is skipped together with everything below it.
  object.activeInHierarchy_ = true;
  for (auto& c : object.components_) out.push_back(c.get());
  for (auto& child : object.children_)
    if (child->activeSelf_) CollectForActivation(*child, out);
}

void World::ActivateTree(GameObject& object) {
  std::vector<Component*> batch;
  CollectForActivation(object, batch);
  RunActivation(batch);
}

void World::RunActivation(std::vector<Component*>& batch) {
  std::stable_sort(batch.begin(), batch.end(), TickList::Before);
  // Awake or OnEnable may deactivate or destroy what comes later in the batch; Refs tell.
  std::vector<Ref<Component>> refs(batch.begin(), batch.end());
  for (Ref<Component>& ref : refs) {
    Component* c = ref.get();
    // An earlier hook in this batch may have destroyed the component or deactivated its object.
    // One skipped here without Awake gets it on a later activation.
    if (!c || !c->gameObject_->activeInHierarchy_) continue;
    if (!c->awoken_) Awaken(*c);
    // Checked again because Awake can destroy, disable or deactivate its own component, or already
    // have enabled it through RefreshEnabled.
    if (ref && c->gameObject_->activeInHierarchy_ && c->selfEnabled() && !c->activeAndEnabled_)
      SetActiveAndEnabled(*c, true);
  }
}

void World::DeactivateTree(GameObject& object) {
  // Cleared before the hooks, so OnDisable sees the object as inactive. The loops below go by
  // index because a hook may add components or children, which would invalidate iterators.
  object.activeInHierarchy_ = false;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.activeAndEnabled_) SetActiveAndEnabled(c, false);
    // A script's routines end with its object's activity, even if the script was disabled.
    if (scheduler_.routineCount() > 0) scheduler_.StopAll(&c);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    GameObject& child = *object.children_[i];
    if (child.activeInHierarchy_) DeactivateTree(child);
  }
}

void World::Awaken(Component& c) {
  c.awoken_ = true;
  if (HasHook(c.type().hooks, LifecycleHook::Awake)) c.Awake();
}

void World::SetActiveAndEnabled(Component& c, bool value) {
  // Set before the hook so that a nested call from OnEnable or OnDisable sees the new state and
  // does not repeat the change.
  c.activeAndEnabled_ = value;
  if (value) {
    if (HasHook(c.type().hooks, LifecycleHook::OnEnable)) c.OnEnable();
    if (!c.activeAndEnabled_) return;  // OnEnable turned it off again
    // A component that has started goes straight back to ticking. Otherwise it waits for
    // RunStarts, and queuedForStart_ keeps repeated toggling from queueing it twice.
    if (c.started_) {
      JoinTickLists(c);
    } else if (!c.queuedForStart_) {
      c.queuedForStart_ = true;
      startQueue_.emplace_back(&c);
    }
  } else {
    LeaveTickLists(c);
    if (HasHook(c.type().hooks, LifecycleHook::OnDisable)) c.OnDisable();
  }
}

void World::JoinTickLists(Component& c) {
  const HookMask hooks = c.type().hooks;
  // The bit test makes joining repeatable: a component that is already in a list is not added
  // again.
  if (HasHook(hooks, LifecycleHook::FixedUpdate) && !(c.tickLists_ & FixedBit)) {
    fixedUpdate_.Add(&c);
    c.tickLists_ |= FixedBit;
  }
  if (HasHook(hooks, LifecycleHook::Update) && !(c.tickLists_ & UpdateBit)) {
    update_.Add(&c);
    c.tickLists_ |= UpdateBit;
  }
  if (HasHook(hooks, LifecycleHook::LateUpdate) && !(c.tickLists_ & LateBit)) {
    lateUpdate_.Add(&c);
    c.tickLists_ |= LateBit;
  }
}

void World::LeaveTickLists(Component& c) {
  if (c.tickLists_ & FixedBit) fixedUpdate_.Remove(&c);
  if (c.tickLists_ & UpdateBit) update_.Remove(&c);
  if (c.tickLists_ & LateBit) lateUpdate_.Remove(&c);
  c.tickLists_ = 0;
}

GameObject* World::Attach(std::unique_ptr<GameObject> object, Scene& scene, GameObject* parent) {
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    scene.roots_.push_back(std::move(object));
  }
  // Scene, dirty transform and order numbers are all in place before ActivateTree, since hooks may
  // read them and the batch is sorted by order.
  ForTree(*raw, [&](GameObject& o) { o.scene_ = &scene; });
  raw->transform_->MarkDirty();
  AssignOrder(*raw);
  // In a scene that is not attached the tree stays inactive; ReplaceActiveScene activates it when
  // that scene becomes the running one.
  const bool parentActive = parent ? parent->activeInHierarchy_ : scene.attached_;
  if (parentActive && raw->activeSelf_) ActivateTree(*raw);
  return raw;
}

GameObject* World::CreateGameObject(std::string name) {
  return Attach(std::make_unique<GameObject>(std::move(name)), *active_);
}

void World::OnActiveSelfChanged(GameObject& object) {
  const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : object.scene_ && object.scene_->attached_;
  // Under an inactive parent only activeSelf_ matters for now; CollectForActivation reads it when
  // the parent is activated.
  if (!parentActive) return;
  if (object.activeSelf_ && !object.activeInHierarchy_)
    ActivateTree(object);
  else if (!object.activeSelf_ && object.activeInHierarchy_)
    DeactivateTree(object);
}

void World::OnParentChanged(GameObject& object, bool wasActiveInHierarchy) {
  const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : object.scene_ && object.scene_->attached_;
  // Moving between two active parents changes nothing here, so no OnDisable or OnEnable runs.
  const bool nowActive = parentActive && object.activeSelf_;
  if (wasActiveInHierarchy && !nowActive) DeactivateTree(object);
  if (!wasActiveInHierarchy && nowActive) ActivateTree(object);
}

void World::OnComponentAdded(Component& component) {
  component.order_ = nextOrder_++;
  GameObject& object = *component.gameObject_;
  if (!object.activeInHierarchy_) return;
  // Awake may destroy the component, so the Ref is tested before the component is touched again.
  Ref<Component> ref(&component);
  Awaken(component);
  if (ref && object.activeInHierarchy_ && component.selfEnabled() && !component.activeAndEnabled_)
    SetActiveAndEnabled(component, true);
}

void World::RefreshEnabled(Component& component) {
  const bool want = component.gameObject_->activeInHierarchy_ && component.selfEnabled();
  if (want == component.activeAndEnabled_) return;
  // Covers a component that missed its Awake during activation; OnEnable must not come before
  // Awake.
  if (want && !component.awoken_) Awaken(component);
  SetActiveAndEnabled(component, want);
}

// --- scenes ---

void World::UnloadScene(Scene& scene) {
  // OnDestroy may make new objects; keep going until the scene is empty.
  while (!scene.roots_.empty()) {
    std::vector<std::unique_ptr<GameObject>> roots;
    // Swapping the list out leaves scene.roots_ free to take objects made by OnDestroy, without
    // disturbing the loop over the old roots.
    roots.swap(scene.roots_);
    for (auto& root : roots) DestroyTreeNow(*root);
    roots.clear();
  }
}

void World::ReplaceActiveScene(std::unique_ptr<Scene> next) {
  // The old scene stays active_ while it unloads, so objects its hooks create land in it and are
  // destroyed by the same loop.
  UnloadScene(*active_);
  active_ = std::move(next);
  active_->attached_ = true;
  std::vector<Component*> batch;
  // This loop runs no hooks: each object has its scene and order before the first Awake. Inactive
  // objects are numbered too.
  for (auto& root : active_->roots_) {
    ForTree(*root, [&](GameObject& o) { o.scene_ = active_.get(); });
    root->transform_->MarkDirty();
    AssignOrder(*root);
  }
  // One batch for the whole scene, so execution order holds across all of its objects.
  std::vector<GameObject*> roots;
  for (auto& root : active_->roots_)
    if (root->activeSelf_) roots.push_back(root.get());
  for (GameObject* root : roots) CollectForActivation(*root, batch);
  RunActivation(batch);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // A child cannot be kept alone, so its whole tree moves. No hooks run and order numbers stay as
  // they are.
  GameObject* root = object->transform_->root()->gameObject();
  if (root->scene_ == persistent_.get()) return;
  if (root->scene_ != active_.get()) {
    Debug::LogError("DontDestroyOnLoad: " + object->path() + " is not in the running scene");
    return;
  }
  auto& roots = active_->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == root; });
  if (it == roots.end()) return;
  persistent_->roots_.push_back(std::move(*it));
  roots.erase(it);
  ForTree(*root, [&](GameObject& o) { o.scene_ = persistent_.get(); });
}

// --- destruction ---

void World::Destroy(Object* target, float delay) {
  if (!target) return;
  if (delay > 0) {
    // Called at time 10 with a delay of 2.5, this is due at 12.5. pendingDestroy_ stays unset
    // while waiting, so an immediate Destroy can still come first.
    delayed_.push_back({Ref<Object>(target), Time::timeAsDouble() + delay});
    return;
  }
  if (auto* object = dynamic_cast<GameObject*>(target)) {
    if (object->pendingDestroy_) return;
    // Keeps a second Destroy in the same frame from queueing the object twice.
    object->pendingDestroy_ = true;
  } else if (auto* component = dynamic_cast<Component*>(target)) {
    if (dynamic_cast<Transform*>(component)) {
      Debug::LogError("cannot destroy the Transform of " + component->gameObject()->path() + "; destroy the object");
      return;
    }
    if (component->pendingDestroy_) return;
    component->pendingDestroy_ = true;
  }
  destroyQueue_.emplace_back(target);
}

void World::ForgetStart(Component& c) {
  // The queue holds Refs: a destroyed component drops out by itself.
  c.queuedForStart_ = false;
}

void World::DestroyComponentNow(Component& c) {
  if (c.activeAndEnabled_) SetActiveAndEnabled(c, false);
  if (c.awoken_ && HasHook(c.type().hooks, LifecycleHook::OnDestroy)) c.OnDestroy();
  LeaveTickLists(c);  // OnDestroy may have enabled it again
  ForgetStart(c);
  scheduler_.StopAll(&c);
  scheduler_.CancelInvoke(&c, {}, {});
}

void World::DestroyTreeNow(GameObject& object) {
  // The whole tree is deactivated first, so OnDisable reaches its enabled components before the
  // first OnDestroy. OnDestroy then runs parents before children.
  if (object.activeInHierarchy_) DeactivateTree(object);
  ForTree(object, [&](GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) DestroyComponentNow(*o.components_[i]);
  });
}

void World::DestroyImmediate(Object* target) {
  if (!target) return;
  if (auto* object = dynamic_cast<GameObject*>(target)) {
    DestroyTreeNow(*object);
    auto& list = object->parent_ ? object->parent_->children_ : object->scene_->roots_;
    // Searched only after the hooks have run, because they may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == object; });
    if (it != list.end()) {
      // Ownership leaves the list before the erase, so the destructor runs at the end of this
      // block, when the list is already consistent.
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
    }
    return;
  }
  auto* component = dynamic_cast<Component*>(target);
  if (!component || dynamic_cast<Transform*>(component)) return;
  DestroyComponentNow(*component);
  auto& list = component->gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
  if (it != list.end()) {
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
  }
}

void World::EndOfFrame() {
  if (!delayed_.empty()) {
    const double now = Time::timeAsDouble();
    std::vector<Delayed> waiting;
    for (Delayed& d : delayed_) {
      if (!d.target) continue;
      // Destroy with no delay only queues, so no hook can add to delayed_ during this loop.
      // Targets already gone were dropped above.
      if (d.due <= now + Time::kTolerance)
        Destroy(d.target.get(), 0);
      else
        waiting.push_back(std::move(d));
    }
    delayed_.swap(waiting);
  }
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    // Destroy calls made by OnDestroy go into the emptied queue, and the outer loop handles them
    // in this same frame.
    batch.swap(destroyQueue_);
    for (Ref<Object>& ref : batch)
      if (Object* target = ref.get()) DestroyImmediate(target);
  }
}

// --- frame passes ---

void World::RunStarts() {
  while (!startQueue_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(startQueue_);
    // The comparison below reads both components, so empty Refs have to go before the sort.
    std::erase_if(batch, [](const Ref<Component>& c) { return !c; });
    std::stable_sort(batch.begin(), batch.end(),
                     [](const Ref<Component>& a, const Ref<Component>& b) { return TickList::Before(a.get(), b.get()); });
    for (Ref<Component>& ref : batch) {
      Component* c = ref.get();
      if (!c || !c->queuedForStart_) continue;
      c->queuedForStart_ = false;
      // A component disabled before its Start leaves the queue here; enabling it again queues it
      // anew.
      if (!c->activeAndEnabled_ || c->started_) continue;
      // Set before Start so that being disabled and enabled again inside Start leads to the tick
      // lists, not to a second Start.
      c->started_ = true;
      if (HasHook(c->type().hooks, LifecycleHook::Start)) c->Start();
      if (ref && c->activeAndEnabled_) JoinTickLists(*c);
    }
  }
}

void World::RunFixedUpdate() {
  // Components join this list only after they have started and leave it before OnDisable, so the
  // call needs no state check.
  fixedUpdate_.ForEach([](Component* c) { c->FixedUpdate(); });
}
void World::RunUpdate() {
  update_.ForEach([](Component* c) { c->Update(); });
}
void World::RunLateUpdate() {
  lateUpdate_.ForEach([](Component* c) { c->LateUpdate(); });
}

// --- visiting ---

void World::ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
  // A std::function rather than a plain lambda, because the visitor has to call itself by name.
  std::function<bool(GameObject&)> visit = [&](GameObject& o) {
    // Returning true skips this subtree but goes on with the siblings; false ends the whole visit.
    if (!includeInactive && !o.activeInHierarchy_) return true;
    if (!fn(o)) return false;
    for (std::size_t i = 0; i < o.children_.size(); ++i)
      if (!visit(*o.children_[i])) return false;
    return true;
  };
  // The active scene comes first, so FindObjectOfType prefers a match there over a persistent one.
  for (const Scene* scene : {active_.get(), persistent_.get()})
    for (std::size_t i = 0; i < scene->roots_.size(); ++i)
      if (!visit(*scene->roots_[i])) return;
}

// --- free functions ---

void Destroy(Object* target, float delay) {
  if (World* world = World::Current()) world->Destroy(target, delay);
}
void DontDestroyOnLoad(GameObject* object) {
  if (World* world = World::Current()) world->DontDestroyOnLoad(object);
}
// Needs a current World, unlike the two functions above, which do nothing without one.
GameObject* CreateGameObject(std::string name) { return World::Current()->CreateGameObject(std::move(name)); }

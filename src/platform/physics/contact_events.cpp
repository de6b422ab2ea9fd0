// Collision and trigger callbacks. After every step the touching pairs are read from Bullet's
// contact manifolds and compared with the pairs of the step before: a new pair enters, a known
// one stays, a pair that is gone exits (as does every pair of an object that leaves the world).
// Callbacks are gathered first and delivered afterwards, so scripts may change the world freely.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

// Points this far apart still count as touching (Bullet keeps points a little beyond contact).
constexpr float kContactOffset = 0.01f;

// True when at least one active and enabled component of the object takes this hook.
// AddSideCallbacks asks first, so a pair nobody listens to costs no payload.
bool HasListener(GameObject& object, LifecycleHook hook) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    const Component* c = object.componentAt(i);
    if (HasHook(c->type().hooks, hook) && c->isActiveAndEnabled()) return true;
  }
  return false;
}

bool IsExit(LifecycleHook hook) { return hook == LifecycleHook::OnCollisionExit || hook == LifecycleHook::OnTriggerExit; }

/// The object whose scripts hear about a record's contacts (a trigger's body may add a second).
GameObject* MainObject(const BodyRecord& record) {
  return record.kind == BodyRecord::Kind::Body ? record.rigidbody->gameObject() : record.single->collider->gameObject();
}

// The component whose enabled state stands for this side when Deliver runs: the rigidbody of a
// body, otherwise the single collider.
Component* Guard(const BodyRecord& record) {
  if (record.kind == BodyRecord::Kind::Body) return record.rigidbody;
  return record.single->collider;
}

Collider* ColliderOf(const BodyRecord& record, int childIndex) {
  ColliderRecord* collider = PhysicsWorld::ColliderAt(record, childIndex);
  return collider ? collider->collider : nullptr;
}

Vector3 VelocityOf(const BodyRecord& record) {
  return record.kind == BodyRecord::Kind::Body ? record.stepVelocity : Vector3(0.0f);
}

}  // namespace

// Removes the pairs the predicate picks from pairs_ and queues their exit callbacks in out,
// without running any script. FindContacts uses it for pairs not seen in this step, EndPairs for
// the pairs of one record.
template <class Ends>
void PhysicsWorld::EndPairsWhere(Ends ends, std::vector<PendingCallback>& out) {
  // Copies, gathered before anything is erased: erasing inside the walk would invalidate its
  // iterator, and AddCallbacks still needs the pair once its entry is gone.
  std::vector<ContactPair> ended;
  for (const auto& [key, pair] : pairs_)
    if (ends(pair)) ended.push_back(pair);
  // By body id, so exits arrive in the same order every run.
  std::sort(ended.begin(), ended.end(), [](const ContactPair& x, const ContactPair& y) {
    // Pairs with ids (2,7), (1,9) and (2,3) come out as (1,9), (2,3), (2,7).
    return x.a->id != y.a->id ? x.a->id < y.a->id : x.b->id < y.b->id;
  });
  for (const ContactPair& pair : ended) {
    pairs_.erase({pair.a, pair.b});
    AddCallbacks(pair, LifecycleHook::OnCollisionExit, LifecycleHook::OnTriggerExit, nullptr, out);
  }
}

// Each touching pair is stamped with step_ as its manifold is read; a pair that still carries an
// older stamp at the end has stopped touching.
void PhysicsWorld::FindContacts() {
  std::vector<PendingCallback> callbacks;
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const int points = manifold->getNumContacts();
    bool touching = false;
    // A negative distance is penetration, so -0.02 and 0.005 both touch, while a manifold whose
    // points all lie at 0.02 is passed over.
    for (int p = 0; p < points && !touching; ++p) touching = manifold->getContactPoint(p).getDistance() <= kContactOffset;
    if (!touching) continue;
    BodyRecord* r0 = RecordOf(manifold->getBody0());
    BodyRecord* r1 = RecordOf(manifold->getBody1());
    if (!r0 || !r1 || r0 == r1) continue;
    // The lower id goes first, so a pair has one key however Bullet orders its bodies. Without
    // this, a flipped order would look like one pair ending and another beginning.
    if (r0->id > r1->id) std::swap(r0, r1);
    auto [it, inserted] = pairs_.try_emplace({r0, r1});
    ContactPair& pair = it->second;
    if (inserted) {
      pair.a = r0;
      pair.b = r1;
      // Decided once, on entry; the stays and the exit then follow the same choice between trigger
      // and collision hooks.
      pair.trigger = r0->kind == BodyRecord::Kind::Trigger || r1->kind == BodyRecord::Kind::Trigger;
    } else if (pair.lastStep == step_) {
      // A further manifold of a pair already handled in this step is skipped, so the pair gets one
      // enter or stay per step.
      continue;
    }
    pair.lastStep = step_;
    const btManifoldPoint& first = manifold->getContactPoint(0);
    // The swap above may have turned the pair round, but m_index0 still belongs to Bullet's body
    // 0, so the indices are matched to the sides again.
    const bool r0IsBody0 = RecordOf(manifold->getBody0()) == r0;
    Collider* colliderA = ColliderOf(*r0, r0IsBody0 ? first.m_index0 : first.m_index1);
    Collider* colliderB = ColliderOf(*r1, r0IsBody0 ? first.m_index1 : first.m_index0);
    // Remembered in the pair, because an exit has no manifold from which to look the colliders up.
    if (pair.colliderA.get() != colliderA) pair.colliderA = colliderA;
    if (pair.colliderB.get() != colliderB) pair.colliderB = colliderB;
    if (inserted) AddCallbacks(pair, LifecycleHook::OnCollisionEnter, LifecycleHook::OnTriggerEnter, manifold, callbacks);
    else AddCallbacks(pair, LifecycleHook::OnCollisionStay, LifecycleHook::OnTriggerStay, manifold, callbacks);
  }

  // Pairs that did not touch in this step: exits.
  EndPairsWhere([&](const ContactPair& pair) { return pair.lastStep != step_; }, callbacks);
  // Delivery waits until the walk over pairs_ is over: a callback may take an object out of the
  // world, which erases pairs through EndPairs.
  Deliver(callbacks);
}

void PhysicsWorld::EndPairs(BodyRecord& record) {
  // While unloading, the record's pairs vanish silently: no exit is queued or delivered.
  if (unloading_) {
    std::erase_if(pairs_, [&](const auto& entry) { return entry.second.a == &record || entry.second.b == &record; });
    return;
  }
  std::vector<PendingCallback> callbacks;
  EndPairsWhere([&](const ContactPair& pair) { return pair.a == &record || pair.b == &record; }, callbacks);
  if (callbacks.empty()) return;
  // Scripts are not run in the middle of a flush; the exits are parked in deferredExits_ instead.
  if (flushing_ > 0) {
    deferredExits_.insert(deferredExits_.end(), callbacks.begin(), callbacks.end());
    return;
  }
  Deliver(callbacks);
}

void PhysicsWorld::AddCallbacks(const ContactPair& pair, LifecycleHook collisionHook, LifecycleHook triggerHook,
                                const btPersistentManifold* manifold, std::vector<PendingCallback>& out) const {
  const LifecycleHook hook = pair.trigger ? triggerHook : collisionHook;
  // For exits, which have no manifold, the value has no effect: it is read only where contact
  // points are.
  const bool aIsBody0 = !manifold || RecordOf(manifold->getBody0()) == pair.a;
  Collider* colliderA = pair.colliderA.get();
  Collider* colliderB = pair.colliderB.get();
  AddSideCallbacks(*pair.a, *pair.b, aIsBody0, pair.trigger, hook, manifold, colliderB, out);
  AddSideCallbacks(*pair.b, *pair.a, !aIsBody0, pair.trigger, hook, manifold, colliderA, out);
}

void PhysicsWorld::AddSideCallbacks(const BodyRecord& self, const BodyRecord& other, bool selfIsBody0, bool trigger,
                                    LifecycleHook hook, const btPersistentManifold* manifold, Collider* otherCollider,
                                    std::vector<PendingCallback>& out) const {
  GameObject* receivers[2] = {MainObject(self), nullptr};
  // A trigger whose rigidbody sits on another object is heard by both objects. When it is the same
  // object the second slot stays null, so nobody is told twice.
  if (self.kind == BodyRecord::Kind::Trigger && self.rigidbody && self.rigidbody->gameObject() != receivers[0])
    receivers[1] = self.rigidbody->gameObject();

  // The other side's collider at the first contact (remembered from the last step for exits).
  if (!otherCollider) otherCollider = ColliderOf(other, -1);
  // The payload is built for the first receiver that listens and reused for the second, where only
  // the receiver changes.
  bool built = false;
  PendingCallback made;
  for (GameObject* receiver : receivers) {
    if (!receiver || !HasListener(*receiver, hook)) continue;
    if (!built) {
      built = true;
      made.hook = hook;
      made.guardSelf = Guard(self);
      made.guardOther = Guard(other);
      if (trigger) {
        made.other = otherCollider;
      } else {
        Collision& c = made.collision;
        c.gameObject = MainObject(other);
        c.transform = c.gameObject->transform();
        c.rigidbody = other.kind == BodyRecord::Kind::Body ? other.rigidbody : nullptr;
        // The other side's motion as seen from self: with self at 3 and other at -1 along x, the
        // result is -4.
        c.relativeVelocity = VelocityOf(other) - VelocityOf(self);
        c.collider = otherCollider;
        if (manifold) {
          for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // A manifold may mix touching points with points slightly apart; the same limit as in
            // FindContacts keeps the latter out of the contacts and the impulse.
            if (point.getDistance() > kContactOffset) continue;
            ContactPoint contact;
            contact.point = (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
            // Bullet's normal points from the second object toward the first.
            contact.normal = ToGlm(point.m_normalWorldOnB) * (selfIsBody0 ? 1.0f : -1.0f);
            contact.thisCollider = ColliderOf(self, selfIsBody0 ? point.m_index0 : point.m_index1);
            contact.otherCollider = ColliderOf(other, selfIsBody0 ? point.m_index1 : point.m_index0);
            contact.separation = point.getDistance();
            c.impulse += contact.normal * point.getAppliedImpulse();
            c.contacts.push_back(contact);
          }
        }
      }
    }
    made.receiver = receiver;
    out.push_back(made);
  }
}

void PhysicsWorld::Deliver(std::vector<PendingCallback>& callbacks) {
  for (PendingCallback& callback : callbacks) {
    // A side that left during an earlier callback of this batch has had its exit already.
    if (!IsExit(callback.hook) &&
        (!callback.guardSelf->isActiveAndEnabled() || !callback.guardOther->isActiveAndEnabled()))
      continue;
    World::ForEachWithHook(*callback.receiver, callback.hook, [&](Component& c) {
      switch (callback.hook) {
        case LifecycleHook::OnCollisionEnter: c.OnCollisionEnter(callback.collision); break;
        case LifecycleHook::OnCollisionStay: c.OnCollisionStay(callback.collision); break;
        case LifecycleHook::OnCollisionExit: c.OnCollisionExit(callback.collision); break;
        case LifecycleHook::OnTriggerEnter: c.OnTriggerEnter(callback.other); break;
        case LifecycleHook::OnTriggerStay: c.OnTriggerStay(callback.other); break;
        case LifecycleHook::OnTriggerExit: c.OnTriggerExit(callback.other); break;
        default: break;
      }
    });
  }
}

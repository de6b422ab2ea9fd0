// The Bullet world's lifetime, the components joining and leaving it, and the records that tie
// them together. Additions and rebuilds wait for Flush (the next step or query); removals happen
// at once, so nothing in Bullet ever refers to a component that has left.

#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/content/layers_file.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/capsule_box_algorithm.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/finite_check.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace {

float Combine(float a, int modeA, float b, int modeB) {
  switch (static_cast<PhysicMaterialCombine>(std::max(modeA, modeB))) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    case PhysicMaterialCombine::Average: break;
  }
  return (a + b) * 0.5f;
}

// Each object carries its collider's material: friction and restitution in Bullet's own fields,
// the combine modes in the user indices.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return Combine(a->getFriction(), a->getUserIndex(), b->getFriction(), b->getUserIndex());
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return Combine(a->getRestitution(), a->getUserIndex2(), b->getRestitution(), b->getUserIndex2());
}

// Which pairs of objects Bullet should even look at: the layer matrix, then our rules (parts of
// one body never touch each other, two things without a body never report, solid things only
// collide when one of them is dynamic).
class CollisionFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const BodyRecord* a = PhysicsWorld::RecordOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const BodyRecord* b = PhysicsWorld::RecordOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (a->rigidbody && a->rigidbody == b->rigidbody) return false;
    if (!a->hasBody() && !b->hasBody()) return false;
    const bool trigger = a->kind == BodyRecord::Kind::Trigger || b->kind == BodyRecord::Kind::Trigger;
    return trigger || a->isDynamic() || b->isDynamic();
  }
};

void ApplyMaterial(btCollisionObject& object, const PhysicMaterial& material) {
  object.setFriction(material.dynamicFriction);
  object.setRestitution(material.bounciness);
  object.setUserIndex(static_cast<int>(material.frictionCombine));
  object.setUserIndex2(static_cast<int>(material.bounceCombine));
}

// How many objects may join the broadphase before its trees are rebuilt.
constexpr int kOptimizeAfter = 64;

}  // namespace

// --- records -----------------------------------------------------------------------------------

bool BodyRecord::isDynamic() const { return kind == Kind::Body && !rigidbody->isKinematic(); }

Transform* BodyRecord::poseTransform() const {
  return kind == Kind::Body ? rigidbody->transform() : single->collider->transform();
}

BodyRecord* PhysicsWorld::RecordOf(const btCollisionObject* object) {
  return object ? static_cast<BodyRecord*>(object->getUserPointer()) : nullptr;
}

ColliderRecord* PhysicsWorld::ColliderAt(const BodyRecord& record, int childIndex) {
  if (record.kind != BodyRecord::Kind::Body) return record.single;
  if (record.compoundOrder.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(record.compoundOrder.size())) return record.compoundOrder.front();
  return record.compoundOrder[static_cast<std::size_t>(childIndex)];
}

bool PhysicsWorld::Passes(const ColliderRecord& collider, const BodyRecord& owner, const QueryFilter& filter) {
  if (filter.ignore && (&owner == filter.ignore || (owner.rigidbody && owner.rigidbody == filter.ignore->rigidbody)))
    return false;
  if (!filter.hitTriggers && owner.kind == BodyRecord::Kind::Trigger) return false;
  return filter.layers.Contains(collider.collider->gameObject()->layer());
}

PhysicsWorld::PhysicsWorld(PhysicsSystem& system) : system_(system) {
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
  filter_ = std::make_unique<CollisionFilter>();
  capsuleBox_ = std::make_unique<CapsuleBoxFactories>();
  Recreate(gravity_);
}

PhysicsWorld::~PhysicsWorld() {
  ReleaseAll();
  world_.reset();
}

void PhysicsWorld::Recreate(const Vector3& gravity) {
  gravity_ = gravity;
  for (auto& joint : joints_) RemoveJointConstraint(*joint);
  for (auto& body : bodies_)
    if (body->inWorld) RemoveFromWorld(*body);
  pairs_.clear();
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  configuration_.reset();

  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  capsuleBox_->Register(*dispatcher_);
  auto broadphase = std::make_unique<btDbvtBroadphase>();
  // Moving objects' bounds reach ahead of them, so a crowd on the move is not re-sorted every step.
  broadphase->setVelocityPrediction(0.5f);
  broadphase_ = std::move(broadphase);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  // Gravity, forces and drag are ours (Integrate); Bullet only solves and moves.
  world_->setGravity(btVector3(0, 0, 0));
  // Static objects keep their bounds until we move them (SyncTransformsIn).
  world_->setForceUpdateAllAabbs(false);
  // Six solver passes (Bullet's default is ten): firm enough for characters, vehicles, joints and
  // small piles, and it keeps a crowd of a thousand bodies inside its frame budget.
  world_->getSolverInfo().m_numIterations = 6;
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());

  for (auto& body : bodies_) {
    if (body->kind == BodyRecord::Kind::Body) MarkDirty(*body);
    else if (body->single->shape) AddToWorld(*body);
  }
  for (auto& joint : joints_) MarkDirty(*joint);
  unloading_ = false;
}

void PhysicsWorld::BeginUnload() {
  unloading_ = true;
  pairs_.clear();
}

BodyRecord& PhysicsWorld::NewRecord(BodyRecord::Kind kind) {
  auto record = std::make_unique<BodyRecord>();
  record->kind = kind;
  record->id = nextId_++;
  if (kind == BodyRecord::Kind::Body) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr);
    record->object = std::make_unique<btRigidBody>(info);
    record->compound = std::make_unique<btCompoundShape>(false);
    record->body()->setCollisionShape(record->compound.get());
  } else {
    record->object = std::make_unique<btCollisionObject>();
  }
  record->object->setUserPointer(record.get());
  record->index = bodies_.size();
  bodies_.push_back(std::move(record));
  writeOrderStale_ = true;
  return *bodies_.back();
}

void PhysicsWorld::DeleteRecord(BodyRecord& record) {
  for (JointRecord* joint : std::vector<JointRecord*>(record.joints)) {
    RemoveJointConstraint(*joint);
    MarkDirty(*joint);
  }
  if (record.inWorld) RemoveFromWorld(record);
  std::erase(dirtyBodies_, &record);
  const std::size_t index = record.index;
  if (index + 1 != bodies_.size()) {
    std::swap(bodies_[index], bodies_.back());
    bodies_[index]->index = index;
  }
  bodies_.pop_back();
  writeOrderStale_ = true;
}

void PhysicsWorld::AddToWorld(BodyRecord& record) {
  if (record.inWorld || !world_) return;
  const int group = static_cast<int>(1u << record.layer);
  const int mask = static_cast<int>(LayerCollisions::MaskOf(record.layer));
  if (record.kind == BodyRecord::Kind::Body) world_->addRigidBody(record.body(), group, mask);
  else world_->addCollisionObject(record.object.get(), group, mask);
  record.inWorld = true;
  ++addedSinceOptimize_;
}

void PhysicsWorld::RemoveFromWorld(BodyRecord& record) {
  if (!record.inWorld) return;
  if (record.kind == BodyRecord::Kind::Body) world_->removeRigidBody(record.body());
  else world_->removeCollisionObject(record.object.get());
  record.inWorld = false;
}

void PhysicsWorld::MarkDirty(ColliderRecord& record) {
  if (record.dirty) return;
  record.dirty = true;
  dirtyColliders_.push_back(&record);
}

void PhysicsWorld::MarkDirty(BodyRecord& record) {
  if (record.dirty) return;
  record.dirty = true;
  dirtyBodies_.push_back(&record);
}

void PhysicsWorld::MarkDirty(JointRecord& record) {
  if (record.dirty) return;
  record.dirty = true;
  dirtyJoints_.push_back(&record);
}

void PhysicsWorld::RefreshFilters() {
  for (auto& body : bodies_) {
    if (!body->inWorld) continue;
    RemoveFromWorld(*body);
    AddToWorld(*body);
  }
}

bool PhysicsWorld::PoseIsUsable(const Component& component) {
  const Transform* transform = component.transform();
  const Vector3 p = transform->position();
  const Quaternion q = transform->rotation();
  const Vector3 s = transform->lossyScale();
  const bool finite = IsFinite(p) && IsFinite(q) && IsFinite(s);
  if (!finite)
    Debug::LogError(component.type().name + " on " + component.gameObject()->path() +
                    ": its transform is not finite; it stays out of the physics until it is");
  return finite;
}

// --- flush -------------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
  if (dirtyColliders_.empty() && dirtyBodies_.empty() && dirtyJoints_.empty()) return;
  // Exit callbacks wait until the records are settled, so no script runs half-way through.
  ++flushing_;
  // Attachments first (they decide which bodies need rebuilding), then bodies, then joints.
  while (!dirtyColliders_.empty()) {
    std::vector<ColliderRecord*> batch;
    batch.swap(dirtyColliders_);
    for (ColliderRecord* record : batch) {
      record->dirty = false;
      Resolve(*record);
    }
  }
  if (!dirtyBodies_.empty()) {
    std::vector<BodyRecord*> batch;
    batch.swap(dirtyBodies_);
    for (BodyRecord* record : batch) {
      record->dirty = false;
      RebuildBody(*record);
    }
  }
  if (!dirtyJoints_.empty()) {
    std::vector<JointRecord*> batch;
    batch.swap(dirtyJoints_);
    for (JointRecord* record : batch) {
      record->dirty = false;
      BuildJoint(*record);
    }
  }
  // Objects added one by one leave the broadphase trees lopsided; after a batch (a scene, a
  // spawned crowd) rebuild them, now and again once the still ones have moved to the tree of
  // things at rest (Bullet moves them two steps after they stop), which keeps ray casts fast.
  if (addedSinceOptimize_ >= kOptimizeAfter) {
    static_cast<btDbvtBroadphase*>(broadphase_.get())->optimize();
    addedSinceOptimize_ = 0;
    optimizeAgainAtStep_ = step_ + 3;
  }
  if (--flushing_ == 0 && !deferredExits_.empty()) {
    std::vector<PendingCallback> exits;
    exits.swap(deferredExits_);
    Deliver(exits);
  }
}

BodyRecord* PhysicsWorld::BodyAbove(const Collider& collider) const {
  for (GameObject* o = collider.gameObject(); o; o = o->parent()) {
    if (Rigidbody* body = o->GetComponent<Rigidbody>(); body && body->record_) return body->record_;
  }
  return nullptr;
}

void PhysicsWorld::DetachFromOwner(ColliderRecord& record) {
  BodyRecord* owner = record.owner;
  if (!owner) return;
  record.owner = nullptr;
  if (owner->single == &record) {
    EndPairs(*owner);
    DeleteRecord(*owner);
    return;
  }
  // A part of a body: out of its compound at once (swap with the last child, as Bullet does).
  std::erase(owner->children, &record);
  if (record.child >= 0 && owner->direct) {
    // Its only part was its shape: out of the world until the rebuild gives it a new one.
    RemoveFromWorld(*owner);
    owner->compound = std::make_unique<btCompoundShape>(false);
    owner->body()->setCollisionShape(owner->compound.get());
    owner->direct = false;
    owner->compoundOrder.clear();
  } else if (record.child >= 0) {
    const auto index = static_cast<std::size_t>(record.child);
    owner->compound->removeChildShapeByIndex(record.child);
    std::swap(owner->compoundOrder[index], owner->compoundOrder.back());
    owner->compoundOrder.pop_back();
    if (index < owner->compoundOrder.size()) owner->compoundOrder[index]->child = static_cast<int>(index);
    if (owner->inWorld) world_->updateSingleAabb(owner->object.get());
  }
  record.child = -1;
  MarkDirty(*owner);
  // With its last part gone the body touches nothing any more.
  if (owner->compoundOrder.empty()) EndPairs(*owner);
}

void PhysicsWorld::Resolve(ColliderRecord& record) {
  Collider& collider = *record.collider;
  if (record.shapeDirty) {
    BuildShape(record);
    record.shapeDirty = false;
  }
  record.layer = collider.gameObject()->layer();
  record.seenVersion = collider.transform()->version();
  BodyRecord* body = BodyAbove(collider);

  if (!collider.isTrigger() && body) {
    if (record.owner != body) {
      DetachFromOwner(record);
      body->children.push_back(&record);
      record.owner = body;
    }
    MarkDirty(*body);
    return;
  }
  const BodyRecord::Kind kind = collider.isTrigger() ? BodyRecord::Kind::Trigger : BodyRecord::Kind::Static;
  BodyRecord* own = record.owner && record.owner->single == &record ? record.owner : nullptr;
  if (own && own->kind != kind) {
    // A static collider turning into a trigger (or back): what it touched meant something else.
    EndPairs(*own);
    own->kind = kind;
  }
  if (!own) {
    DetachFromOwner(record);
    own = &NewRecord(kind);
    own->single = &record;
    record.owner = own;
    record.child = -1;
  }
  own->rigidbody = kind == BodyRecord::Kind::Trigger && body ? body->rigidbody : nullptr;
  PlaceSingle(*own);
}

void PhysicsWorld::PlaceSingle(BodyRecord& own) {
  ColliderRecord& record = *own.single;
  if (own.inWorld) RemoveFromWorld(own);
  if (!record.shape || !PoseIsUsable(*record.collider)) return;
  btCollisionObject& object = *own.object;
  object.setCollisionShape(record.shape.get());
  const btTransform frame = ColliderFrame(record);
  object.setWorldTransform(frame);
  object.setInterpolationWorldTransform(frame);
  int flags = object.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (own.kind == BodyRecord::Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger riding on a body moves every step; everything else stays put until moved.
  const bool moving = own.kind == BodyRecord::Kind::Trigger && own.rigidbody;
  flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object.setCollisionFlags(flags);
  object.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  ApplyMaterial(object, record.collider->material());
  own.layer = record.layer;
  AddToWorld(own);
}

void PhysicsWorld::RebuildBody(BodyRecord& record) {
  Rigidbody& rb = *record.rigidbody;
  btRigidBody& body = *record.body();
  for (JointRecord* joint : std::vector<JointRecord*>(record.joints)) {
    RemoveJointConstraint(*joint);
    MarkDirty(*joint);
  }
  if (record.inWorld) RemoveFromWorld(record);
  if (!PoseIsUsable(rb)) return;  // out of the world until its transform is fixed

  Transform* transform = rb.transform();
  const Vector3 position = transform->position();
  const Quaternion rotation = transform->rotation();
  const Quaternion inverse = glm::conjugate(rotation);

  // Centre of mass: the solid shapes' centres weighted by volume, unless the game set one.
  Vector3 weighted{0.0f};
  float volume = 0.0f;
  for (ColliderRecord* child : record.children) {
    if (child->shapeDirty) {
      BuildShape(*child);
      child->shapeDirty = false;
    }
    if (!child->shape || child->kind == ColliderGeometry::Kind::Mesh) continue;
    const Vector3 centre = inverse * (OriginOf(ColliderFrame(*child)) - position);
    weighted += centre * child->volume;
    volume += child->volume;
  }
  rb.automaticCenterOfMass_ = volume > 0 ? weighted / volume : Vector3(0.0f);
  record.centerOfMass = rb.centerOfMass_.value_or(rb.automaticCenterOfMass_);

  // The compound, in the frame of the centre of mass.
  const btTransform frame = BodyFrame(record, position, rotation);
  const btTransform toBody = frame.inverse();
  record.compound = std::make_unique<btCompoundShape>(record.children.size() > 8);
  record.compoundOrder.clear();
  for (ColliderRecord* child : record.children) {
    child->child = -1;
    child->seenVersion = child->collider->transform()->version();
    if (!child->shape) continue;
    if (child->kind == ColliderGeometry::Kind::Mesh && !rb.isKinematic()) {
      if (!child->reportedUnusable)
        Debug::LogError("MeshCollider on " + child->collider->gameObject()->path() +
                        ": a triangle mesh cannot move with a dynamic body; it is left out (make the body kinematic)");
      child->reportedUnusable = true;
      continue;
    }
    child->child = static_cast<int>(record.compoundOrder.size());
    record.compound->addChildShape(toBody * ColliderFrame(*child), child->shape.get());
    record.compoundOrder.push_back(child);
  }
  // One part centred on the centre of mass needs no compound around it: cheaper contacts.
  record.direct = false;
  if (record.compoundOrder.size() == 1) {
    const btTransform part = record.compound->getChildTransform(0);
    const bool centred = part.getOrigin().length2() < 1e-12f &&
                         std::abs(std::abs(part.getRotation().getW()) - 1.0f) < 1e-6f;
    record.direct = centred;
  }
  body.setCollisionShape(record.direct ? record.compoundOrder.front()->shape.get() : record.compound.get());
  rb.reach_ = 0.0f;
  if (!record.compoundOrder.empty()) {
    btVector3 centre;
    btScalar radius = 0;
    body.getCollisionShape()->getBoundingSphere(centre, radius);
    rb.reach_ = centre.length() + radius;
  }

  // Mass, inertia and freezes.
  const RigidbodyConstraints constraints = rb.constraints();
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rb.isKinematic()) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    if (record.compoundOrder.empty()) inertia.setValue(0.1f, 0.1f, 0.1f);  // a half-metre ball's, per kilogram
    else body.getCollisionShape()->calculateLocalInertia(1.0f, inertia);
    body.setMassProps(rb.mass(), inertia * rb.mass());
    body.setCollisionFlags(flags);
    // Rotation freezes are about the body's own axes: no inverse inertia there, no turning.
    btVector3 inverseInertia = body.getInvInertiaDiagLocal();
    if (HasAll(constraints, RigidbodyConstraints::FreezeRotationX)) inverseInertia.setX(0);
    if (HasAll(constraints, RigidbodyConstraints::FreezeRotationY)) inverseInertia.setY(0);
    if (HasAll(constraints, RigidbodyConstraints::FreezeRotationZ)) inverseInertia.setZ(0);
    body.setInvInertiaDiagLocal(inverseInertia);
    body.forceActivationState(rb.sleepingAllowed() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  }
  body.setWorldTransform(frame);
  body.setInterpolationWorldTransform(frame);
  body.updateInertiaTensor();
  body.setLinearFactor(btVector3(HasAll(constraints, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                 HasAll(constraints, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                 HasAll(constraints, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
  body.setAngularFactor(HasAll(constraints, RigidbodyConstraints::FreezeRotation) ? 0.0f : 1.0f);
  body.setDamping(0, 0);
  body.setFlags(BT_DISABLE_WORLD_GRAVITY);  // and no gyroscopic forces: spin keeps until drag or contact
  body.setGravity(btVector3(0, 0, 0));
  body.setLinearVelocity(ToBullet(rb.velocity()));
  body.setAngularVelocity(ToBullet(rb.angularVelocity()));
  ApplyMaterial(body, record.compoundOrder.empty() ? PhysicMaterial{} : record.compoundOrder.front()->collider->material());

  record.layer = rb.gameObject()->layer();
  record.seenVersion = transform->version();
  record.depth = 0;
  for (const GameObject* o = rb.gameObject()->parent(); o; o = o->parent()) ++record.depth;
  writeOrderStale_ = true;
  AddToWorld(record);
}

// --- components joining and leaving ------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
  if (collider.record_) return;
  auto record = std::make_unique<ColliderRecord>();
  record->collider = &collider;
  record->index = colliders_.size();
  collider.record_ = record.get();
  collider.system_ = &system_;
  colliders_.push_back(std::move(record));
  MarkDirty(*collider.record_);
}

void PhysicsWorld::Remove(Collider& collider) {
  ColliderRecord* record = collider.record_;
  if (!record) return;
  DetachFromOwner(*record);
  std::erase(dirtyColliders_, record);
  collider.record_ = nullptr;
  collider.system_ = nullptr;
  const std::size_t index = record->index;
  if (index + 1 != colliders_.size()) {
    std::swap(colliders_[index], colliders_.back());
    colliders_[index]->index = index;
  }
  colliders_.pop_back();
}

void PhysicsWorld::Changed(Collider& collider) {
  if (!collider.record_) return;
  collider.record_->shapeDirty = true;
  MarkDirty(*collider.record_);
}

void PhysicsWorld::Add(Rigidbody& rb) {
  if (rb.record_) return;
  BodyRecord& record = NewRecord(BodyRecord::Kind::Body);
  record.rigidbody = &rb;
  rb.record_ = &record;
  rb.system_ = &system_;
  MarkDirty(record);
  // Colliders below that were static (or rode on a body further up) now move with this one.
  for (Collider* collider : rb.gameObject()->GetComponentsInChildren<Collider>())
    if (collider->record_ && BodyAbove(*collider) == &record) MarkDirty(*collider->record_);
  for (auto& joint : joints_)
    if (joint->joint->gameObject() == rb.gameObject() || joint->joint->connectedBody() == &rb) MarkDirty(*joint);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  BodyRecord* record = rb.record_;
  if (!record) return;
  rb.record_ = nullptr;
  rb.system_ = nullptr;
  EndPairs(*record);  // while the record still knows its colliders
  // Its colliders become static (or join a body further up) at the next flush.
  for (ColliderRecord* child : record->children) {
    child->owner = nullptr;
    child->child = -1;
    MarkDirty(*child);
  }
  record->children.clear();
  record->compoundOrder.clear();
  for (auto& other : bodies_) {
    if (other->kind != BodyRecord::Kind::Trigger || other->rigidbody != &rb) continue;
    other->rigidbody = nullptr;
    if (other->inWorld) RemoveFromWorld(*other);
    MarkDirty(*other->single);
  }
  DeleteRecord(*record);
}

void PhysicsWorld::Changed(Rigidbody& rb) {
  if (rb.record_) MarkDirty(*rb.record_);
}

void PhysicsWorld::Add(ConfigurableJoint& joint) {
  if (joint.record_) return;
  auto record = std::make_unique<JointRecord>();
  record->joint = &joint;
  record->dirty = false;
  joint.record_ = record.get();
  joint.system_ = &system_;
  joints_.push_back(std::move(record));
  MarkDirty(*joint.record_);
}

void PhysicsWorld::Remove(ConfigurableJoint& joint) {
  JointRecord* record = joint.record_;
  if (!record) return;
  RemoveJointConstraint(*record);
  std::erase(dirtyJoints_, record);
  joint.record_ = nullptr;
  joint.system_ = nullptr;
  joints_.erase(std::find_if(joints_.begin(), joints_.end(), [&](const auto& j) { return j.get() == record; }));
}

void PhysicsWorld::Changed(ConfigurableJoint& joint) {
  if (joint.record_) MarkDirty(*joint.record_);
}

void PhysicsWorld::Add(WheelCollider& wheel) {
  if (wheel.system_) return;
  wheel.system_ = &system_;
  wheels_.push_back(&wheel);
}

void PhysicsWorld::Remove(WheelCollider& wheel) {
  if (!wheel.system_) return;
  wheel.system_ = nullptr;
  std::erase(wheels_, &wheel);
}

void PhysicsWorld::Adopt(World& world) {
  world.ForEachObject([&](GameObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      Component* c = object.componentAt(i);
      if (!c->isActiveAndEnabled()) continue;
      if (auto* rb = dynamic_cast<Rigidbody*>(c)) Add(*rb);
      else if (auto* collider = dynamic_cast<Collider*>(c)) Add(*collider);
      else if (auto* joint = dynamic_cast<ConfigurableJoint*>(c)) Add(*joint);
      else if (auto* wheel = dynamic_cast<WheelCollider*>(c)) Add(*wheel);
    }
    return true;
  });
}

void PhysicsWorld::ReleaseAll() {
  unloading_ = true;  // no callbacks while letting go
  pairs_.clear();
  for (auto& joint : joints_) {
    RemoveJointConstraint(*joint);
    joint->joint->record_ = nullptr;
    joint->joint->system_ = nullptr;
  }
  joints_.clear();
  for (WheelCollider* wheel : wheels_) wheel->system_ = nullptr;
  wheels_.clear();
  for (auto& body : bodies_) {
    if (body->inWorld) RemoveFromWorld(*body);
    if (body->kind == BodyRecord::Kind::Body) {
      body->rigidbody->record_ = nullptr;
      body->rigidbody->system_ = nullptr;
    }
  }
  for (auto& collider : colliders_) {
    collider->collider->record_ = nullptr;
    collider->collider->system_ = nullptr;
  }
  dirtyColliders_.clear();
  dirtyBodies_.clear();
  dirtyJoints_.clear();
  writeOrder_.clear();
  bodies_.clear();
  colliders_.clear();
}

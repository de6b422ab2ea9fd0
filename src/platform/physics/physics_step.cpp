// One physics step, in the order the rest of the game relies on:
//   1. bring in transforms that game code moved;  2. build what was added or changed;
//   3. wheels push their bodies;  4. forces, gravity and drag into the velocities;
//   5. Bullet solves contacts and joints and moves the bodies;  6. poses back to transforms;
//   7. collision and trigger callbacks.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/finite_check.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

bool ScaleChanged(const Vector3& built, const Vector3& now) {
  const Vector3 d = glm::abs(built - now);
  return d.x > 1e-6f || d.y > 1e-6f || d.z > 1e-6f;
}

bool Zero(const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0) || !world_) return;
  ++step_;
  // Moves first, so what Flush builds (joints above all) starts from where things are now.
  SyncTransformsIn();
  Flush();
  UpdateWheels(dt);
  Integrate(dt);
  // Our fixed step is Bullet's one variable step of exactly dt: no sub-steps, no interpolation.
  world_->stepSimulation(dt, 0, dt);
  WritePosesBack();
  if (optimizeAgainAtStep_ != 0 && step_ >= optimizeAgainAtStep_) {
    static_cast<btDbvtBroadphase*>(broadphase_.get())->optimize();
    optimizeAgainAtStep_ = 0;
  }
  FindContacts();
}

void PhysicsWorld::SyncTransformsIn() {
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    BodyRecord& record = *bodies_[i];
    if (record.kind != BodyRecord::Kind::Body) {
      // A static collider or a trigger: it simply stands where its transform says.
      ColliderRecord& collider = *record.single;
      const Transform* transform = collider.collider->transform();
      const int layer = collider.collider->gameObject()->layer();
      if (transform->version() == collider.seenVersion && layer == record.layer) continue;
      collider.seenVersion = transform->version();
      collider.layer = layer;
      if (!PoseIsUsable(*collider.collider)) {
        RemoveFromWorld(record);  // back when its transform is sound again
        continue;
      }
      if (ScaleChanged(collider.builtScale, transform->lossyScale())) {
        BuildShape(collider);
        PlaceSingle(record);
        continue;
      }
      if (layer != record.layer || !record.inWorld) {
        PlaceSingle(record);
        continue;
      }
      const btTransform frame = ColliderFrame(collider);
      record.object->setWorldTransform(frame);
      record.object->setInterpolationWorldTransform(frame);
      world_->updateSingleAabb(record.object.get());
      continue;
    }

    Rigidbody& rb = *record.rigidbody;
    Transform* transform = rb.transform();
    btRigidBody& body = *record.body();
    const bool moved = transform->version() != record.seenVersion;
    if (moved && !PoseIsUsable(rb)) {
      // Left where it was; the error is logged once per move.
      record.seenVersion = transform->version();
      continue;
    }
    if (!record.inWorld && moved) {
      RebuildBody(record);
      continue;
    }
    if (rb.gameObject()->layer() != record.layer ||
        (moved && !record.compoundOrder.empty() && record.compoundOrder.front()->collider->transform() == transform &&
         ScaleChanged(record.compoundOrder.front()->builtScale, transform->lossyScale()))) {
      for (ColliderRecord* child : record.children) child->shapeDirty = true;
      RebuildBody(record);
      continue;
    }
    if (moved || rb.movePosition_ || rb.moveRotation_) {
      const Vector3 position = rb.movePosition_.value_or(transform->position());
      const Quaternion rotation = rb.moveRotation_.value_or(transform->rotation());
      const btTransform frame = BodyFrame(record, position, rotation);
      body.setWorldTransform(frame);
      if (rb.isKinematic()) {
        // Bullet takes the kinematic body's velocity from where it was to where it is now, which
        // is what lets it push dynamic bodies out of the way.
        if (rb.movePosition_ || rb.moveRotation_) {
          record.writeMoveTarget = true;
          record.moveTargetPosition = position;
          record.moveTargetRotation = rotation;
        }
      } else {
        body.setInterpolationWorldTransform(frame);
        body.activate(true);
        if (record.inWorld) world_->updateSingleAabb(&body);
      }
      rb.movePosition_.reset();
      rb.moveRotation_.reset();
      record.seenVersion = transform->version();
    }
    // Parts on child objects that game code moved relative to the body.
    bool partsMoved = false;
    for (ColliderRecord* child : record.compoundOrder) {
      const Transform* childTransform = child->collider->transform();
      if (childTransform == transform || childTransform->version() == child->seenVersion) continue;
      child->seenVersion = childTransform->version();
      if (record.direct) {
        RebuildBody(record);  // off its centre now: it needs a compound
        break;
      }
      const btTransform frame = body.getWorldTransform().inverse() * ColliderFrame(*child);
      record.compound->updateChildTransform(child->child, frame, false);
      partsMoved = true;
    }
    if (partsMoved) {
      record.compound->recalculateLocalAabb();
      if (record.inWorld) world_->updateSingleAabb(&body);
    }
  }
}

void PhysicsWorld::Integrate(float dt) {
  for (const auto& owned : bodies_) {
    BodyRecord& record = *owned;
    if (record.kind != BodyRecord::Kind::Body) continue;
    Rigidbody& rb = *record.rigidbody;
    btRigidBody& body = *record.body();
    record.wasActive = body.isActive();
    if (rb.isKinematic()) continue;

    if (rb.sleepRequested_) {
      rb.sleepRequested_ = false;
      if (rb.sleepingAllowed()) {
        rb.velocity_ = rb.angularVelocity_ = Vector3(0.0f);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setActivationState(ISLAND_SLEEPING);
        record.wasActive = false;
        continue;
      }
    }
    const bool pushed = !Zero(rb.force_) || !Zero(rb.acceleration_) || !Zero(rb.impulse_) ||
                        !Zero(rb.velocityChange_) || !Zero(rb.torque_) || !Zero(rb.angularAcceleration_) ||
                        !Zero(rb.angularImpulse_) || !Zero(rb.angularVelocityChange_);
    const bool asleep = !body.isActive();
    if (asleep && !pushed && !rb.wakeRequested_ && Zero(rb.velocity_) && Zero(rb.angularVelocity_)) {
      record.stepVelocity = Vector3(0.0f);
      continue;
    }
    if (asleep || rb.wakeRequested_) body.activate(true);
    rb.wakeRequested_ = false;
    record.wasActive = true;

    // Forces and gravity over the step, impulses and velocity changes at once.
    const float inverseMass = 1.0f / rb.mass();
    Vector3 v = rb.velocity_ + (rb.force_ * inverseMass + rb.acceleration_) * dt + rb.impulse_ * inverseMass +
                rb.velocityChange_;
    if (rb.useGravity()) v += gravity_ * dt;
    const btMatrix3x3& inverseInertia = body.getInvInertiaTensorWorld();
    Vector3 w = rb.angularVelocity_ + (ToGlm(inverseInertia * ToBullet(rb.torque_)) + rb.angularAcceleration_) * dt +
                ToGlm(inverseInertia * ToBullet(rb.angularImpulse_)) + rb.angularVelocityChange_;
    rb.force_ = rb.acceleration_ = rb.impulse_ = rb.velocityChange_ = Vector3(0.0f);
    rb.torque_ = rb.angularAcceleration_ = rb.angularImpulse_ = rb.angularVelocityChange_ = Vector3(0.0f);

    // Freezes: positions along world axes, rotations about the body's own axes.
    const RigidbodyConstraints frozen = rb.constraints();
    if (HasAll(frozen, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (HasAll(frozen, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (HasAll(frozen, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    if ((frozen & RigidbodyConstraints::FreezeRotation) != RigidbodyConstraints::None) {
      const Quaternion rotation = RotationOf(body.getWorldTransform());
      Vector3 local = glm::conjugate(rotation) * w;
      if (HasAll(frozen, RigidbodyConstraints::FreezeRotationX)) local.x = 0;
      if (HasAll(frozen, RigidbodyConstraints::FreezeRotationY)) local.y = 0;
      if (HasAll(frozen, RigidbodyConstraints::FreezeRotationZ)) local.z = 0;
      w = rotation * local;
    }

    // Drag as v *= 1 / (1 + dt * drag), then the spin limit.
    v *= 1.0f / (1.0f + dt * rb.drag());
    w *= 1.0f / (1.0f + dt * rb.angularDrag());
    const float spin = glm::length(w);
    if (spin > rb.maxAngularVelocity()) w *= rb.maxAngularVelocity() / spin;

    body.setLinearVelocity(ToBullet(v));
    body.setAngularVelocity(ToBullet(w));
    record.stepVelocity = v;
  }
}

void PhysicsWorld::WritePosesBack() {
  if (writeOrderStale_) {
    writeOrder_.clear();
    for (const auto& record : bodies_)
      if (record->kind == BodyRecord::Kind::Body) writeOrder_.push_back(record.get());
    std::sort(writeOrder_.begin(), writeOrder_.end(), [](const BodyRecord* a, const BodyRecord* b) {
      return a->depth != b->depth ? a->depth < b->depth : a->id < b->id;
    });
    writeOrderStale_ = false;
  }
  for (BodyRecord* record : writeOrder_) {
    Rigidbody& rb = *record->rigidbody;
    btRigidBody& body = *record->body();
    Transform* transform = rb.transform();
    if (rb.isKinematic()) {
      rb.velocity_ = record->stepVelocity = ToGlm(body.getLinearVelocity());
      rb.angularVelocity_ = ToGlm(body.getAngularVelocity());
      if (record->writeMoveTarget) {
        transform->SetPositionAndRotation(record->moveTargetPosition, record->moveTargetRotation);
        record->writeMoveTarget = false;
      }
      continue;
    }
    rb.sleeping_ = !body.isActive();
    if (!record->wasActive && !body.isActive()) continue;
    const btTransform& frame = body.getWorldTransform();
    const Quaternion rotation = glm::normalize(RotationOf(frame));
    const Vector3 position = OriginOf(frame) - rotation * record->centerOfMass;
    const Vector3 velocity = ToGlm(body.getLinearVelocity());
    const Vector3 angular = ToGlm(body.getAngularVelocity());
    if (!IsFinite(position) || !IsFinite(rotation) || !IsFinite(velocity) || !IsFinite(angular)) {
      // Never let a broken pose out of the simulation: put the body back where it was, at rest.
      Debug::LogError("Rigidbody on " + rb.gameObject()->path() +
                      ": the simulation produced a pose that is not finite; the body is put back at rest");
      rb.velocity_ = rb.angularVelocity_ = Vector3(0.0f);
      const btTransform back = BodyFrame(*record, transform->position(), transform->rotation());
      body.setWorldTransform(back);
      body.setInterpolationWorldTransform(back);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    transform->SetPositionAndRotation(position, rotation);
    rb.velocity_ = velocity;
    rb.angularVelocity_ = angular;
  }
  // Our own writes are not game-code moves: remember the versions they left.
  for (BodyRecord* record : writeOrder_) {
    record->seenVersion = record->rigidbody->transform()->version();
    for (ColliderRecord* child : record->compoundOrder) child->seenVersion = child->collider->transform()->version();
  }
}

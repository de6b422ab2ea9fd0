// ConfigurableJoint on Bullet's six-degree-of-freedom constraint. The joint frame (anchor and
// axes) is taken in the world when the constraint is built, so the pose the bodies have then is
// the joint's rest pose. Locked axes get a zero range, Limited ones their limit, Free ones none.

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/math/conventions.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

/// The joint's axes as a rotation: x along `axis`, y as close to `secondary` as x allows.
Quaternion JointAxes(const Vector3& axis, const Vector3& secondary) {
  const Vector3 x = Math::Normalized(axis);
  if (x == Vec3::zero) return Quat::identity;
  Vector3 y = secondary - x * glm::dot(secondary, x);
  if (glm::dot(y, y) < 1e-10f) y = std::abs(x.y) < 0.9f ? Vec3::up - x * x.y : Vec3::forward - x * x.z;
  y = glm::normalize(y);
  const Vector3 z = glm::cross(x, y);
  return glm::quat_cast(glm::mat3(x, y, z));
}

void SetRange(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion motion, float low, float high) {
  switch (motion) {
    case ConfigurableJointMotion::Locked: c.setLimit(axis, 0, 0); break;
    case ConfigurableJointMotion::Limited: c.setLimit(axis, low, high); break;
    case ConfigurableJointMotion::Free: c.setLimit(axis, 1, -1); break;  // a lower limit above the upper frees it
  }
}

}  // namespace

void PhysicsWorld::RemoveJointConstraint(JointRecord& record) {
  if (record.constraint) {
    world_->removeConstraint(record.constraint.get());
    record.constraint.reset();
  }
  for (BodyRecord* body : {record.own, record.connected}) {
    if (!body) continue;
    auto& list = body->joints;
    list.erase(std::remove(list.begin(), list.end(), &record), list.end());
  }
  record.own = record.connected = nullptr;
}

void PhysicsWorld::BuildJoint(JointRecord& record) {
  RemoveJointConstraint(record);
  ConfigurableJoint& joint = *record.joint;
  Rigidbody* own = joint.GetComponent<Rigidbody>();
  if (!own) {
    if (!record.reportedNoBody)
      Debug::LogError("ConfigurableJoint on " + joint.gameObject()->path() +
                      " needs a Rigidbody on the same object; the joint holds nothing");
    record.reportedNoBody = true;
    return;
  }
  Rigidbody* connected = joint.connectedBody();
  // Waits (and is built again) until both bodies are in the world.
  if (!own->record_ || (connected && !connected->record_) || own == connected) return;
  BodyRecord& a = *own->record_;
  BodyRecord* b = connected ? connected->record_ : nullptr;
  if (a.dirty) RebuildBody(a);
  if (b && b->dirty) RebuildBody(*b);
  if (!a.inWorld || (b && !b->inWorld)) return;

  const Transform* transform = own->transform();
  const btTransform jointWorld = ToBullet(transform->TransformPoint(joint.anchor()),
                                          transform->rotation() * JointAxes(joint.axis(), joint.secondaryAxis()));
  btRigidBody& bodyA = *a.body();
  const btTransform frameA = bodyA.getWorldTransform().inverse() * jointWorld;
  if (b) {
    const btTransform frameB = b->body()->getWorldTransform().inverse() * jointWorld;
    record.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, *b->body(), frameA, frameB);
  } else {
    record.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, frameA);
  }
  btGeneric6DofSpring2Constraint& c = *record.constraint;
  const float linear = joint.linearLimit().limit;
  for (int axis = 0; axis < 3; ++axis) SetRange(c, axis, joint.motion(axis), -linear, linear);
  SetRange(c, 3, joint.angularXMotion(), joint.lowAngularXLimit().limit * Math::Deg2Rad,
           joint.highAngularXLimit().limit * Math::Deg2Rad);
  SetRange(c, 4, joint.angularYMotion(), -joint.angularYLimit().limit * Math::Deg2Rad,
           joint.angularYLimit().limit * Math::Deg2Rad);
  SetRange(c, 5, joint.angularZMotion(), -joint.angularZLimit().limit * Math::Deg2Rad,
           joint.angularZLimit().limit * Math::Deg2Rad);
  world_->addConstraint(&c, !joint.enableCollision());
  record.own = &a;
  record.connected = b;
  a.joints.push_back(&record);
  if (b) b->joints.push_back(&record);
  bodyA.activate(true);
  if (b) b->body()->activate(true);
}

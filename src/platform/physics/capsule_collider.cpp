/*
 * Holds a capsule's numbers behind setters that refuse a bad value before anything is stored, and
 * copies them into a ColliderGeometry for the physics. Every accepted value calls ShapeChanged,
 * even one equal to the old.
 */
#include "platform/physics/capsule_collider.h"

#include "platform/content/registry.h"
#include "platform/physics/finite_check.h"

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
  f.Inherit<Collider>();
  f.Field("center", &CapsuleCollider::center_);
  f.Field("radius", &CapsuleCollider::radius_).Min(0.0001).Unit("m");
  f.Field("height", &CapsuleCollider::height_).Min(0.0001).Unit("m").Help("end to end, caps included");
  f.Field("direction", &CapsuleCollider::direction_).Range(0, 2).Help("axis: 0 x, 1 y, 2 z");
}

void CapsuleCollider::SetCenter(const Vector3& center) {
  if (!AcceptFinite(*this, "center", center)) return;
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  if (!AcceptPositive(*this, "radius", radius)) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  // The height is not compared with the radius: 0.5 with a radius of 0.5 is accepted and describes
  // a sphere.
  if (!AcceptPositive(*this, "height", height)) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  if (direction < 0 || direction > 2) {
    RefuseValue(*this, "direction", "expected 0, 1 or 2, got " + std::to_string(direction));
    return;
  }
  direction_ = direction;
  ShapeChanged();
}

ColliderGeometry CapsuleCollider::geometry() const {
  // The box size and the mesh pointer keep their defaults, as a capsule has neither.
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Capsule;
  g.center = center_;
  g.radius = radius_;
  g.height = height_;
  g.direction = direction_;
  return g;
}

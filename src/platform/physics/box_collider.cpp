/*
 * Stores a box's centre and full size; each setter checks its input, stores it and then calls
 * ShapeChanged, while geometry() copies the numbers out for the physics.
 */
#include "platform/physics/box_collider.h"

#include "platform/content/registry.h"
#include "platform/physics/finite_check.h"

void BoxCollider::Describe(Fields<BoxCollider>& f) {
  f.Inherit<Collider>();
  f.Field("center", &BoxCollider::center_);
  f.Field("size", &BoxCollider::size_).Min(0.0001).Unit("m");
}

void BoxCollider::SetCenter(const Vector3& center) {
  if (!AcceptFinite(*this, "center", center)) return;
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  // All three components are checked before the assignment, so a refused size leaves the old one
  // whole.
  if (!AcceptPositive(*this, "size.x", size.x) || !AcceptPositive(*this, "size.y", size.y) ||
      !AcceptPositive(*this, "size.z", size.z))
    return;
  size_ = size;
  ShapeChanged();
}

ColliderGeometry BoxCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Box;
  g.center = center_;
  g.size = size_;
  return g;
}

/*
 * Keeps a sphere's centre and radius, storing a value only once it passes its check and reporting
 * each accepted change through ShapeChanged; geometry() packs both into a ColliderGeometry.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/content/registry.h"
#include "platform/physics/finite_check.h"

void SphereCollider::Describe(Fields<SphereCollider>& f) {
  f.Inherit<Collider>();
  f.Field("center", &SphereCollider::center_);
  f.Field("radius", &SphereCollider::radius_).Min(0.0001).Unit("m");
}

void SphereCollider::SetCenter(const Vector3& center) {
  if (!AcceptFinite(*this, "center", center)) return;
  center_ = center;
  // Comes after the store, so geometry() already gives the new centre.
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  if (!AcceptPositive(*this, "radius", radius)) return;
  radius_ = radius;
  ShapeChanged();
}

ColliderGeometry SphereCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Sphere;
  g.center = center_;
  g.radius = radius_;
  return g;
}

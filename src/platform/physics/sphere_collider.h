#pragma once
// A sphere of `radius` around `center`; a non-uniform scale takes its largest axis.

#include "platform/physics/collider.h"

class SphereCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  /// Above zero; anything else is refused with an error line.
  void SetRadius(float radius);

  ColliderGeometry geometry() const override;
  static void Describe(Fields<SphereCollider>& f);

 private:
  Vector3 center_{0.0f};
  float radius_ = 0.5f;
};

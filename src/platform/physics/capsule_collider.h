#pragma once
// A capsule: a cylinder with half-sphere caps along one local axis (direction 0 = x, 1 = y,
// 2 = z). `height` runs end to end, caps included; below 2 x radius it is a sphere.

#include "platform/physics/collider.h"

class CapsuleCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  /// Above zero; anything else is refused with an error line.
  void SetRadius(float radius);
  float height() const { return height_; }
  /// Above zero; anything else is refused with an error line.
  void SetHeight(float height);
  int direction() const { return direction_; }
  /// 0, 1 or 2; anything else is refused with an error line.
  void SetDirection(int direction);

  ColliderGeometry geometry() const override;
  static void Describe(Fields<CapsuleCollider>& f);

 private:
  Vector3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

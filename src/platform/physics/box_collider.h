#pragma once
// A box: `size` is the full extent along each local axis, centred on `center`.

#include "platform/physics/collider.h"

class BoxCollider final : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  const Vector3& size() const { return size_; }
  /// Each component above zero; anything else is refused with an error line.
  void SetSize(const Vector3& size);

  ColliderGeometry geometry() const override;
  static void Describe(Fields<BoxCollider>& f);

 private:
  Vector3 center_{0.0f};
  Vector3 size_{1.0f};
};

#pragma once
// A static triangle mesh (ground, ramps, buildings). It collides with bodies but never moves as a
// dynamic body itself: on a non-kinematic body it is left out with an error line.

#include "platform/physics/collider.h"

class MeshCollider final : public Collider {
 public:
  const MeshColliderSource& mesh() const { return mesh_; }
  /// Replaces the triangles; indices outside the vertex list are refused with an error line.
  void SetMesh(MeshColliderSource mesh);

  ColliderGeometry geometry() const override;
  static void Describe(Fields<MeshCollider>& f);

 private:
  MeshColliderSource mesh_;
};

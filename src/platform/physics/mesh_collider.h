#pragma once
// A static triangle mesh (ground, ramps, buildings). It collides with bodies but never moves as a
// dynamic body itself: on a non-kinematic body it is left out with an error line. Its triangles
// come from a mesh asset (the same file a MeshFilter shows, "mesh": "meshes/ramp.json"), a
// built-in shape ("primitive": "Wedge"), or are written out ("vertices" and "triangles").

#include <memory>

#include "platform/fx/primitive_mesh.h"
#include "platform/physics/collider.h"

class Mesh;

class MeshCollider final : public Collider {
 public:
  const MeshColliderSource& mesh() const { return mesh_; }
  /// Replaces the triangles; indices outside the vertex list are refused with an error line.
  void SetMesh(MeshColliderSource mesh);
  /// The mesh asset the triangles were taken from, or null when they were given otherwise.
  const std::shared_ptr<const Mesh>& sharedMesh() const { return sharedMesh_; }
  /// Takes every sub-mesh's triangles of `mesh` (copied: a later change to it is not seen);
  /// null leaves the collider without triangles.
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
  /// The built-in shape the triangles were taken from, or None.
  PrimitiveType primitive() const { return primitive_; }
  /// Takes the triangles of a built-in shape; None changes nothing.
  void SetPrimitive(PrimitiveType type);

  ColliderGeometry geometry() const override;
  static void Describe(Fields<MeshCollider>& f);

 private:
  bool Accept(const MeshColliderSource& mesh);
  /// Sets the vertices or the triangles as written in a file. A value equal to the one there
  /// (what a copy of a collider made from a mesh brings) keeps the mesh or shape it came from.
  template <class V>
  void SetWrittenOut(V MeshColliderSource::*part, const V& value);

  MeshColliderSource mesh_;
  std::shared_ptr<const Mesh> sharedMesh_;
  PrimitiveType primitive_ = PrimitiveType::None;
};

#include "platform/physics/mesh_collider.h"

#include "platform/content/registry.h"
#include "platform/physics/finite_check.h"

void MeshCollider::Describe(Fields<MeshCollider>& f) {
  f.Inherit<Collider>();
  f.Property<std::vector<Vector3>>(
       "vertices", [](const MeshCollider& c) { return c.mesh_.vertices; },
       [](MeshCollider& c, const std::vector<Vector3>& v) { c.mesh_.vertices = v; })
      .Help("positions in the object's space");
  f.Property<std::vector<int>>(
       "triangles", [](const MeshCollider& c) { return c.mesh_.triangles; },
       [](MeshCollider& c, const std::vector<int>& t) { c.mesh_.triangles = t; })
      .Min(0)
      .Help("three vertex indices per triangle");
}

void MeshCollider::SetMesh(MeshColliderSource mesh) {
  for (const Vector3& v : mesh.vertices)
    if (!AcceptFinite(*this, "mesh vertex", v)) return;
  const auto count = static_cast<int>(mesh.vertices.size());
  for (int index : mesh.triangles) {
    if (index < 0 || index >= count) {
      RefuseValue(*this, "mesh", "triangle index " + std::to_string(index) + " is outside the " +
                                     std::to_string(count) + " vertices");
      return;
    }
  }
  mesh_ = std::move(mesh);
  ShapeChanged();
}

ColliderGeometry MeshCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Mesh;
  g.mesh = &mesh_;
  return g;
}

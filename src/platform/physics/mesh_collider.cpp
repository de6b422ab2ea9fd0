/*
 * Keeps one working copy of vertices and triangles in mesh_, along with a note of where they came
 * from: a mesh asset, a built-in shape or neither. The public setters check the new triangles
 * first, then replace the copy, update the note and call ShapeChanged. SetPrimitive goes through
 * SetSharedMesh, so a built-in shape is stored as a shared mesh with primitive_ set on top.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/content/registry.h"
#include "platform/fx/mesh.h"
#include "platform/physics/finite_check.h"

namespace {

MeshColliderSource SourceOf(const Mesh& mesh) { return {mesh.vertices(), mesh.triangles()}; }

}  // namespace

void MeshCollider::Describe(Fields<MeshCollider>& f) {
  f.Inherit<Collider>();
  // Asset and shape first: a copy that takes them gets vertices equal to its own, which keep them.
  f.Property<std::shared_ptr<const Mesh>>(
       "mesh", [](const MeshCollider& c) { return c.primitive_ == PrimitiveType::None ? c.sharedMesh_ : nullptr; },
       [](MeshCollider& c, const std::shared_ptr<const Mesh>& mesh) {
         // Writing null to a collider that has neither asset nor built-in shape changes nothing,
         // so its written-out triangles survive; SetSharedMesh(null) would empty them.
         if (mesh != c.sharedMesh_ || c.primitive_ != PrimitiveType::None) c.SetSharedMesh(mesh);
       })
      .Help("a mesh file whose triangles the collider takes")
      .Excludes({"primitive", "vertices", "triangles"});
  f.Property<PrimitiveType>(
       "primitive", [](const MeshCollider& c) { return c.primitive_; },
       [](MeshCollider& c, const PrimitiveType& type) { c.SetPrimitive(type); })
      .Help("a built-in shape whose triangles the collider takes")
      .Excludes({"vertices", "triangles"});
  f.Property<std::vector<Vector3>>(
       "vertices", [](const MeshCollider& c) { return c.mesh_.vertices; },
       [](MeshCollider& c, const std::vector<Vector3>& v) { c.SetWrittenOut(&MeshColliderSource::vertices, v); })
      .Help("positions in the object's space");
  f.Property<std::vector<int>>(
       "triangles", [](const MeshCollider& c) { return c.mesh_.triangles; },
       [](MeshCollider& c, const std::vector<int>& t) { c.SetWrittenOut(&MeshColliderSource::triangles, t); })
      .Min(0)
      .Help("three vertex indices per triangle");
}

template <class V>
void MeshCollider::SetWrittenOut(V MeshColliderSource::*part, const V& value) {
  // An equal value returns before the source is forgotten; going on would turn a copy of an
  // asset's collider into a written-out one.
  if (value == mesh_.*part) return;
  sharedMesh_.reset();
  primitive_ = PrimitiveType::None;
  mesh_.*part = value;
  ShapeChanged();
}

bool MeshCollider::Accept(const MeshColliderSource& mesh) {
  for (const Vector3& v : mesh.vertices)
    if (!AcceptFinite(*this, "mesh vertex", v)) return false;
  // With 4 vertices the indices 0 to 3 pass, while 4 and -1 are refused. A mesh without triangles
  // passes.
  const auto count = static_cast<int>(mesh.vertices.size());
  for (int index : mesh.triangles) {
    if (index < 0 || index >= count) {
      RefuseValue(*this, "mesh", "triangle index " + std::to_string(index) + " is outside the " +
                                     std::to_string(count) + " vertices");
      return false;
    }
  }
  return true;
}

void MeshCollider::SetMesh(MeshColliderSource mesh) {
  // Checked before anything is assigned, so a refused mesh leaves the collider as it was.
  if (!Accept(mesh)) return;
  mesh_ = std::move(mesh);
  sharedMesh_.reset();
  primitive_ = PrimitiveType::None;
  ShapeChanged();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
  MeshColliderSource source = mesh ? SourceOf(*mesh) : MeshColliderSource{};
  if (!Accept(source)) return;
  mesh_ = std::move(source);
  sharedMesh_ = std::move(mesh);
  primitive_ = PrimitiveType::None;
  ShapeChanged();
}

void MeshCollider::SetPrimitive(PrimitiveType type) {
  if (type == PrimitiveType::None) return;
  SetSharedMesh(SharedPrimitiveMesh(type));
  // Must come after SetSharedMesh, which resets primitive_ to None.
  if (sharedMesh_) primitive_ = type;
}

ColliderGeometry MeshCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Mesh;
  // Points into this collider instead of copying, so the geometry must not outlive it.
  g.mesh = &mesh_;
  return g;
}

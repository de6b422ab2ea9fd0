/*
 * Switches a filter to a shared built-in shape and describes both ways of choosing a mesh, going
 * through the setters so that mesh_ and primitive_ stay in step.
 */
#include "platform/fx/mesh_filter.h"

#include "platform/content/registry.h"

void MeshFilter::SetPrimitive(PrimitiveType type) {
  // Returning early keeps a mesh set through "mesh".
  if (type == PrimitiveType::None) return;
  mesh_ = SharedPrimitiveMesh(type);
  primitive_ = type;
}

void MeshFilter::Describe(Fields<MeshFilter>& f) {
  f.Property<std::shared_ptr<Mesh>>(
      "mesh", [](const MeshFilter& m) { return m.mesh(); },
      [](MeshFilter& m, const std::shared_ptr<Mesh>& mesh) { m.SetMesh(mesh); });
  f.Property<PrimitiveType>(
       "primitive", [](const MeshFilter& m) { return m.primitive(); },
       [](MeshFilter& m, const PrimitiveType& type) { m.SetPrimitive(type); })
      .Help("a built-in shape instead of a mesh file");
}

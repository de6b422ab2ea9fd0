#pragma once
// Joining many meshes into one, so static scenery that shares a material draws as one mesh.

#include <memory>
#include <span>

#include "platform/fx/mesh.h"

/// One piece to combine: a sub-mesh of a mesh, placed by a matrix.
struct CombineInstance {
  std::shared_ptr<Mesh> mesh;
  std::size_t subMeshIndex = 0;
  Matrix4x4 transform{1.0f};
};

/// One new mesh with one sub-mesh holding every instance's triangles: positions and normals
/// moved by its matrix (a mirroring matrix keeps faces facing out), texture coordinates and
/// colours carried over (zero and white for pieces that have none), only the vertices the
/// triangles use. As one triangle strip when asTriangleStrips, else a triangle list.
/// Instances without a mesh or with a sub-mesh index past its count are skipped.
std::shared_ptr<Mesh> CombineMeshes(std::span<const CombineInstance> instances, bool asTriangleStrips = false);

#pragma once
// A coarser copy of a detailed mesh for objects that cover few pixels (and for the sun's shadow
// map): vertices that fall in the same cell of a grid over the mesh's box, facing about the same
// way, are merged into one, and triangles that collapse are dropped. Hard edges (a cylinder's
// rim) survive because vertices facing different ways stay apart.

#include <memory>

#include "platform/fx/mesh.h"

/// Meshes with fewer triangles than this are drawn as they are at every distance.
inline constexpr std::size_t kLodMinimumTriangles = 256;

/// The merged copy, sub-meshes kept (as triangle lists); `cells` grid cells along each axis.
std::shared_ptr<Mesh> SimplifiedMesh(const Mesh& mesh, int cells = 4);

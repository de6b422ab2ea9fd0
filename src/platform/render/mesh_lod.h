#pragma once
// Coarser copies of a detailed mesh for objects that cover fewer pixels (and for the sun's shadow
// map): vertices that fall in the same cell of a grid over the mesh's box, facing about the same
// way, are merged into one, and triangles that collapse are dropped. Hard edges (a cylinder's
// rim) survive because vertices facing different ways stay apart.

#include <cstdint>
#include <memory>

#include "platform/fx/mesh.h"

/// Meshes with fewer triangles than this are drawn as they are at every distance.
inline constexpr std::size_t kLodMinimumTriangles = 256;

/// Which copy of a mesh is drawn: the mesh itself, or one merged on a grid of kReducedCells or
/// kCoarseCells cells along each axis (about a third and a sixth of a sphere's triangles).
enum class MeshDetail : std::uint8_t { Full, Reduced, Coarse };
inline constexpr int kReducedCells = 6;
inline constexpr int kCoarseCells = 4;

/// The merged copy, sub-meshes kept (as triangle lists); `cells` grid cells along each axis.
std::shared_ptr<Mesh> SimplifiedMesh(const Mesh& mesh, int cells = kCoarseCells);

#pragma once
// The inside of a closed triangle mesh (a building modelled as one mesh collider): a point is
// inside when a ray straight up from it crosses the surface an odd number of times. Open meshes
// (terrain, a ramp's top) have no inside and make no volume.

#include <memory>
#include <vector>

#include "platform/math/types.h"

class MeshVolume {
 public:
  /// The volume of world-space triangles (three corners each), or nullptr when the mesh is not
  /// closed: some edge is not shared by an even number of its triangles.
  static std::shared_ptr<const MeshVolume> Make(const std::vector<Vector3>& corners);

  /// Strictly inside, give or take a point on the surface itself.
  bool Contains(const Vector3& world) const;
  Vector3 boundsMin() const { return min_; }
  Vector3 boundsMax() const { return max_; }

 private:
  struct Triangle {
    Vector3 a, b, c;
  };
  int CellOf(float x, float z) const;

  std::vector<Triangle> triangles_;
  // Triangles by the cells of a grid over the footprint, so a test looks at those above it only.
  std::vector<std::vector<int>> cells_;
  int cellsX_ = 1, cellsZ_ = 1;
  Vector3 min_{0.0f}, max_{0.0f};
};

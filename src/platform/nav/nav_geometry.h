#pragma once
// The triangles a navigation mesh is built from, in world space, each marked walkable or not
// (an obstacle's top is solid but nobody walks on it). Sources fill it; the builder reads it.

#include <memory>
#include <vector>

#include "platform/math/types.h"
#include "platform/nav/mesh_volume.h"

class Scene;

/// The inside of a closed shape (a box, capsule or sphere collider, a closed mesh). Its floor and
/// roof leave headroom between them, so Recast would find a floor inside a building; nobody
/// stands there.
struct NavSolid {
  enum class Kind { Box, Capsule, Mesh } kind = Kind::Box;
  Matrix4x4 worldToLocal{1.0f};
  Vector3 center{0.0f};
  Vector3 half{0.0f};     // box: half its size, local
  float radius = 0;       // capsule: local
  float halfSegment = 0;  // capsule: half the distance between its caps' centres, local
  int axis = 1;           // capsule: the local axis it lies along
  std::shared_ptr<const MeshVolume> volume;  // mesh: world space
  Vector3 boundsMin{0.0f}, boundsMax{0.0f};  // world

  /// Strictly inside (a point on the surface is not).
  bool Contains(const Vector3& world) const;
};

class NavGeometry {
 public:
  /// One triangle, corners in world space, clockwise seen from the side one walks on (the
  /// winding of the game's meshes).
  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable);
  /// A box of `size` around `center` in the local space of `localToWorld`.
  void AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size, bool walkable);
  /// A closed shape approximated by rings of quads: a sphere (height = 2 radius) or a capsule
  /// along local axis `direction` (0 x, 1 y, 2 z).
  void AddCapsule(const Matrix4x4& localToWorld, const Vector3& center, float radius, float height, int direction,
                  bool walkable);
  /// Indexed triangles in the local space of `localToWorld`; out-of-range indices are skipped.
  /// A closed mesh is a solid too.
  void AddMesh(const Matrix4x4& localToWorld, const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
               bool walkable);

  const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per vertex
  const std::vector<int>& triangles() const { return triangles_; }  // three indices per triangle
  const std::vector<unsigned char>& walkable() const { return walkable_; }  // one per triangle
  /// The closed shapes among the triangles (boxes, capsules, closed meshes), whose insides are
  /// not floor.
  const std::vector<NavSolid>& solids() const { return solids_; }
  std::size_t triangleCount() const { return walkable_.size(); }
  bool empty() const { return walkable_.empty(); }
  Vector3 boundsMin() const { return min_; }
  Vector3 boundsMax() const { return max_; }

 private:
  int AddVertex(const Vector3& v);
  /// A triangle of a closed shape, wound so that its face looks away from `inside`.
  void AddOutward(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside, bool walkable);

  std::vector<float> vertices_;
  std::vector<int> triangles_;
  std::vector<unsigned char> walkable_;
  std::vector<NavSolid> solids_;
  Vector3 min_{0.0f}, max_{0.0f};
};

/// Where a navigation mesh's triangles come from. The NavigationSystem asks each source it has
/// when a scene loads; the scene's static colliders are the built-in source.
class NavGeometrySource {
 public:
  virtual ~NavGeometrySource() = default;
  /// Adds the triangles `scene` contributes.
  virtual void Collect(Scene& scene, NavGeometry& out) = 0;
};

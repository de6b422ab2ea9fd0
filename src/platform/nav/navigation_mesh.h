#pragma once
// A built navigation mesh (Recast/Detour behind it) and the queries on it. Tiled, so large levels
// build in pieces (in parallel) and each tile stays within Detour's limits.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/types.h"
#include "platform/nav/nav_geometry.h"
#include "platform/scene/scene.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

/// A point on the mesh and the polygon under it (an opaque Detour reference).
struct NavPoint {
  Vector3 position{0.0f};
  unsigned int polygon = 0;
};

class NavigationMesh {
 public:
  /// Builds the mesh of `geometry`; nullptr with `error` when the input is empty, nothing in it
  /// is walkable for an agent of the settings' size, or no tile could be built. Tiles that fail
  /// while others build are counted in failedTileCount() and leave holes.
  static std::unique_ptr<NavigationMesh> Build(const NavGeometry& geometry, const NavigationSettings& settings,
                                               std::string& error);
  ~NavigationMesh();
  NavigationMesh(const NavigationMesh&) = delete;
  NavigationMesh& operator=(const NavigationMesh&) = delete;

  const NavigationSettings& settings() const { return settings_; }
  int tileCount() const { return tiles_; }
  int polygonCount() const { return polygons_; }
  /// Tiles Recast or Detour failed on (holes in the mesh, not unwalkable ground); 0 when all built.
  int failedTileCount() const { return failedTiles_; }
  /// "N tiles could not be built (<first step> failed at tile (x, z)); ...", empty when none failed.
  std::string tileFailures() const;

  /// The nearest point on the mesh within `halfExtents` of `point` (a box), or nullopt.
  std::optional<NavPoint> Nearest(const Vector3& point, const Vector3& halfExtents) const;
  /// The corners of the shortest path from `from` to `to` (both ends included). When `to` cannot
  /// be reached the path ends at the reachable point nearest it and `complete` is false. Empty
  /// when either end is not on the mesh.
  std::vector<Vector3> Path(const NavPoint& from, const NavPoint& to, bool& complete) const;
  /// Sum of the lengths between successive points.
  static float Length(const std::vector<Vector3>& corners);

  dtNavMesh* detour() const { return mesh_.get(); }
  dtNavMeshQuery* query() const { return query_.get(); }
  const dtQueryFilter& filter() const { return *filter_; }

 private:
  NavigationMesh();
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtQueryFilter> filter_;
  NavigationSettings settings_;
  int tiles_ = 0;
  int failedTiles_ = 0;
  std::string firstTileFailure_;
  int polygons_ = 0;
};

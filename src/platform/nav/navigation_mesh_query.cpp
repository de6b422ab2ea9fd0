// Queries on a built navigation mesh: nearest points and paths.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/navigation_mesh.h"

namespace {
// A route through more polygons than this is cut off, so its last polygon is not the goal and Path
// reports it as incomplete.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 1024;
}  // namespace

std::optional<NavPoint> NavigationMesh::Nearest(const Vector3& point, const Vector3& halfExtents) const {
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success with reference 0 when the box holds no matching polygon, so both tests
  // are needed.
  if (dtStatusFailed(query_->findNearestPoly(center, extents, filter_.get(), &ref, nearest)) || ref == 0)
    return std::nullopt;
  return NavPoint{{nearest[0], nearest[1], nearest[2]}, static_cast<unsigned int>(ref)};
}

std::vector<Vector3> NavigationMesh::Path(const NavPoint& from, const NavPoint& to, bool& complete) const {
  complete = false;
  std::vector<Vector3> corners;
  // 0 is Detour's null reference, and also what a default NavPoint holds.
  if (!from.polygon || !to.polygon) return corners;
  const float start[3] = {from.position.x, from.position.y, from.position.z};
  // Not const: an incomplete path moves it onto the last polygon reached.
  float end[3] = {to.position.x, to.position.y, to.position.z};
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  const dtStatus status = query_->findPath(from.polygon, to.polygon, start, end, filter_.get(), polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return corners;
  complete = polys[static_cast<std::size_t>(count - 1)] == to.polygon && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  // A partial path stops at the reachable point nearest the goal.
  if (!complete) query_->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], end, end, nullptr);
  std::vector<float> points(kMaxCorners * 3);
  int pointCount = 0;
  // Pulls the polygon corridor tight into corner points, start and end included.
  query_->findStraightPath(start, end, polys.data(), count, points.data(), nullptr, nullptr, &pointCount, kMaxCorners);
  for (int i = 0; i < pointCount; ++i)
    corners.emplace_back(points[static_cast<std::size_t>(i) * 3], points[static_cast<std::size_t>(i) * 3 + 1],
                         points[static_cast<std::size_t>(i) * 3 + 2]);
  return corners;
}

// Fewer than two points give 0. Corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
float NavigationMesh::Length(const std::vector<Vector3>& corners) {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
  return length;
}

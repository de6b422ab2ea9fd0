/*
 * Turns boxes, capsules and indexed meshes into flat arrays of world-space triangles, and keeps
 * the closed shapes beside them as solids that can be asked whether a point is inside. Each shape
 * ends in AddTriangle; boxes and capsules pass through AddOutward first, which settles the
 * winding. Vertices, indices, walkable marks and bounds grow together on that path, so they stay
 * in step. A shape that yields no solid still leaves its triangles.
 */
#include "platform/nav/nav_geometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/math/conventions.h"

namespace {

// A solid of local extent `halfExtent` around `center`; its world bounds are those of the moved
// corners. Flat or degenerate transforms make no solid (nothing can be inside them).
std::optional<NavSolid> SolidAround(const Matrix4x4& m, const Vector3& center, const Vector3& halfExtent) {
  // The determinant is the volume scale: a uniform scale of 0.0005 gives 1.25e-10, so no solid.
  // The inverse below needs it to be nonzero.
  if (std::abs(glm::determinant(m)) < 1e-9f) return std::nullopt;
  NavSolid solid;
  solid.worldToLocal = glm::inverse(m);
  solid.center = center;
  for (int i = 0; i < 8; ++i) {
    const Vector3 local = center + Vector3((i & 1) ? halfExtent.x : -halfExtent.x, (i & 2) ? halfExtent.y : -halfExtent.y,
                                           (i & 4) ? halfExtent.z : -halfExtent.z);
    const Vector3 corner(m * Vector4(local, 1.0f));
    // The first corner seeds both bounds. Starting from their zero defaults would stretch every
    // solid's bounds to the world origin.
    solid.boundsMin = i == 0 ? corner : glm::min(solid.boundsMin, corner);
    solid.boundsMax = i == 0 ? corner : glm::max(solid.boundsMax, corner);
  }
  return solid;
}

}  // namespace

bool NavSolid::Contains(const Vector3& world) const {
  // Plain comparisons: this runs for every voxel column under every solid.
  if (world.y < boundsMin.y || world.y > boundsMax.y || world.x < boundsMin.x || world.x > boundsMax.x ||
      world.z < boundsMin.z || world.z > boundsMax.z)
    return false;
  if (kind == Kind::Mesh) return volume->Contains(world);
  // The inverse takes the object's scale out again, so half, radius and halfSegment are compared
  // as unscaled local sizes.
  Vector3 d = Vector3(worldToLocal * Vector4(world, 1.0f)) - center;
  if (kind == Kind::Box) return std::abs(d.x) < half.x && std::abs(d.y) < half.y && std::abs(d.z) < half.z;
  // Removing the part along the segment leaves the offset from the segment's nearest point. With
  // halfSegment 0.5 and radius 0.5, a point 0.9 along the axis leaves 0.4 and is inside; 1.2
  // leaves 0.7 and is outside.
  d[axis] -= std::clamp(d[axis], -halfSegment, halfSegment);
  return glm::length(d) < radius;
}

int NavGeometry::AddVertex(const Vector3& v) {
  if (vertices_.empty()) {
    min_ = max_ = v;
  } else {
    min_ = glm::min(min_, v);
    max_ = glm::max(max_, v);
  }
  vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  // Three floats make a vertex, so the first call sees size 3 and returns 0.
  return static_cast<int>(vertices_.size() / 3 - 1);
}

void NavGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, bool walkable) {
  // Corners are never shared between triangles: each triangle appends three vertices of its own.
  const int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c);
  triangles_.insert(triangles_.end(), {ia, ib, ic});
  walkable_.push_back(walkable ? 1 : 0);
}

void NavGeometry::AddOutward(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside, bool walkable) {
  // The builder takes cross(b - a, c - a) as a triangle's up side; turn it away from the inside.
  const Vector3 normal = glm::cross(b - a, c - a);
  // Swapping two corners reverses the normal, so callers may pass corners in either order and a
  // mirroring transform still gives outward faces.
  if (glm::dot(normal, (a + b + c) / 3.0f - inside) < 0) AddTriangle(a, c, b, walkable);
  else AddTriangle(a, b, c, walkable);
}

void NavGeometry::AddBox(const Matrix4x4& m, const Vector3& center, const Vector3& size, bool walkable) {
  const Vector3 h = size * 0.5f;
  Vector3 c[8];
  // Bits 0, 1 and 2 of the index pick the positive side of x, y and z, so corner 5 is (+x, -y,
  // +z). The face table below depends on this numbering.
  for (int i = 0; i < 8; ++i) {
    const Vector3 local = center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    c[i] = Vector3(m * Vector4(local, 1.0f));
  }
  const Vector3 inside = Vector3(m * Vector4(center, 1.0f));
  // Faces -x, +x, -y, +y, -z, +z, each as a loop of corners.
  const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  for (const auto& f : faces) {
    AddOutward(c[f[0]], c[f[1]], c[f[2]], inside, walkable);
    AddOutward(c[f[0]], c[f[2]], c[f[3]], inside, walkable);
  }
  if (std::optional<NavSolid> solid = SolidAround(m, center, h)) {
    solid->half = h;
    solids_.push_back(*solid);
  }
}

void NavGeometry::AddCapsule(const Matrix4x4& m, const Vector3& center, float radius, float height, int direction,
                             bool walkable) {
  constexpr int kSegments = 12;
  constexpr int kRingsPerCap = 3;
  // Height counts the caps: height 2 and radius 0.5 give 0.5. A height below twice the radius
  // gives 0, a sphere.
  const float half = std::max(0.0f, height * 0.5f - radius);
  const int axis = std::clamp(direction, 0, 2);
  auto point = [&](float along, float ringRadius, float angle) {
    Vector3 local(0.0f);
    local[axis] = along;
    local[(axis + 1) % 3] = ringRadius * std::cos(angle);
    local[(axis + 2) % 3] = ringRadius * std::sin(angle);
    return Vector3(m * Vector4(center + local, 1.0f));
  };
  // Rings from one pole to the other; the cylinder part is the step between the two equators.
  std::vector<std::pair<float, float>> rings;  // (position along the axis, ring radius)
  for (int i = 0; i <= kRingsPerCap; ++i) {
    const float a = -Math::PI / 2 + (Math::PI / 2) * static_cast<float>(i) / kRingsPerCap;
    rings.emplace_back(-half + radius * std::sin(a), radius * std::cos(a));
  }
  for (int i = 0; i <= kRingsPerCap; ++i) {
    const float a = (Math::PI / 2) * static_cast<float>(i) / kRingsPerCap;
    rings.emplace_back(half + radius * std::sin(a), radius * std::cos(a));
  }
  // Eight rings make seven bands of 12 quads, 168 triangles in all. At each pole the ring shrinks
  // to a point, so one triangle of each quad there has practically no area.
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const float a0 = 2 * Math::PI * static_cast<float>(s) / kSegments;
      const float a1 = 2 * Math::PI * static_cast<float>(s + 1) / kSegments;
      const Vector3 p00 = point(rings[r].first, rings[r].second, a0);
      const Vector3 p01 = point(rings[r].first, rings[r].second, a1);
      const Vector3 p10 = point(rings[r + 1].first, rings[r + 1].second, a0);
      const Vector3 p11 = point(rings[r + 1].first, rings[r + 1].second, a1);
      // The inside point of a ring is on the axis at the ring's own height.
      const float along = (rings[r].first + rings[r + 1].first) * 0.5f;
      // The clamp keeps the reference point on the segment, so cap faces are turned away from
      // their cap's centre.
      const Vector3 inside = point(std::clamp(along, -half, half), 0, 0);
      AddOutward(p00, p01, p11, inside, walkable);
      AddOutward(p00, p11, p10, inside, walkable);
    }
  }
  Vector3 extent(radius);
  extent[axis] = half + radius;
  if (std::optional<NavSolid> solid = SolidAround(m, center, extent)) {
    solid->kind = NavSolid::Kind::Capsule;
    solid->radius = radius;
    solid->halfSegment = half;
    solid->axis = axis;
    solids_.push_back(*solid);
  }
}

void NavGeometry::AddMesh(const Matrix4x4& m, const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                          bool walkable) {
  const auto n = static_cast<int>(vertices.size());
  std::vector<Vector3> corners;
  // Leftover indices that do not fill a triangle are ignored: 7 indices give two triangles.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // One bad index drops the whole triangle, which keeps corners a multiple of three.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    for (int k : {a, b, c}) corners.emplace_back(m * Vector4(vertices[static_cast<std::size_t>(k)], 1.0f));
    AddTriangle(corners[corners.size() - 3], corners[corners.size() - 2], corners[corners.size() - 1], walkable);
  }
  // The volume is built from the world-space corners, so this solid's worldToLocal stays the
  // identity and Contains hands it world points directly.
  if (std::shared_ptr<const MeshVolume> volume = MeshVolume::Make(corners)) {
    NavSolid solid;
    solid.kind = NavSolid::Kind::Mesh;
    solid.volume = std::move(volume);
    solid.boundsMin = solid.volume->boundsMin();
    solid.boundsMax = solid.volume->boundsMax();
    solids_.push_back(std::move(solid));
  }
}

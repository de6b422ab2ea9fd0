#include "platform/nav/mesh_volume.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

constexpr int kMostCellsPerSide = 32;
// Corners closer than this are one corner (meshes repeat corners per face).
constexpr float kWeld = 1e-4f;

using Key = std::tuple<long long, long long, long long>;
Key KeyOf(const Vector3& v) {
  return {std::llround(v.x / kWeld), std::llround(v.y / kWeld), std::llround(v.z / kWeld)};
}

// Height of the triangle above (x, z) when (x, z) lies in its footprint (half-open edges, so a
// ray through a shared edge counts once).
bool HeightAbove(const Vector3& a, const Vector3& b, const Vector3& c, float x, float z, float& height) {
  const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
  if (std::abs(d) < 1e-12f) return false;  // seen edge-on from above
  const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
  const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
  const float w = 1 - u - v;
  if (u < 0 || v < 0 || w <= 0) return false;
  height = u * a.y + v * b.y + w * c.y;
  return true;
}

}  // namespace

std::shared_ptr<const MeshVolume> MeshVolume::Make(const std::vector<Vector3>& corners) {
  if (corners.size() < 12) return nullptr;  // fewer than four triangles close nothing
  // Closed: every edge, corners welded, is shared by an even number of triangles.
  std::map<Key, int> ids;
  std::map<std::pair<int, int>, int> edges;
  auto id = [&](const Vector3& v) { return ids.emplace(KeyOf(v), static_cast<int>(ids.size())).first->second; };
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
    const int k[3] = {id(corners[i]), id(corners[i + 1]), id(corners[i + 2])};
    for (int e = 0; e < 3; ++e) ++edges[std::minmax(k[e], k[(e + 1) % 3])];
  }
  for (const auto& [edge, count] : edges)
    if (count % 2 != 0) return nullptr;

  auto volume = std::shared_ptr<MeshVolume>(new MeshVolume());
  MeshVolume& m = *volume;
  m.min_ = m.max_ = corners.front();
  for (const Vector3& v : corners) m.min_ = glm::min(m.min_, v), m.max_ = glm::max(m.max_, v);
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3) m.triangles_.push_back({corners[i], corners[i + 1], corners[i + 2]});
  const float width = std::max(m.max_.x - m.min_.x, 1e-3f), depth = std::max(m.max_.z - m.min_.z, 1e-3f);
  const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(m.triangles_.size()))), 1, kMostCellsPerSide);
  m.cellsX_ = width >= depth ? side : std::max(1, static_cast<int>(side * width / depth));
  m.cellsZ_ = depth >= width ? side : std::max(1, static_cast<int>(side * depth / width));
  m.cells_.resize(static_cast<std::size_t>(m.cellsX_ * m.cellsZ_));
  for (std::size_t t = 0; t < m.triangles_.size(); ++t) {
    const Triangle& tri = m.triangles_[t];
    const float x0 = std::min({tri.a.x, tri.b.x, tri.c.x}), x1 = std::max({tri.a.x, tri.b.x, tri.c.x});
    const float z0 = std::min({tri.a.z, tri.b.z, tri.c.z}), z1 = std::max({tri.a.z, tri.b.z, tri.c.z});
    const int c0 = m.CellOf(x0, z0), c1 = m.CellOf(x1, z1);
    for (int cz = c0 / m.cellsX_; cz <= c1 / m.cellsX_; ++cz)
      for (int cx = c0 % m.cellsX_; cx <= c1 % m.cellsX_; ++cx)
        m.cells_[static_cast<std::size_t>(cx + cz * m.cellsX_)].push_back(static_cast<int>(t));
  }
  return volume;
}

int MeshVolume::CellOf(float x, float z) const {
  const int cx = std::clamp(static_cast<int>((x - min_.x) / std::max(max_.x - min_.x, 1e-3f) * static_cast<float>(cellsX_)), 0, cellsX_ - 1);
  const int cz = std::clamp(static_cast<int>((z - min_.z) / std::max(max_.z - min_.z, 1e-3f) * static_cast<float>(cellsZ_)), 0, cellsZ_ - 1);
  return cx + cz * cellsX_;
}

bool MeshVolume::Contains(const Vector3& point) const {
  // Nudged off the grid the builder probes on, so the ray does not run exactly through an edge.
  const Vector3 p = point + Vector3(1.3e-4f, 0, 0.7e-4f);
  if (p.x <= min_.x || p.x >= max_.x || p.y <= min_.y || p.y >= max_.y || p.z <= min_.z || p.z >= max_.z) return false;
  int crossings = 0;
  for (int t : cells_[static_cast<std::size_t>(CellOf(p.x, p.z))]) {
    const Triangle& tri = triangles_[static_cast<std::size_t>(t)];
    float height = 0;
    if (HeightAbove(tri.a, tri.b, tri.c, p.x, p.z, height) && height > p.y) ++crossings;
  }
  return crossings % 2 == 1;
}

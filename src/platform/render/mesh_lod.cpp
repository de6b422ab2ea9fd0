#include "platform/render/mesh_lod.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// Vertices whose normals differ by more than this (cos 60 degrees) stay apart: a hard edge.
constexpr float kSameFacing = 0.5f;

struct CellKey {
  int x, y, z;
  friend bool operator==(const CellKey&, const CellKey&) = default;
};

struct CellKeyHash {
  std::size_t operator()(const CellKey& k) const {
    return (static_cast<std::size_t>(k.x) * 73856093u) ^ (static_cast<std::size_t>(k.y) * 19349663u) ^
           (static_cast<std::size_t>(k.z) * 83492791u);
  }
};

}  // namespace

std::shared_ptr<Mesh> SimplifiedMesh(const Mesh& source, int cells) {
  // Normals are worked out on a copy only for a mesh that has none.
  std::optional<Mesh> withNormals;
  if (source.normals().empty()) {
    withNormals.emplace(source);
    withNormals->RecalculateNormals();
  }
  const std::vector<Vector3>& positions = source.vertices();
  const std::vector<Vector3>& normals = withNormals ? withNormals->normals() : source.normals();
  const Bounds& box = source.bounds();
  const Vector3 size = glm::max(box.size(), Vector3(1e-6f));
  const Vector3 origin = box.min();

  // 1. Every vertex joins a cluster of its grid cell that faces about its way (or starts one);
  // a cluster sits at its vertices' mean.
  std::unordered_map<CellKey, std::vector<int>, CellKeyHash> clustersIn;
  std::vector<int> remap(positions.size());
  std::vector<Vector3> sumPosition, sumNormal;
  std::vector<int> count, firstVertex;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vector3 cell = glm::min(glm::floor((positions[i] - origin) / size * static_cast<float>(cells)),
                                  Vector3(static_cast<float>(cells - 1)));
    std::vector<int>& candidates = clustersIn[{static_cast<int>(cell.x), static_cast<int>(cell.y), static_cast<int>(cell.z)}];
    int c = -1;
    for (int candidate : candidates)
      if (glm::dot(normals[static_cast<std::size_t>(firstVertex[static_cast<std::size_t>(candidate)])], normals[i]) >= kSameFacing) {
        c = candidate;
        break;
      }
    if (c < 0) {
      c = static_cast<int>(sumPosition.size());
      candidates.push_back(c);
      sumPosition.emplace_back(0.0f);
      sumNormal.emplace_back(0.0f);
      count.push_back(0);
      firstVertex.push_back(static_cast<int>(i));
    }
    sumPosition[static_cast<std::size_t>(c)] += positions[i];
    sumNormal[static_cast<std::size_t>(c)] += normals[i];
    ++count[static_cast<std::size_t>(c)];
    remap[i] = c;
  }

  // 2. The merged vertices; uv and colour come from the cluster's first vertex.
  auto mesh = std::make_shared<Mesh>(source.name() + " (coarse)");
  std::vector<Vector3> vertices, mergedNormals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  for (std::size_t c = 0; c < sumPosition.size(); ++c) {
    vertices.push_back(sumPosition[c] / static_cast<float>(count[c]));
    const float length = glm::length(sumNormal[c]);
    mergedNormals.push_back(length > 1e-6f ? sumNormal[c] / length : normals[static_cast<std::size_t>(firstVertex[c])]);
    if (!source.uv().empty()) uv.push_back(source.uv()[static_cast<std::size_t>(firstVertex[c])]);
    if (!source.colors().empty()) colors.push_back(source.colors()[static_cast<std::size_t>(firstVertex[c])]);
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(mergedNormals));
  mesh->SetUV(std::move(uv));
  mesh->SetColors(std::move(colors));

  // 3. The triangles whose corners fell into three different clusters.
  mesh->SetSubMeshCount(source.subMeshCount());
  for (std::size_t part = 0; part < source.subMeshCount(); ++part) {
    const std::vector<int> triangles = source.GetTriangles(part);
    std::vector<int> kept;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
      const int a = remap[static_cast<std::size_t>(triangles[t])];
      const int b = remap[static_cast<std::size_t>(triangles[t + 1])];
      const int c = remap[static_cast<std::size_t>(triangles[t + 2])];
      if (a == b || b == c || a == c) continue;
      kept.insert(kept.end(), {a, b, c});
    }
    mesh->SetTriangles(std::move(kept), part);
  }
  mesh->RecalculateBounds();
  return mesh;
}

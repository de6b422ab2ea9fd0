/*
 * Joins the chosen sub-meshes in two passes over the instances. The first settles which vertex
 * attributes the result carries; the second appends each piece's used vertices and renumbered
 * triangles to shared arrays, which then fill one new mesh. Both passes skip pieces by the same
 * test, so the attributes fit exactly the pieces that are copied.
 */
#include "platform/fx/mesh_combine.h"

#include <algorithm>
#include <unordered_map>

#include "platform/fx/triangle_strip.h"
#include "platform/math/conventions.h"

namespace {

bool Usable(const CombineInstance& piece) { return piece.mesh && piece.subMeshIndex < piece.mesh->subMeshCount(); }

}  // namespace

std::shared_ptr<Mesh> CombineMeshes(std::span<const CombineInstance> instances, bool asTriangleStrips) {
  // What the pieces carry decides what the result carries.
  bool allNormals = true, anyUV = false, anyColors = false;
  for (const CombineInstance& piece : instances) {
    if (!Usable(piece)) continue;
    // One piece without normals is enough to drop them all; they are then recalculated for the
    // whole result.
    allNormals = allNormals && !piece.mesh->normals().empty();
    anyUV = anyUV || !piece.mesh->uv().empty();
    anyColors = anyColors || !piece.mesh->colors().empty();
  }

  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  std::vector<int> triangles;
  for (const CombineInstance& piece : instances) {
    if (!Usable(piece)) continue;
    const Mesh& mesh = *piece.mesh;
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // the direction (1, 1, 0) into (0.5, 1, 0) before normalizing.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(piece.transform)));
    const bool mirrored = glm::determinant(glm::mat3(piece.transform)) < 0;

    // 1. Copy each vertex the sub-mesh uses, once, moved into place.
    std::unordered_map<int, int> copied;
    auto copy = [&](int index) {
      // The size before the push is the slot the new vertex is about to fill. The map belongs to
      // one piece, so two instances of the same mesh get vertices of their own.
      auto [it, added] = copied.try_emplace(index, static_cast<int>(vertices.size()));
      if (!added) return it->second;
      const auto i = static_cast<std::size_t>(index);
      vertices.push_back(Vector3(piece.transform * Vector4(mesh.vertices()[i], 1.0f)));
      if (allNormals) normals.push_back(Math::Normalized(normalMatrix * mesh.normals()[i]));
      if (anyUV) uv.push_back(mesh.uv().empty() ? Vector2(0.0f) : mesh.uv()[i]);
      if (anyColors) colors.push_back(mesh.colors().empty() ? Color::white() : mesh.colors()[i]);
      return it->second;
    };

    // 2. Its triangles, turned back to face out when the matrix mirrors.
    const std::vector<int> own = mesh.GetTriangles(piece.subMeshIndex);
    for (std::size_t t = 0; t + 2 < own.size(); t += 3) {
      const int a = copy(own[t]), b = copy(own[t + 1]), c = copy(own[t + 2]);
      if (mirrored) triangles.insert(triangles.end(), {a, c, b});
      else triangles.insert(triangles.end(), {a, b, c});
    }
  }

  auto combined = std::make_shared<Mesh>("Combined Mesh");
  // Vertices go first, because the setters below check indices and per-vertex counts against them.
  combined->SetVertices(std::move(vertices));
  if (asTriangleStrips) combined->SetIndices(MakeTriangleStrip(triangles), MeshTopology::TriangleStrip);
  else combined->SetTriangles(std::move(triangles));
  if (allNormals) combined->SetNormals(std::move(normals));
  else combined->RecalculateNormals();
  combined->SetUV(std::move(uv));
  combined->SetColors(std::move(colors));
  return combined;
}

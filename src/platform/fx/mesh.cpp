/*
 * Stores vertices, per-vertex attributes and indexed sub-meshes, checking data as it arrives.
 * Vertices go in first, because attributes must match their count or be empty and indices must
 * fall inside them; replacing the vertices drops what no longer fits. Strips are stored as given
 * and expanded into plain triangles on request, which is also how normals are computed. Refused
 * data leaves the mesh as it was, while accepted data ends in Changed().
 */
#include "platform/fx/mesh.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/math/conventions.h"

namespace {

template <class T>
bool OnePerVertex(const Mesh& mesh, const std::vector<T>& values, const char* what) {
  // An empty list passes, which is how an attribute is removed.
  if (values.empty() || values.size() == mesh.vertices().size()) return true;
  Debug::LogError("Mesh \"" + mesh.name() + "\": " + std::to_string(values.size()) + " " + what + " for " +
                  std::to_string(mesh.vertices().size()) + " vertices; they are left as they were");
  return false;
}

// Degenerate triangles (two corners the same) join strips and draw nothing.
bool Degenerate(std::span<const int> strip, std::size_t i) {
  return strip[i] == strip[i + 1] || strip[i + 1] == strip[i + 2] || strip[i] == strip[i + 2];
}

// Must skip the same triangles as StripToTriangles, or triangleCount() would disagree with
// triangles().
std::size_t StripTriangleCount(std::span<const int> strip) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 2 < strip.size(); ++i) count += Degenerate(strip, i) ? 0 : 1;
  return count;
}

}  // namespace

std::vector<int> StripToTriangles(std::span<const int> strip) {
  std::vector<int> out;
  // Written as i + 2 because size() - 2 would wrap round to a huge number for a strip of fewer
  // than two indices.
  for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
    if (Degenerate(strip, i)) continue;
    int a = strip[i], b = strip[i + 1];
    // Every second triangle in a strip winds the other way, so two corners are swapped: 0 1 2 3
    // gives (0, 1, 2) and (2, 1, 3). Skipped triangles still advance i, which keeps the winding
    // right after a join.
    if (i % 2 == 1) std::swap(a, b);
    out.insert(out.end(), {a, b, strip[i + 2]});
  }
  return out;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  // The new vertices must be stored by now, since IndicesFit reads vertices_. An emptied sub-mesh
  // keeps its place, so the numbers of the others do not shift.
  for (std::size_t i = 0; i < subMeshes_.size(); ++i) {
    if (IndicesFit(subMeshes_[i].indices)) continue;
    Debug::LogError("Mesh \"" + name_ + "\": sub-mesh " + std::to_string(i) +
                    " indexes past the new vertices and is emptied");
    subMeshes_[i].indices.clear();
  }
  // Attributes whose count still matches are kept with their old values, so call
  // RecalculateNormals() after changing the shape.
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (uv_.size() != vertices_.size()) uv_.clear();
  if (colors_.size() != vertices_.size()) colors_.clear();
  RecalculateBounds();
  Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  if (!OnePerVertex(*this, normals, "normals")) return;
  normals_ = std::move(normals);
  Changed();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
  if (!OnePerVertex(*this, uv, "texture coordinates")) return;
  uv_ = std::move(uv);
  Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
  if (!OnePerVertex(*this, colors, "colours")) return;
  colors_ = std::move(colors);
  Changed();
}

void Mesh::SetSubMeshCount(std::size_t count) {
  // A count of 0 becomes 1. Shrinking drops the last sub-meshes along with their indices.
  subMeshes_.resize(std::max<std::size_t>(count, 1));
  Changed();
}

bool Mesh::IndicesFit(std::span<const int> indices) const {
  const int count = static_cast<int>(vertices_.size());
  return std::all_of(indices.begin(), indices.end(), [count](int i) { return i >= 0 && i < count; });
}

bool Mesh::SetTriangles(std::vector<int> triangles, std::size_t subMesh) {
  return SetIndices(std::move(triangles), MeshTopology::Triangles, subMesh);
}

bool Mesh::SetIndices(std::vector<int> indices, MeshTopology topology, std::size_t subMesh) {
  const std::string where = "Mesh \"" + name_ + "\" sub-mesh " + std::to_string(subMesh);
  if (topology == MeshTopology::Triangles && indices.size() % 3 != 0) {
    Debug::LogError(where + ": " + std::to_string(indices.size()) + " triangle indices is not a multiple of 3");
    return false;
  }
  // An empty strip is allowed and clears the sub-mesh; one or two indices cannot form a triangle.
  if (topology == MeshTopology::TriangleStrip && !indices.empty() && indices.size() < 3) {
    Debug::LogError(where + ": a strip needs at least 3 indices");
    return false;
  }
  if (!IndicesFit(indices)) {
    Debug::LogError(where + ": an index lies outside the " + std::to_string(vertices_.size()) + " vertices");
    return false;
  }
  // Grows only after every check has passed, so a refused call adds nothing. Setting sub-mesh 3 on
  // a mesh with one also creates empty sub-meshes 1 and 2.
  if (subMesh >= subMeshes_.size()) subMeshes_.resize(subMesh + 1);
  subMeshes_[subMesh] = {std::move(indices), topology};
  Changed();
  return true;
}

const std::vector<int>& Mesh::GetIndices(std::size_t subMesh) const {
  // The result is a reference, so a bad index needs an empty list that outlives the call.
  static const std::vector<int> none;
  return subMesh < subMeshes_.size() ? subMeshes_[subMesh].indices : none;
}

MeshTopology Mesh::GetTopology(std::size_t subMesh) const {
  return subMesh < subMeshes_.size() ? subMeshes_[subMesh].topology : MeshTopology::Triangles;
}

std::vector<int> Mesh::GetTriangles(std::size_t subMesh) const {
  if (subMesh >= subMeshes_.size()) return {};
  const SubMesh& s = subMeshes_[subMesh];
  return s.topology == MeshTopology::Triangles ? s.indices : StripToTriangles(s.indices);
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (std::size_t i = 0; i < subMeshes_.size(); ++i) {
    const std::vector<int> part = GetTriangles(i);
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

std::size_t Mesh::triangleCount() const {
  std::size_t count = 0;
  // Degenerate triangles are left out for strips but counted in triangle lists, just as
  // triangles() returns them.
  for (std::size_t i = 0; i < subMeshes_.size(); ++i)
    count += subMeshes_[i].topology == MeshTopology::Triangles ? subMeshes_[i].indices.size() / 3
                                                                 : StripTriangleCount(subMeshes_[i].indices);
  return count;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  subMeshes_.assign(1, SubMesh{});
  bounds_ = {};
  Changed();
}

// Adds each triangle's face normal to its three corners, then scales the sums to unit length.
// Faces that share a vertex are smoothed together; for a hard edge, give each face its own copy of
// the vertex.
void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size(), Vector3(0.0f));
  const std::vector<int> all = triangles();
  for (std::size_t t = 0; t + 2 < all.size(); t += 3) {
    const int a = all[t], b = all[t + 1], c = all[t + 2];
    // The cross product's length is twice the area: larger faces weigh more.
    const Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  for (Vector3& n : sums) n = Math::Normalized(n);
  normals_ = std::move(sums);
  Changed();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex, because starting from zero would stretch the box of an off-centre
  // mesh to the origin.
  Vector3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vector3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

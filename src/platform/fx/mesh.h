#pragma once
// Mesh: vertices with optional normals, texture coordinates and colours, and one or more
// sub-meshes of indices (one per material). Shared through std::shared_ptr; the renderer
// uploads it again whenever version() changes.
//
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a) points to; normals from
// RecalculateNormals point that way. Sub-meshes are triangle lists, or triangle strips (triangle
// i of a strip is (s[i], s[i+1], s[i+2]) for even i and (s[i+1], s[i], s[i+2]) for odd i, so
// every triangle keeps the winding of the first; triangles with a repeated index are skipped).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/fx/bounds.h"
#include "platform/math/types.h"

enum class MeshTopology { Triangles, TriangleStrip };

class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // --- vertex data: normals, uv and colours are either empty or one per vertex ---
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  /// Replaces the vertices; sub-meshes that index past the new count are emptied (with an error line).
  void SetVertices(std::vector<Vector3> vertices);
  /// Each of these refuses (with an error line) a list that is neither empty nor one per vertex.
  void SetNormals(std::vector<Vector3> normals);
  void SetUV(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> colors);

  // --- sub-meshes ---
  std::size_t subMeshCount() const { return subMeshes_.size(); }
  /// Grows with empty sub-meshes or drops the last ones (at least 1).
  void SetSubMeshCount(std::size_t count);
  /// Sets a triangle list; refuses (with an error line, keeping what was there) a count that is
  /// not a multiple of 3 or an index outside the vertices. Grows the sub-mesh count if needed.
  bool SetTriangles(std::vector<int> triangles, std::size_t subMesh = 0);
  /// Sets indices of either topology (a strip needs at least 3 indices, or none).
  bool SetIndices(std::vector<int> indices, MeshTopology topology, std::size_t subMesh = 0);
  const std::vector<int>& GetIndices(std::size_t subMesh) const;
  MeshTopology GetTopology(std::size_t subMesh) const;
  /// The sub-mesh as a triangle list (strips unrolled, degenerate triangles dropped).
  std::vector<int> GetTriangles(std::size_t subMesh) const;
  /// Every sub-mesh's triangles, in sub-mesh order.
  std::vector<int> triangles() const;
  /// Triangles drawn by every sub-mesh together.
  std::size_t triangleCount() const;

  /// Empties everything (one empty sub-mesh remains).
  void Clear();

  /// Each vertex gets the area-weighted average facing of the triangles that use it (by index,
  /// so vertices split at an edge keep it hard).
  void RecalculateNormals();
  void RecalculateBounds();
  /// The bounding box of the vertices as of the last SetVertices or RecalculateBounds.
  const Bounds& bounds() const { return bounds_; }

  /// Grows on every change; what mirrors the mesh (the renderer) compares it.
  std::uint32_t version() const { return version_; }

 private:
  struct SubMesh {
    std::vector<int> indices;
    MeshTopology topology = MeshTopology::Triangles;
  };
  bool IndicesFit(std::span<const int> indices) const;
  void Changed() { ++version_; }

  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<SubMesh> subMeshes_{1};
  Bounds bounds_;
  std::uint32_t version_ = 0;
};

/// The triangles of a strip (see the winding note above), degenerate ones dropped.
std::vector<int> StripToTriangles(std::span<const int> strip);

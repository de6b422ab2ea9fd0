#pragma once
// Geometric checks of meshes for tests: triangles compared regardless of where each starts,
// closedness, enclosed volume.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "platform/fx/mesh.h"

namespace MeshChecks {

/// A triangle by its corner positions, rotated so the smallest corner comes first (winding kept).
using Corners = std::array<std::array<long, 3>, 3>;

inline std::array<long, 3> Snap(const Vector3& p) {
  return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

/// Every triangle of a mesh by its corner positions, sorted, so two meshes compare equal when
/// they draw the same faces the same way round.
inline std::vector<Corners> Faces(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
  std::vector<Corners> faces;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    Corners c = {Snap(vertices[static_cast<std::size_t>(triangles[t])]),
                 Snap(vertices[static_cast<std::size_t>(triangles[t + 1])]),
                 Snap(vertices[static_cast<std::size_t>(triangles[t + 2])])};
    const auto first = std::min_element(c.begin(), c.end()) - c.begin();
    std::rotate(c.begin(), c.begin() + first, c.end());
    faces.push_back(c);
  }
  std::sort(faces.begin(), faces.end());
  return faces;
}

inline std::vector<Corners> Faces(const Mesh& mesh) { return Faces(mesh.vertices(), mesh.triangles()); }

/// Closed and consistently wound: with vertices joined by position, every edge a -> b of a
/// triangle is met once by an edge b -> a of another. Returns the edges that are not.
inline int OpenEdges(const Mesh& mesh) {
  std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
  const std::vector<int> t = mesh.triangles();
  for (std::size_t i = 0; i + 2 < t.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      const auto a = Snap(mesh.vertices()[static_cast<std::size_t>(t[i + k])]);
      const auto b = Snap(mesh.vertices()[static_cast<std::size_t>(t[i + (k + 1) % 3])]);
      ++edges[{a, b}];
      --edges[{b, a}];
    }
  int open = 0;
  for (const auto& [edge, balance] : edges) open += std::abs(balance);
  return open / 2;
}

/// Volume enclosed (positive when the faces point outward).
inline double Volume(const Mesh& mesh) {
  const std::vector<int> t = mesh.triangles();
  double volume = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector3& a = mesh.vertices()[static_cast<std::size_t>(t[i])];
    const Vector3& b = mesh.vertices()[static_cast<std::size_t>(t[i + 1])];
    const Vector3& c = mesh.vertices()[static_cast<std::size_t>(t[i + 2])];
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return volume;
}

}  // namespace MeshChecks

// Combining meshes: every triangle arrives, moved by its matrix, as a list or as one strip.

#include <gtest/gtest.h>

#include "mesh_checks.h"
#include "platform/fx/mesh_combine.h"
#include "platform/fx/primitive_mesh.h"
#include "platform/math/conventions.h"

namespace {

// The faces of a mesh as they would be after moving it by `m`.
std::vector<MeshChecks::Corners> MovedFaces(const Mesh& mesh, const Matrix4x4& m, std::size_t subMesh = 0) {
  // Vertices keep their order, so the mesh's own indices remain valid for the moved list. The w of
  // 1 makes the matrix's translation count.
  std::vector<Vector3> moved;
  for (const Vector3& v : mesh.vertices()) moved.push_back(Vector3(m * Vector4(v, 1)));
  return MeshChecks::Faces(moved, mesh.GetTriangles(subMesh));
}

// Both inputs are sorted on their own, but joined end to end they are not, and comparing with
// Faces() needs one sorted list.
std::vector<MeshChecks::Corners> Joined(std::vector<MeshChecks::Corners> a, const std::vector<MeshChecks::Corners>& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  return a;
}

// The parameter is passed on as the strips argument: true asks for one triangle strip, false for a
// plain list.
class Combining : public ::testing::TestWithParam<bool> {};

TEST_P(Combining, EveryTriangleArrivesMovedByItsMatrix) {
  const bool strips = GetParam();
  auto cube = MakePrimitiveMesh(PrimitiveType::Cube);
  auto sphere = MakePrimitiveMesh(PrimitiveType::Sphere);
  // Rotation together with uneven scale makes this a harder case than the plain shift of the
  // second piece. Normals carried through the 2 in y without renormalising would lose their unit
  // length.
  const Matrix4x4 left = Math::TRS({-3, 0, 0}, Math::Euler(0, 45, 0), {1, 2, 1});
  const Matrix4x4 up = Math::TRS({0, 4, 1}, Quat::identity, Vec3::one);
  const CombineInstance pieces[] = {{cube, 0, left}, {sphere, 0, up}};

  auto combined = CombineMeshes(pieces, strips);
  EXPECT_EQ(combined->subMeshCount(), 1u);
  EXPECT_EQ(combined->GetTopology(0), strips ? MeshTopology::TriangleStrip : MeshTopology::Triangles);
  // A strip needs degenerate triangles to join its parts, and these must not raise the count.
  EXPECT_EQ(combined->triangleCount(), cube->triangleCount() + sphere->triangleCount());
  EXPECT_EQ(MeshChecks::Faces(*combined), Joined(MovedFaces(*cube, left), MovedFaces(*sphere, up)));
  // Only the vertices some triangle uses come along.
  auto used = [](const Mesh& m) {
    // Sorting brings equal indices together so that unique can drop the repeats, which leaves the
    // number of distinct vertices in use.
    std::vector<int> t = m.triangles();
    std::sort(t.begin(), t.end());
    return static_cast<std::size_t>(std::unique(t.begin(), t.end()) - t.begin());
  };
  EXPECT_EQ(combined->vertices().size(), used(*cube) + used(*sphere));
  // Normals turn with the pieces and stay unit length.
  for (const Vector3& n : combined->normals()) EXPECT_NEAR(glm::length(n), 1, 1e-4);
  // The top belongs to the sphere, whose highest point at 0.5 is lifted by 4.
  EXPECT_EQ(combined->bounds().max().y, 4.5f);
}

// A scale of -1 in x turns each triangle's winding round. Unless the combiner turns it back, the
// signed volume comes out as -1 instead of 1.
TEST_P(Combining, AMirroringMatrixKeepsFacesPointingOut) {
  auto cube = MakePrimitiveMesh(PrimitiveType::Cube);
  const CombineInstance mirrored[] = {{cube, 0, Math::TRS({0, 0, 0}, Quat::identity, {-1, 1, 1})}};
  auto combined = CombineMeshes(mirrored, GetParam());
  EXPECT_NEAR(MeshChecks::Volume(*combined), 1.0, 1e-4);
  EXPECT_EQ(MeshChecks::OpenEdges(*combined), 0);
}

INSTANTIATE_TEST_SUITE_P(ListsAndStrips, Combining, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Strips" : "Lists"; });

TEST(CombiningSubMeshes, OnlyTheNamedSubMeshIsTakenAndBadPiecesAreSkipped) {
  auto two = std::make_shared<Mesh>("Two parts");
  two->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 0, 0}, {5, 1, 0}, {6, 0, 0}});
  two->SetTriangles({0, 1, 2}, 0);
  two->SetTriangles({3, 4, 5}, 1);
  two->SetColors(std::vector<Color>(6, Color::red()));
  auto plain = MakePrimitiveMesh(PrimitiveType::Quad);
  // Two usable pieces surround two that must be skipped: a null mesh and a sub-mesh index that the
  // mesh does not have. One triangle and the quad's two make the three expected below.
  const CombineInstance pieces[] = {
      {two, 1, Matrix4x4(1.0f)}, {nullptr, 0, Matrix4x4(1.0f)}, {two, 7, Matrix4x4(1.0f)}, {plain, 0, Matrix4x4(1.0f)}};
  auto combined = CombineMeshes(pieces);
  EXPECT_EQ(combined->triangleCount(), 3u);
  EXPECT_EQ(combined->vertices().size(), 7u) << "three of the first mesh, four of the quad";
  // Source vertex 3 becomes vertex 0, since the unused first three are left behind and the indices
  // are renumbered.
  EXPECT_EQ(combined->vertices()[0], Vector3(5, 0, 0));
  // One coloured piece is enough to give the whole result a colour per vertex. Index 6 is the last
  // of the quad's four.
  ASSERT_EQ(combined->colors().size(), 7u);
  EXPECT_EQ(combined->colors()[0], Color::red());
  EXPECT_EQ(combined->colors()[6], Color::white()) << "pieces without colours come out white";
}

}  // namespace

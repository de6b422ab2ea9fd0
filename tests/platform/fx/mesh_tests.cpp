// Meshes: what they accept, strips, normals and bounds.

#include <gtest/gtest.h>

#include "mesh_checks.h"
#include "platform/core/log.h"
#include "platform/fx/mesh.h"
#include "platform/fx/triangle_strip.h"

namespace {

// Supplies a square of four vertices and two triangles, which the mesh tests alter to see what is
// accepted, kept or emptied. Refused data shows up in two ways, as a false result or missing data
// and as an error caught by a LogCapture. The strip tests work on index lists instead, turning
// strips into triangles and back and comparing the faces by position.
Mesh UnitSquare() {
  Mesh mesh("Square");
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  mesh.SetTriangles({0, 1, 2, 0, 2, 3});
  return mesh;
}

TEST(Meshes, BadTrianglesAreRefusedAndTheOldOnesKept) {
  Mesh mesh = UnitSquare();
  LogCapture log;
  EXPECT_FALSE(mesh.SetTriangles({0, 1}));
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 9}));
  EXPECT_FALSE(mesh.SetTriangles({0, -1, 2}));
  EXPECT_TRUE(log.ContainsError("not a multiple of 3"));
  EXPECT_TRUE(log.ContainsError("outside the 4 vertices"));
  EXPECT_EQ(mesh.triangleCount(), 2u);

  // One line for each of the three refusals. This has to be checked before SetColors below logs an
  // error of its own.
  EXPECT_EQ(log.lines().size(), 3u);
  mesh.SetColors({Color::red()});  // one colour for four vertices
  EXPECT_TRUE(mesh.colors().empty());
  EXPECT_TRUE(log.ContainsError("1 colours for 4 vertices"));
}

// Sub-mesh 0 uses index 3, which is gone once three vertices remain, so it is emptied as a whole.
// Sub-mesh 1 uses only 0 to 2 and survives.
TEST(Meshes, ShrinkingTheVerticesEmptiesSubMeshesThatNoLongerFit) {
  Mesh mesh = UnitSquare();
  mesh.SetTriangles({0, 1, 2}, 1);
  EXPECT_EQ(mesh.subMeshCount(), 2u);
  LogCapture log;
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  EXPECT_TRUE(mesh.GetIndices(0).empty());
  EXPECT_EQ(mesh.GetIndices(1).size(), 3u);
  EXPECT_TRUE(log.ContainsError("sub-mesh 0"));
}

TEST(Meshes, NormalsFollowTheWindingAndBoundsTheVertices) {
  Mesh mesh = UnitSquare();
  mesh.RecalculateNormals();
  // The first triangle's edges from vertex 0 are (0, 1, 0) and (1, 1, 0), and their cross product
  // is (0, 0, -1).
  for (const Vector3& n : mesh.normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
  EXPECT_EQ(mesh.bounds(), Bounds::FromMinMax({0, 0, 0}, {1, 1, 0}));
  const auto version = mesh.version();
  mesh.SetVertices({{-2, 0, 0}, {0, 3, 0}, {1, 1, 0}, {1, 0, 5}});
  EXPECT_GT(mesh.version(), version);
  // The bounds follow SetVertices without a separate call to recompute them.
  EXPECT_EQ(mesh.bounds().min(), Vector3(-2, 0, 0));
  EXPECT_EQ(mesh.bounds().max(), Vector3(1, 3, 5));
}

TEST(Meshes, StripsReadWithAlternatingWindingAndSkipDegenerates) {
  //  1---3---5
  //  | \ | \ |
  //  0---2---4
  EXPECT_EQ(StripToTriangles(std::vector<int>{0, 1, 2, 3, 4, 5}),
            (std::vector<int>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}));
  // After a join, a triangle at an odd position is read the other way round.
  EXPECT_EQ(StripToTriangles(std::vector<int>{0, 1, 2, 2, 7, 7, 8, 9}), (std::vector<int>{0, 1, 2, 8, 7, 9}));
  // The third 7 moves the last triangle from position 5 to position 6. Even positions are read as
  // written, so it comes out as 7, 8, 9 and not 8, 7, 9.
  EXPECT_EQ(StripToTriangles(std::vector<int>{0, 1, 2, 2, 7, 7, 7, 8, 9}), (std::vector<int>{0, 1, 2, 7, 8, 9}));
}

struct StripCase {
  const char* what;
  std::vector<int> triangles;
};

TEST(Meshes, MakingAStripKeepsEveryTriangleAndItsWinding) {
  const StripCase cases[] = {
      {"a row of quads", {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}},
      {"separate triangles", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {"a fan", {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}},
      {"with a degenerate one", {0, 1, 2, 3, 3, 4, 2, 1, 3}},
      {"nothing", {}},
  };
  for (const StripCase& c : cases) {
    std::vector<int> expected;
    // Drops triangles that repeat a corner, as the strip cannot give them back. In the degenerate
    // case 3, 3, 4 goes and two triangles remain.
    for (std::size_t i = 0; i + 2 < c.triangles.size(); i += 3)
      if (c.triangles[i] != c.triangles[i + 1] && c.triangles[i + 1] != c.triangles[i + 2] &&
          c.triangles[i] != c.triangles[i + 2])
        expected.insert(expected.end(), c.triangles.begin() + i, c.triangles.begin() + i + 3);
    std::vector<Vector3> positions;
    // Ten distinct points, enough for the highest index of 8. Because no two coincide, equal faces
    // by position mean equal corners by index.
    for (int i = 0; i < 10; ++i) positions.push_back({static_cast<float>(i), static_cast<float>(i * i), 0});
    const std::vector<int> strip = MakeTriangleStrip(c.triangles);
    EXPECT_EQ(MeshChecks::Faces(positions, StripToTriangles(strip)), MeshChecks::Faces(positions, expected)) << c.what;
    Mesh mesh;
    mesh.SetVertices(positions);
    // The empty case passes here as well, so a strip without indices must be accepted.
    ASSERT_TRUE(mesh.SetIndices(strip, MeshTopology::TriangleStrip)) << c.what;
    EXPECT_EQ(mesh.triangleCount(), expected.size() / 3) << c.what << ": the strip's joins are not counted";
  }
}

}  // namespace

// Coarse copies of detailed meshes: far fewer triangles, the same extent, the same facing.

#include <gtest/gtest.h>

#include "platform/fx/primitive_mesh.h"
#include "platform/render/mesh_lod.h"

namespace {

// Simplifies built-in shapes with SimplifiedMesh and compares the result with the detailed
// original. The parameterised test runs once per LodCase and checks triangle count, bounding box
// and winding; the separate test checks that sub-meshes and vertex colours survive. The limits are
// tolerances rather than exact values, because merging vertices shifts the surface a little.
struct LodCase {
  const char* name;
  PrimitiveType type;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, which
// would otherwise show as raw bytes.
void PrintTo(const LodCase& c, std::ostream* os) { *os << c.name; }

class CoarseCopies : public ::testing::TestWithParam<LodCase> {};

TEST_P(CoarseCopies, KeepTheShapesBoxAndFacingWithAFractionOfTheTriangles) {
  const std::shared_ptr<Mesh> detailed = MakePrimitiveMesh(GetParam().type);
  // Guards the premise: the shape must have at least the minimum triangle count for a coarse copy
  // to be of interest.
  ASSERT_GE(detailed->triangleCount(), kLodMinimumTriangles);
  const std::shared_ptr<Mesh> coarse = SimplifiedMesh(*detailed);
  EXPECT_LE(coarse->triangleCount() * 3, detailed->triangleCount()) << coarse->triangleCount() << " triangles";
  EXPECT_GE(coarse->triangleCount(), 24u) << "still a closed shape";
  for (int axis = 0; axis < 3; ++axis) {
    // The size may differ by a fifth of the detailed mesh's own size on each axis, while the
    // centre has a fixed allowance.
    EXPECT_NEAR(coarse->bounds().size()[axis], detailed->bounds().size()[axis], detailed->bounds().size()[axis] * 0.2f);
    EXPECT_NEAR(coarse->bounds().center[axis], detailed->bounds().center[axis], 0.05f);
  }
  // Each kept triangle still faces the way its merged normals point (outward).
  int inward = 0;
  const std::vector<int> triangles = coarse->triangles();
  for (std::size_t t = 0; t < triangles.size(); t += 3) {
    const Vector3& a = coarse->vertices()[static_cast<std::size_t>(triangles[t])];
    const Vector3& b = coarse->vertices()[static_cast<std::size_t>(triangles[t + 1])];
    const Vector3& c = coarse->vertices()[static_cast<std::size_t>(triangles[t + 2])];
    // The cross product takes its direction from the order of the corners, so a triangle whose
    // winding was flipped points against the sum of its corner normals and gives a negative dot
    // product.
    const Vector3 facing = glm::cross(b - a, c - a);
    const Vector3 normal = coarse->normals()[static_cast<std::size_t>(triangles[t])] +
                           coarse->normals()[static_cast<std::size_t>(triangles[t + 1])] +
                           coarse->normals()[static_cast<std::size_t>(triangles[t + 2])];
    if (glm::dot(facing, normal) < 0) ++inward;
  }
  // At most one triangle in twenty may be turned: a copy of 100 triangles passes with 5 and fails
  // with 6.
  EXPECT_LE(inward * 20, static_cast<int>(triangles.size() / 3)) << inward << " triangles turned inward";
}

INSTANTIATE_TEST_SUITE_P(Table, CoarseCopies,
                         ::testing::Values(LodCase{"Sphere", PrimitiveType::Sphere}, LodCase{"Capsule", PrimitiveType::Capsule}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoarseCopies, KeepEverySubMeshAndTheVertexColours) {
  std::shared_ptr<Mesh> mesh = MakePrimitiveMesh(PrimitiveType::Sphere);
  mesh->SetColors(std::vector<Color>(mesh->vertices().size(), Color::green()));
  const std::vector<int> all = mesh->GetTriangles(0);
  // Dividing by 6 before multiplying by 3 keeps the cut on a triangle boundary: 15 indices split
  // into 6 and 9, never through the middle of a triangle.
  const std::size_t half = all.size() / 6 * 3;
  // `all` is a copy, so replacing sub-mesh 0 here leaves the second half intact for the next call.
  mesh->SetTriangles(std::vector<int>(all.begin(), all.begin() + static_cast<long>(half)), 0);
  mesh->SetTriangles(std::vector<int>(all.begin() + static_cast<long>(half), all.end()), 1);
  const std::shared_ptr<Mesh> coarse = SimplifiedMesh(*mesh);
  ASSERT_EQ(coarse->subMeshCount(), 2u);
  EXPECT_GT(coarse->GetTriangles(0).size(), 0u);
  EXPECT_GT(coarse->GetTriangles(1).size(), 0u);
  // Colours are per vertex, so their number must follow the reduced vertex count; merging equal
  // greens must still give exactly green.
  ASSERT_EQ(coarse->colors().size(), coarse->vertices().size());
  EXPECT_EQ(coarse->colors()[0], Color::green());
}

}  // namespace

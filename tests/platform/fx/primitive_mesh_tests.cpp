// The built-in shapes: right size, faces pointing out, normals that agree with the faces, and
// closed where a solid should be.

#include <gtest/gtest.h>

#include <numbers>

#include "mesh_checks.h"
#include "platform/fx/primitive_mesh.h"
#include "platform/math/conventions.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct ShapeCase {
  PrimitiveType type;
  const char* name;
  // Half sizes, measured from the centre: 0.5 stands for a shape one unit wide, and the plane's 5
  // for one ten units wide.
  Vector3 extents;
  bool closed;
  double volume;  // of the ideal solid; faceting takes a little off
  Vector3 facing;  // open shapes: the way every face points
};

// Volumes follow from the extents. The capsule is 2 tall with radius 0.5, so it is a cylinder of
// height 1 (pi * 0.25) plus two half balls that make one sphere, about 1.309 in all. The open
// shapes have no volume and give a facing instead.
const ShapeCase kShapes[] = {
    {PrimitiveType::Cube, "Cube", {0.5f, 0.5f, 0.5f}, true, 1.0, {}},
    {PrimitiveType::Sphere, "Sphere", {0.5f, 0.5f, 0.5f}, true, 4.0 / 3 * kPi * 0.125, {}},
    {PrimitiveType::Capsule, "Capsule", {0.5f, 1, 0.5f}, true, kPi * 0.25 + 4.0 / 3 * kPi * 0.125, {}},
    {PrimitiveType::Cylinder, "Cylinder", {0.5f, 1, 0.5f}, true, kPi * 0.25 * 2, {}},
    {PrimitiveType::Plane, "Plane", {5, 0, 5}, false, 0, Vec3::up},
    {PrimitiveType::Quad, "Quad", {0.5f, 0.5f, 0}, false, 0, Vec3::back},
    {PrimitiveType::Wedge, "Wedge", {0.5f, 0.5f, 0.5f}, true, 0.5, {}},
    {PrimitiveType::Tabletop, "Tabletop", {0.5f, 0.5f, 0.5f}, true, 0.75, {}},
};

TEST(PrimitiveMeshes, ShapesAreSizedClosedAndFaceOut) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    auto mesh = MakePrimitiveMesh(c.type);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), c.name);
    EXPECT_NEAR(mesh->bounds().extents.x, c.extents.x, 1e-4);
    EXPECT_NEAR(mesh->bounds().extents.y, c.extents.y, 1e-4);
    EXPECT_NEAR(mesh->bounds().extents.z, c.extents.z, 1e-4);
    EXPECT_NEAR(glm::length(mesh->bounds().center), 0, 1e-4);
    EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
    if (c.closed) {
      EXPECT_EQ(MeshChecks::OpenEdges(*mesh), 0) << "a solid has no holes and no flipped faces";
      const double volume = MeshChecks::Volume(*mesh);
      // Flat facets cut inside the round surface, so the mesh may fall short of the ideal but not
      // exceed it. For the sphere the ideal is about 0.5236, and the result must lie above about
      // 0.508.
      EXPECT_GT(volume, 0.97 * c.volume) << "faces point out, and the shape is nearly round";
      EXPECT_LE(volume, c.volume + 1e-4);
    } else {
      EXPECT_GT(MeshChecks::OpenEdges(*mesh), 0);
    }
  }
}

TEST(PrimitiveMeshes, NormalsAreUnitAndAgreeWithTheirFaces) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    auto mesh = MakePrimitiveMesh(c.type);
    ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
    for (const Vector3& n : mesh->normals()) EXPECT_NEAR(glm::length(n), 1, 1e-4);
    const std::vector<int> t = mesh->triangles();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
      const Vector3& a = mesh->vertices()[t[i]];
      // The cross product takes its direction from the order of the three corners, so a triangle
      // wound the wrong way gives a face vector opposed to its vertex normals.
      const Vector3 face = Math::Normalized(glm::cross(mesh->vertices()[t[i + 1]] - a, mesh->vertices()[t[i + 2]] - a));
      // Both vectors have length 1, so 0.5 means less than 60 degrees apart. That leaves room for
      // smooth normals, which lean away from their flat faces.
      for (int k = 0; k < 3; ++k) EXPECT_GT(glm::dot(face, mesh->normals()[t[i + k]]), 0.5f) << "triangle " << i / 3;
      if (!c.closed) {
        EXPECT_NEAR(glm::dot(face, c.facing), 1, 1e-5);
      }
    }
  }
}

TEST(PrimitiveMeshes, RecalculatedNormalsOfTheSphereMatchItsOwn) {
  auto sphere = MakePrimitiveMesh(PrimitiveType::Sphere);
  const std::vector<Vector3> own = sphere->normals();
  sphere->RecalculateNormals();
  // A vertex that no triangle refers to has no face to take a new normal from, so only the
  // referenced ones are compared.
  std::vector<bool> used(own.size(), false);
  for (int i : sphere->triangles()) used[static_cast<std::size_t>(i)] = true;
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (!used[i]) continue;  // each pole has one spare copy where the texture seam meets it
    // Pole vertices touch one face each and lean with it; the rest follow the round surface.
    EXPECT_GT(glm::dot(own[i], sphere->normals()[i]), 0.9f) << "vertex " << i;
  }
}

TEST(PrimitiveMeshes, TheSharedMeshIsOneAndNoneIsNothing) {
  EXPECT_EQ(SharedPrimitiveMesh(PrimitiveType::Cube), SharedPrimitiveMesh(PrimitiveType::Cube));
  // MakePrimitiveMesh builds a separate mesh, so changing its result, as the sphere test does with
  // RecalculateNormals, leaves the shared one alone.
  EXPECT_NE(MakePrimitiveMesh(PrimitiveType::Cube), SharedPrimitiveMesh(PrimitiveType::Cube));
  EXPECT_EQ(SharedPrimitiveMesh(PrimitiveType::None), nullptr);
  EXPECT_EQ(MakePrimitiveMesh(PrimitiveType::Cube)->triangleCount(), 12u);
  EXPECT_EQ(MakePrimitiveMesh(PrimitiveType::Plane)->triangleCount(), 200u);
}

}  // namespace

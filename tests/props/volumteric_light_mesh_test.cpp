// The light beam: its five vertices and four side faces from the light's angle, range and
// colour, the light made a spot, run-time changes seen the next frame, and one mesh for ever.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/fx/light.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"
#include "props/props_fixture.h"
#include "props/volumteric_light_mesh.h"

namespace {

class BeamTest : public PropsTest {
 protected:
  /// A lamp with a light of the given kind, angle and range, a mesh filter and a beam, after its first frame.
  VolumtericLightMesh* MakeBeam(LightType type = LightType::Spot, float angle = 90, float range = 10) {
    GameObject* lamp = Make("Lamp");
    light = lamp->AddComponent<Light>();
    light->type = type;
    light->spotAngle = angle;
    light->range = range;
    light->color = {1, 0.8f, 0.6f, 1};
    filter = lamp->AddComponent<MeshFilter>();
    lamp->AddComponent<MeshRenderer>();
    beam = lamp->AddComponent<VolumtericLightMesh>();
    Tick();
    return beam;
  }

  Light* light = nullptr;
  MeshFilter* filter = nullptr;
  VolumtericLightMesh* beam = nullptr;
};

TEST_F(BeamTest, ThePyramidBoundsTheConeAtTheRangeAndFadesToItsFarEnd) {
  MakeBeam(LightType::Spot, 90, 10);
  const Mesh& mesh = *filter->mesh();
  const std::vector<Vector3> corners = {{0, 0, 0}, {10, 10, 10}, {-10, 10, 10}, {-10, -10, 10}, {10, -10, 10}};
  ASSERT_EQ(mesh.vertices().size(), 5u);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(mesh.vertices()[i].x, corners[i].x, 1e-4f) << i;
    EXPECT_NEAR(mesh.vertices()[i].y, corners[i].y, 1e-4f) << i;
    EXPECT_NEAR(mesh.vertices()[i].z, corners[i].z, 1e-4f) << i;
  }
  EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1}));
  EXPECT_FLOAT_EQ(mesh.colors()[0].a, 0.25f);
  EXPECT_FLOAT_EQ(mesh.colors()[0].g, 0.8f);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(mesh.colors()[i].a, 0.0f) << i;
  EXPECT_TRUE(mesh.normals().empty());
  EXPECT_TRUE(mesh.uv().empty());
}

TEST_F(BeamTest, APointLightBecomesASpot) {
  MakeBeam(LightType::Point);
  EXPECT_EQ(light->type, LightType::Spot);
}

TEST_F(BeamTest, ChangesToTheLightShowTheNextFrame) {
  MakeBeam(LightType::Spot, 90, 10);
  light->range = 4;
  light->color.a = 0.5f;
  beam->maxOpacity = 0.5f;
  Tick();
  const Mesh& mesh = *filter->mesh();
  EXPECT_NEAR(mesh.vertices()[1].x, 4, 1e-4f);
  EXPECT_NEAR(mesh.vertices()[1].z, 4, 1e-4f);
  EXPECT_FLOAT_EQ(mesh.colors()[0].a, 0.25f);
}

// Rebuilt every frame into the same mesh: no frame leaves a mesh behind.
TEST_F(BeamTest, TheNumberOfMeshesStaysOneOverManyFrames) {
  MakeBeam();
  const std::weak_ptr<Mesh> first = filter->mesh();
  const auto version = first.lock()->version();
  const long holders = first.use_count();
  for (int frame = 0; frame < 1000; ++frame) {
    light->spotAngle = 20.0f + static_cast<float>(frame % 100);
    Tick();
    ASSERT_EQ(filter->mesh(), first.lock()) << "frame " << frame;
    ASSERT_EQ(beam->_mesh, first.lock()) << "frame " << frame;
  }
  EXPECT_EQ(first.use_count(), holders);
  EXPECT_GE(first.lock()->version(), version + 1000) << "rebuilt each frame";
  EXPECT_EQ(filter->mesh()->vertices().size(), 5u);
  EXPECT_EQ(filter->mesh()->triangleCount(), 4u);
}

}  // namespace

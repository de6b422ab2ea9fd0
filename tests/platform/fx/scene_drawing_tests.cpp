// What the renderer reads off objects: line points in world space, materials per sub-mesh,
// world bounds, and the primitive objects level code makes.

#include <gtest/gtest.h>

#include "fx_fixture.h"
#include "platform/core/log.h"
#include "platform/fx/create_primitive.h"
#include "platform/core/enabled_list.h"
#include "platform/fx/light.h"
#include "platform/fx/line_renderer.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"
#include "platform/math/conventions.h"

namespace {

class SceneDrawing : public FxFixture {};

TEST_F(SceneDrawing, LinePointsComeOutInWorldSpaceEitherWay) {
  GameObject* laser = CreateGameObject("Laser");
  laser->transform()->SetPositionAndRotation({0, 1, 0}, Math::Euler(0, 90, 0));
  auto* line = laser->AddComponent<LineRenderer>();
  // The count comes first because SetPosition does not grow the line: an index beyond it is logged
  // as an error and the count stays as it was, as point 5 shows below.
  line->SetPositionCount(2);
  line->SetPosition(1, {0, 0, 30});
  EXPECT_EQ(line->WorldPositions()[1], Vector3(0, 0, 30));
  line->useWorldSpace = false;
  const Vector3 end = line->WorldPositions()[1];
  // The yaw of 90 degrees turns local +z into world +x, so (0, 0, 30) becomes (30, 0, 0), and the
  // object's position then lifts it to (30, 1, 0).
  EXPECT_NEAR(Math::Distance(end, {30, 1, 0}), 0, 1e-4);

  LogCapture log;
  line->SetPosition(5, {1, 1, 1});
  EXPECT_TRUE(log.ContainsError("point 5 of 2"));
  EXPECT_EQ(line->positionCount(), 2u);

  line->startWidth = 0.2f;
  line->endWidth = 0;
  line->endColor = Color::clear();
  EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.1f);
  EXPECT_FLOAT_EQ(line->ColorAt(1).a, 0);
}

TEST_F(SceneDrawing, RenderersRepeatTheirLastMaterialAndKnowTheirWorldBox) {
  GameObject* crate = CreatePrimitive(PrimitiveType::Cube);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->name(), "Cube");
  crate->transform()->SetPosition({10, 0, 0});
  crate->transform()->SetLocalScale({2, 4, 2});
  auto* renderer = crate->GetComponent<MeshRenderer>();
  EXPECT_EQ(renderer->material(), DefaultMaterial());
  const Bounds box = renderer->bounds();
  EXPECT_NEAR(Math::Distance(box.center, {10, 0, 0}), 0, 1e-5);
  // The unit cube's extents of 0.5 are multiplied by the scale (2, 4, 2), which gives (1, 2, 1).
  EXPECT_NEAR(Math::Distance(box.extents, {1, 2, 1}), 0, 1e-5);

  auto red = std::make_shared<Material>(ShaderKind::Unlit, Color::red());
  renderer->sharedMaterials.push_back(red);
  EXPECT_EQ(renderer->MaterialFor(0), DefaultMaterial());
  // The list holds two materials, the default and red, so index 5 lies past its end and falls back
  // to the last one.
  EXPECT_EQ(renderer->MaterialFor(5), red);
}

TEST_F(SceneDrawing, OnlyEnabledRenderersAndLightsAreListed) {
  GameObject* lamp = CreateGameObject("Lamp");
  auto* light = lamp->AddComponent<Light>();
  GameObject* crate = CreatePrimitive(PrimitiveType::Cube);
  EXPECT_EQ(EnabledList<Light>::All(), std::vector<Light*>{light});
  ASSERT_EQ(EnabledList<MeshRenderer>::All().size(), 1u);
  // The two ways of switching off are both covered: the lamp through its whole object, the crate
  // through the one component.
  lamp->SetActive(false);
  crate->GetComponent<MeshRenderer>()->SetEnabled(false);
  EXPECT_TRUE(EnabledList<Light>::All().empty());
  EXPECT_TRUE(EnabledList<MeshRenderer>::All().empty());
  // The lamp is switched on again so that its light is back in the list when Destroy is called.
  // The list is read after a tick, so the test does not require removal at the moment of the call.
  lamp->SetActive(true);
  Destroy(lamp);
  engine.Tick(0.02f);
  EXPECT_TRUE(EnabledList<Light>::All().empty());
}

}  // namespace

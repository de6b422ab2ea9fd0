// Cameras: the main camera by tag, and screen points on the 1280 x 720 reference.

#include <gtest/gtest.h>

#include "fx_fixture.h"
#include "platform/fx/camera.h"
#include "platform/math/conventions.h"

namespace {

// Builds cameras on game objects inside a running engine and checks which one counts as main, and
// how screen points, world points and the projection relate. Screen points are given on the 1280 x
// 720 reference with y growing upward, and conversions are mostly checked by going out along a ray
// and back. The screen's aspect is static state shared by cameras, so a test that changes it has
// to put it back.
class Cameras : public FxFixture {
 protected:
  Camera* MakeCamera(const std::string& name, const std::string& tag) {
    GameObject* object = CreateGameObject(name);
    object->SetTag(tag);
    return object->AddComponent<Camera>();
  }
};

// Walks one scene through both ways of switching a camera off, by component and by object, and
// expects the next tagged camera to take over each time.
TEST_F(Cameras, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* minimap = MakeCamera("Minimap", "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera("Gameplay", "MainCamera");
  Camera* second = MakeCamera("Cinematic", "MainCamera");
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), first);
  Destroy(first->gameObject());
  // The tick lets the engine carry out the Destroy before the lists are read. The second camera's
  // object is still inactive, so no main camera is left and only the minimap is listed.
  engine.Tick(0.02f);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{minimap});
}

TEST_F(Cameras, ScreenPointsAndRaysAgree) {
  Camera* camera = MakeCamera("Main Camera", "MainCamera");
  camera->transform()->SetPositionAndRotation({1, 2, 3}, Math::Euler(10, 30, 0));

  const Ray centre = camera->ScreenPointToRay({640, 360, 0});
  EXPECT_NEAR(glm::length(centre.direction - camera->transform()->forward()), 0, 1e-5);
  // The ray starts on the near plane. Only the centre ray runs along forward, so here the distance
  // from the camera equals nearClipPlane exactly.
  EXPECT_NEAR(Math::Distance(centre.origin, camera->transform()->position()), camera->nearClipPlane, 1e-5);

  // The top edge of the screen is half the vertical field of view above the centre.
  const Ray top = camera->ScreenPointToRay({640, 720, 0});
  EXPECT_NEAR(Math::Angle(top.direction, centre.direction), camera->fieldOfView / 2, 1e-3);
  EXPECT_GT(glm::dot(top.direction, camera->transform()->up()), 0);

  const Vector3 screenPoints[] = {{0, 0, 0}, {1280, 720, 0}, {100, 600, 0}, {640, 10, 0}};
  for (const Vector3& s : screenPoints) {
    const Ray ray = camera->ScreenPointToRay(s);
    const Vector3 back = camera->WorldToScreenPoint(ray.GetPoint(25));
    EXPECT_NEAR(back.x, s.x, 1e-2);
    EXPECT_NEAR(back.y, s.y, 1e-2);
    // GetPoint measures along the ray while z is depth along forward, so a slanted ray yields less
    // depth than 25. Half of it is a loose lower bound.
    EXPECT_GT(back.z, 25 * 0.5f);
  }
  EXPECT_LT(camera->WorldToScreenPoint(camera->transform()->position() - camera->transform()->forward()).z, 0)
      << "behind the camera";
}

TEST_F(Cameras, OnAScreenOfAnotherShapeTheViewWidensAndScreenPointsStillAgree) {
  // Sets the static aspect for one pass of the loop and resets it with 0 on destruction, so no
  // shape leaks into the next pass or test.
  struct ScreenShape {
    explicit ScreenShape(float aspect) { Camera::SetScreenAspect(aspect); }
    ~ScreenShape() { Camera::SetScreenAspect(0); }
  };
  Camera* camera = MakeCamera("Main Camera", "MainCamera");
  const float tanHalf = std::tan(camera->fieldOfView / 2 * Math::Deg2Rad);
  for (const float aspect : {4.0f / 3.0f, 21.0f / 9.0f, 0.5f}) {
    const ScreenShape shape(aspect);
    EXPECT_FLOAT_EQ(camera->aspect(), aspect);
    // The right edge of the (stretched) reference screen is the right edge of the real one.
    const Ray edge = camera->ScreenPointToRay({1280, 360, 0});
    EXPECT_NEAR(Math::Angle(edge.direction, Vec3::forward), std::atan(tanHalf * aspect) * Math::Rad2Deg, 1e-3) << aspect;
    const Vector3 back = camera->WorldToScreenPoint(camera->ScreenPointToRay({200, 500, 0}).GetPoint(10));
    EXPECT_NEAR(back.x, 200, 1e-2);
    EXPECT_NEAR(back.y, 500, 1e-2);
    // At depth 10 the right edge lies at x = tanHalf * aspect * 10, so clip x must equal w.
    // Positive z is ahead in the space this matrix takes.
    const Vector4 clip = camera->projectionMatrix() * Vector4(tanHalf * aspect * 10, 0, 10, 1);
    EXPECT_NEAR(clip.x / clip.w, 1, 1e-4) << "the projection's right edge";
  }
  Camera::SetScreenAspect(-1);
  EXPECT_FLOAT_EQ(Camera::screenAspect(), 1280.0f / 720.0f) << "a shape that is no shape gives the reference";
}

TEST_F(Cameras, ATargetTextureGivesItsOwnSize) {
  Camera* camera = MakeCamera("Minimap", "Untagged");
  EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
  camera->targetTexture = std::make_shared<RenderTexture>(256, 512);
  EXPECT_FLOAT_EQ(camera->pixelWidth(), 256);
  EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
  // The projection puts a point ahead, on the top edge of the view, at clip y = w.
  const float tanHalf = std::tan(camera->fieldOfView / 2 * Math::Deg2Rad);
  // Height at depth 10 depends on the field of view alone, so the aspect of 0.5 does not enter y.
  const Vector4 clip = camera->projectionMatrix() * Vector4(0, tanHalf * 10, 10, 1);
  EXPECT_NEAR(clip.y / clip.w, 1, 1e-4);
  EXPECT_NEAR(clip.w, 10, 1e-4);
}

TEST(RenderTextures, DiscardCountsRequests) {
  RenderTexture texture(64, 32);
  EXPECT_EQ(texture.discardCount(), 0u);
  texture.Discard();
  texture.Discard();
  EXPECT_EQ(texture.discardCount(), 2u);
  EXPECT_EQ(RenderTexture(0, 99999).width(), 1) << "sizes are clamped";
}

}  // namespace

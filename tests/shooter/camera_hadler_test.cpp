// The shooter camera: raw and smoothed look input, the tilt clamp, the shoulder offsets and the
// follow rates.

#include "platform/math/conventions.h"
#include "shooter/camera_hadler.h"
#include "shooter/input_hadler.h"

#include "shooter_fixture.h"

namespace shooter_test {
namespace {

// Drives the shooter camera by hand on a Pivot and Camera rig bound to a test character by Init.
// Look feeds scripted mouse axes and starts an input frame, then the tests call Tick for turning
// and tilt or FixedTick for following and offsets, and read the resulting angles and transforms.
class CameraHadlerTest : public ShooterTest {
 protected:
  CameraHadlerTest() {
    sm = Character();
    GameObject* driver = Make("Driver");
    input = driver->AddComponent<MTP::InputHadler>();
    input->states = sm;
    GameObject* root = Make("ShooterCam");
    GameObject* pivot = Make("Pivot", root);
    Make("Camera", pivot);
    cam = root->AddComponent<MTP::CameraHadler>();
    cam->values = values;
    cam->Init(input);
  }
  void Look(float x, float y) {
    engine.input().SetAxis(InputSource::Script, "Mouse X", x);
    engine.input().SetAxis(InputSource::Script, "Mouse Y", y);
    engine.input().BeginFrame();
  }
  // Shared with the camera, so a test that changes turnSmooth here alters the camera's own
  // settings after Init.
  std::shared_ptr<MTP::CameraValues> values = std::make_shared<MTP::CameraValues>();
  MTP::StatesManager* sm = nullptr;
  MTP::InputHadler* input = nullptr;
  MTP::CameraHadler* cam = nullptr;
};

TEST_F(CameraHadlerTest, InitBindsTheRigToTheCharacter) {
  EXPECT_EQ(cam->target.get(), sm->transform());
  EXPECT_EQ(cam->pivot->name(), "Pivot");
  EXPECT_EQ(cam->camTrans->name(), "Camera");
}

TEST_F(CameraHadlerTest, LookInputIsRawUpToAFiftiethOfASecondOfSmoothing) {
  for (float smoothing : {0.05f, 0.06f}) {
    SCOPED_TRACE(smoothing);
    values->turnSmooth = smoothing;
    // Clears the angle and smoothing state of the previous pass; otherwise the 8 degrees from 0.05
    // would carry into the 0.06 pass.
    cam->smoothX = cam->smoothXVelocity = cam->lookAngle = 0;
    Look(1, 0);
    cam->Tick(0.02f);
    if (smoothing <= 0.05f) {
      EXPECT_FLOAT_EQ(cam->lookAngle, 8);
    } else {
      EXPECT_GT(cam->lookAngle, 0);
      EXPECT_LT(cam->lookAngle, 8);
    }
    EXPECT_NEAR(Math::Angle(cam->transform()->rotation(), Math::Euler(0, cam->lookAngle, 0)), 0, 1e-2f);
  }
}

// One Look call holds the axis for all 100 ticks. The second half starts at -35, so it must cross
// 70 degrees to reach the other limit.
TEST_F(CameraHadlerTest, TheTiltStaysWithinItsLimitsHoweverLongTheInputIsHeld) {
  Look(0, 1);
  for (int i = 0; i < 100; ++i) cam->Tick(0.02f);
  EXPECT_FLOAT_EQ(cam->tiltAngle, -35);
  Look(0, -1);
  for (int i = 0; i < 100; ++i) cam->Tick(0.02f);
  EXPECT_FLOAT_EQ(cam->tiltAngle, 35);
}

TEST_F(CameraHadlerTest, TheLeftShoulderMirrorsTheOffsetAndAimingCentresIt) {
  cam->leftPivot = true;
  for (int i = 0; i < 300; ++i) cam->FixedTick(0.02f);
  EXPECT_NEAR(cam->pivot->localPosition().x, -3, 1e-3f);
  EXPECT_NEAR(cam->camTrans->localPosition().z, -3, 1e-3f);
  sm->states.isAiming = true;
  for (int i = 0; i < 300; ++i) cam->FixedTick(0.02f);
  EXPECT_NEAR(cam->pivot->localPosition().x, 0, 1e-3f);
  EXPECT_NEAR(cam->camTrans->localPosition().z, -0.5f, 1e-3f);
}

// One step per check, since more would compound: aiming goes from 0 to 5 of 10, then the normal
// rate covers 0.18 of the remaining 5, ending at 5.9.
TEST_F(CameraHadlerTest, AimingFollowsHalfTheRemainingDistancePerStep) {
  sm->transform()->SetPosition({10, 0, 0});
  sm->states.isAiming = true;
  cam->FixedTick(0.02f);
  EXPECT_NEAR(cam->transform()->position().x, 5, 1e-4f);
  sm->states.isAiming = false;
  cam->FixedTick(0.02f);
  EXPECT_NEAR(cam->transform()->position().x, 5 + 5 * 0.18f, 1e-4f);
}

}  // namespace
}  // namespace shooter_test

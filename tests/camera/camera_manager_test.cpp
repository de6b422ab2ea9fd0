// The gameplay camera rig: how play starts, the three ChangeState forms, the state blend with its
// field-of-view floor, turn and tilt with wrap and clamp, smooth chase, the moment it runs in, and
// the active state's name as the inspector reads it.

#include "platform/content/inspector.h"
#include "platform/core/log.h"
#include "platform/math/conventions.h"

#include "camera_fixture.h"

namespace {

// These tests run a real engine and read the rig's public fields after whole frames. MakeRig's
// lambda fills in states and settings before the first Tick, because that frame picks the starting
// state and sets the chase mode. Tests of player-controlled turning therefore call ChangeState
// after the first Tick, then feed Look and tick again. Long runs of frames let smoothed values
// settle before they are compared within a tolerance.
TEST_F(CameraRigTest, PlayStartsInTheTruckStateWithSmoothChaseAndADefaultFromTheCamera) {
  CameraManager* rig = MakeRig([&](CameraManager& r) {
    // Set to true beforehand, so the false expected below proves that starting play resets the
    // mode.
    r.isController = true;
    // "Truck" is second in the list, which shows that the start finds it by name and not by
    // position.
    r.cameraStates = {State("Normal"), State("Truck", -9, 70)};
  });
  Tick();
  ASSERT_TRUE(rig->ready());
  EXPECT_EQ(CameraManager::singelton.get(), rig);
  EXPECT_EQ(rig->cameraTrans->name(), "Holder");
  EXPECT_EQ(rig->pivot->name(), "Pivot");
  EXPECT_EQ(rig->defualtState.id, "defualt");
  // The distance is the Holder's local z and the field of view is the camera's own 50, both set in
  // MakeRig; the tilt limits are the rig's own defaults.
  EXPECT_FLOAT_EQ(rig->defualtState.cameraZ, -6);
  EXPECT_FLOAT_EQ(rig->defualtState.cameraFov, 50);
  EXPECT_FLOAT_EQ(rig->defualtState.minAngle, -5);
  EXPECT_FLOAT_EQ(rig->defualtState.maxAngle, 60);
  EXPECT_EQ(rig->activeStateID, "Truck");
  EXPECT_TRUE(rig->isSmoothFollow);
  EXPECT_FALSE(rig->isController);
}

TEST_F(CameraRigTest, AddDefualtAsNormalMakesTheDefaultFindableAsNormal) {
  CameraManager* rig = MakeRig([](CameraManager& r) { r.addDefualtAsNormal = true; });
  Tick();
  EXPECT_EQ(rig->activeStateID, "defualt");  // no "Truck" in the list: the default stays
  rig->ChangeState("Normal");
  EXPECT_EQ(rig->activeStateID, "Normal");
  // The test lists no states, so the -6 can come only from the default built from the scene.
  EXPECT_FLOAT_EQ(rig->activeState.cameraZ, -6);
}

TEST_F(CameraRigTest, ChangeStateFormsSearchOnlyForANewNameAndAlwaysSetTheModes) {
  CameraManager* rig = MakeRig([&](CameraManager& r) {
    // The two "Aiming" entries differ in distance and field of view, so the check can tell which
    // one was taken.
    r.cameraStates = {State("Truck"), State("Aiming", -1, 30), State("Aiming", -2, 20)};
  });
  Tick();
  rig->ChangeState("Aiming");
  EXPECT_FLOAT_EQ(rig->activeState.cameraZ, -1);  // the first of two with that name

  // The active name is not searched again, even when the list changed under it.
  rig->cameraStates[1].cameraZ = -7;
  // activeState is a copy taken at the switch: the list entry now says -7, the copy still says -1.
  // Editing a listed state does not affect it while it is active.
  rig->ChangeState("Aiming");
  EXPECT_FLOAT_EQ(rig->activeState.cameraZ, -1);

  rig->ChangeState("Missing");
  EXPECT_EQ(rig->activeStateID, "Aiming");

  // The modes are applied even though the name is not found, so a failed switch can still end
  // smooth chase.
  rig->ChangeState("Missing", false);
  EXPECT_FALSE(rig->isSmoothFollow);
  // The name is already active, so nothing is searched, yet both modes are still set.
  rig->ChangeState("Aiming", true, true);
  EXPECT_TRUE(rig->isSmoothFollow);
  EXPECT_TRUE(rig->isController);
  EXPECT_EQ(rig->activeStateID, "Aiming");
  EXPECT_NE(rig->GetState("Truck"), nullptr);
  EXPECT_EQ(rig->GetState("truck"), nullptr);  // names are case-sensitive
}

TEST_F(CameraRigTest, TheInspectorShowsTheStateNameAsChangeStateSwitchesIt) {
  CameraManager* rig = MakeRig([&](CameraManager& r) { r.cameraStates = {State("Normal"), State("Aiming"), State("Truck")}; });
  std::string error;
  const std::optional<FieldSpec> spec = FieldSpec::Parse("/Rig:CameraManager.activeStateID", error);
  ASSERT_TRUE(spec) << error;
  std::vector<Json> seen;
  // Inspects again on each call, so every entry is the value at that moment.
  auto look = [&] { seen.push_back(*Inspect(*spec).value); };
  Tick();
  look();
  for (const char* id : {"Aiming", "Missing", "Normal", "Aiming"}) {
    rig->ChangeState(id, false, true);
    look();
  }
  // One reading after the start and one per call; the second "Aiming" is the unknown name leaving
  // the state as it was.
  EXPECT_EQ(seen, (std::vector<Json>{"Truck", "Aiming", "Aiming", "Normal", "Aiming"}));
}

TEST_F(CameraRigTest, StateBlendMovesDistanceAndFovAndAZeroFovAimsAtTwoDegrees) {
  CameraManager* rig = MakeRig([&](CameraManager& r) {
    CameraState truck = State("Truck", -2, 0);
    truck.pivotPosition = {1, 2, 0};
    r.cameraStates = {truck};
  });
  GameObject* car = Make("Car");
  rig->target = car->transform();
  // 400 frames of 0.02 s give the blend 8 seconds to settle from the built rig's -6 and 50.
  Tick(400);
  EXPECT_NEAR(rig->cameraTrans->localPosition().z, -2, 1e-3f);
  EXPECT_NEAR(camera->fieldOfView, 2, 1e-3f);
  EXPECT_NEAR(glm::length(rig->pivot->localPosition() - Vector3(1, 2, 0)), 0, 1e-3f);
}

TEST_F(CameraRigTest, UseDefualtFlagsTakeTheDefaultsValues) {
  CameraManager* rig = MakeRig([&](CameraManager& r) {
    // These values differ from the default's -6 and 50, so using them by mistake would fail the
    // checks below.
    CameraState truck = State("Truck", -2, 20);
    truck.useDefualtCameraZ = true;
    truck.useDefualtFov = true;
    r.cameraStates = {truck};
  });
  rig->target = Make("Car")->transform();
  Tick(200);
  EXPECT_NEAR(rig->cameraTrans->localPosition().z, -6, 1e-3f);
  EXPECT_NEAR(camera->fieldOfView, 50, 1e-3f);
}

TEST_F(CameraRigTest, SmoothChaseTurnsTheRigToTheTargetsFlatHeading) {
  CameraManager* rig = MakeRig([&](CameraManager& r) { r.cameraStates = {State("Truck")}; });
  GameObject* car = Make("Car");
  car->transform()->SetPosition({3, 1, 4});
  car->transform()->SetRotation(Math::Euler(-30, 90, 0));  // nose up, heading +x
  rig->target = car->transform();
  // The offset goes into targetPosition, (3, 1 + 5, 4), while the rig root itself settles on the
  // target's unshifted position.
  rig->targetPosOffset = {0, 5, 0};
  Tick(300);
  EXPECT_NEAR(glm::length(rig->transform()->position() - Vector3(3, 1, 4)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(rig->transform()->forward() - Vec3::right), 0, 1e-3f);
  // In chase mode the pivot settles at a tilt of 10 degrees, whatever the target's pitch.
  EXPECT_NEAR(Math::Angle(rig->pivot->localRotation(), Math::Euler(10, 0, 0)), 0, 1e-2f);
  EXPECT_NEAR(glm::length(rig->targetPosition - Vector3(3, 6, 4)), 0, 1e-4f);
}

TEST_F(CameraRigTest, ControlledModeTurnsWithTheInputAndClampsTheTiltToTheActiveState) {
  CameraManager* rig = MakeRig([&](CameraManager& r) {
    CameraState normal = State("Normal");
    normal.minAngle = 20;
    normal.maxAngle = 40;
    r.cameraStates = {State("Truck"), normal};
    // Without smoothing the axis value is used as it is, so the angles below are exact multiples
    // of the speed.
    r.turnSmooth = 0;
  });
  rig->target = Make("Robot")->transform();
  Tick();
  rig->ChangeState("Normal", false, true);
  Look(1, 1);  // push up: tilt up
  Tick();
  EXPECT_FLOAT_EQ(rig->lookAngle, 5.5f);  // unsmoothed, controller speed
  EXPECT_FLOAT_EQ(rig->tiltAngle, -5.5f);
  Tick(20);
  // minAngle is a magnitude here: 20 allows tilting to -20. At 5.5 degrees a frame the limit is
  // reached in the fourth frame (-22 becomes -20).
  EXPECT_FLOAT_EQ(rig->tiltAngle, -20);
  Look(0, -1);
  Tick(30);
  // From -20 up to 40 takes 11 frames at 5.5 degrees; the rest of the 30 let the pivot's rotation
  // catch up.
  EXPECT_FLOAT_EQ(rig->tiltAngle, 40);
  EXPECT_NEAR(Math::Angle(rig->pivot->localRotation(), Math::Euler(40, 0, 0)), 0, 1e-2f);
}

TEST_F(CameraRigTest, SmoothedInputLagsBehindTheAxis) {
  CameraManager* rig = MakeRig([&](CameraManager& r) {
    r.cameraStates = {State("Truck"), State("Normal")};
    r.turnSmooth = 0.1f;
  });
  rig->target = Make("Robot")->transform();
  Tick();
  rig->ChangeState("Normal", false, false);
  Look(1, 0);
  Tick();
  EXPECT_GT(rig->smoothX, 0);
  EXPECT_LT(rig->smoothX, 1);
  // 1.5 degrees is the full turn of one unsmoothed frame without a controller.
  EXPECT_LT(rig->lookAngle, 1.5f);
}

TEST_F(CameraRigTest, LookAngleWrapsPastAFullTurnAndBelowSkipsThatRunsYaw) {
  CameraManager* rig = MakeRig([&](CameraManager& r) {
    r.cameraStates = {State("Truck"), State("Normal")};
    r.turnSmooth = 0;
  });
  rig->target = Make("Robot")->transform();
  Tick();
  rig->ChangeState("Normal", false, false);

  rig->lookAngle = 359.5f;
  Look(1, 0);  // +1.5
  Tick();
  // 359.5 + 1.5 = 361 passes the full turn, and the angle restarts at 0 instead of keeping the
  // extra degree.
  EXPECT_FLOAT_EQ(rig->lookAngle, 0);

  Look(0, 0);
  Tick(200);
  const Quaternion settled = rig->transform()->rotation();
  // The other direction: -359.5 - 1.5 = -361 also becomes 0, and the rig must keep the rotation it
  // had settled to.
  rig->lookAngle = -359.5f;
  Look(-1, 0);
  Tick();
  EXPECT_FLOAT_EQ(rig->lookAngle, 0);
  EXPECT_NEAR(Math::Angle(rig->transform()->rotation(), settled), 0, 1e-3f);
}

TEST_F(CameraRigTest, HoldCameraFollowsButIgnoresTheTurnInput) {
  CameraManager* rig = MakeRig([&](CameraManager& r) {
    r.cameraStates = {State("Truck"), State("Normal")};
    r.turnSmooth = 0;
  });
  GameObject* robot = Make("Robot");
  robot->transform()->SetPosition({10, 0, 0});
  rig->target = robot->transform();
  Tick();
  rig->ChangeState("Normal", false, false);
  rig->holdCamera = true;
  Look(1, 1);
  Tick(300);
  // 300 frames of full input leave the angle at 0, while the position still travels to the target.
  EXPECT_FLOAT_EQ(rig->lookAngle, 0);
  EXPECT_NEAR(rig->transform()->position().x, 10, 1e-3f);
}

TEST_F(CameraRigTest, TheRigRunsOnlyInTheMomentItsStateNames) {
  CameraManager* rig = MakeRig([&](CameraManager& r) {
    CameraState fixed = State("Normal");
    fixed.updateType = UpdateType::FixedUpdate;
    r.cameraStates = {State("Truck"), fixed};
    r.turnSmooth = 0;
  });
  rig->target = Make("Robot")->transform();
  Tick();
  rig->ChangeState("Normal", false, false);
  Look(1, 0);
  // Frames of 0.01 s: a physics step every other frame, so the rig turns every other frame.
  Tick(4, 0.01f);
  // Two physics steps fall into the four frames, giving 3 degrees; turning in every frame would
  // give 6.
  EXPECT_FLOAT_EQ(rig->lookAngle, 2 * 1.5f);
  EXPECT_EQ(rig->targetUpdate, 2);
}

TEST_F(CameraRigTest, WithoutAMainCameraTheRigLogsAndStaysIdle) {
  LogCapture log;
  GameObject* root = Make("Rig");
  // Built by hand, because MakeRig would add a tagged camera.
  auto* rig = root->AddComponent<CameraManager>();
  rig->cameraStates = {State("Truck")};
  Tick(3);
  EXPECT_TRUE(log.ContainsError("There is No Camera Taged as Main Camera"));
  EXPECT_FALSE(rig->ready());
  // "Truck" is listed but never chosen: without a camera the start does not get as far as picking
  // a state.
  EXPECT_EQ(rig->activeStateID, "");
}

TEST_F(CameraRigTest, AWallBehindPullsTheLiveCameraIn) {
  CameraManager* rig = MakeRig([&](CameraManager& r) { r.cameraStates = {State("Truck", -6, 40)}; });
  rig->target = Make("Car")->transform();
  // The wall is 1 deep, so its near face is at z = -3. MakeRig set ignoreLayers to all layers and
  // the wall still counts, so that mask holds the layers that block the camera.
  Wall("Wall", {0, 0, -3.5f}, {10, 10, 1});
  Tick(400);
  // The pivot tilts 10 degrees down in chase mode, so the wall is a little farther along its back line.
  const float along = 3 / std::cos(glm::radians(10.0f));
  // 3 / cos(10°) is about 3.05, and dividing by 1.5 puts the camera near -2.03 instead of the
  // wanted -6.
  EXPECT_NEAR(rig->cameraTrans->localPosition().z, -along / 1.5f, 2e-2f);
}

}  // namespace

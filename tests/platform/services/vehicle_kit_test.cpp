// The vehicle kit on a flat road: the car controller clamps its controls, keeps to its top
// speed, parks when switched off and moves its wheel models; the AI driver reaches a target,
// stops when it is switched off or loses its target, and backs away from a wall it is stuck on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/math/conventions.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/wheel_collider.h"
#include "platform/services/car_ai_driver.h"
#include "platform/services/car_controller.h"
#include "platform/services/car_player_driver.h"
#include "platform/app/engine.h"
#include "platform/input/virtual_input.h"
#include "platform/services/vehicle_kit_types.h"
#include "platform/time/time.h"

namespace {

// Drives a car assembled in code and compares the controls, wheel values and motion with expected
// figures. Controls go into CarController::input, written by the test or by a driver component,
// and come back as appliedInput and as torques and angles on the wheel colliders. BuildCar must
// run first; BuildChase calls it and then adds the AI driver and the shared target that
// DistanceToTarget reads. RunUntil steps frames until a condition holds and counts each as 0.02 s.
class VehicleTest : public PhysicsTest {
 protected:
  VehicleTest() {
    RegisterVehicleKitTypes();
    // Centred at -0.5 with a height of 1, the road has its surface at y = 0, so heights in these
    // tests are heights above the road.
    Box("Road", {0, -0.5f, 0}, {400, 1, 400});
  }

  /// A 1000 kg car on four wheel colliders with a model per wheel, its body settled on the road.
  CarController* BuildCar(const Vector3& position = {0, 0.8f, 0}) {
    GameObject* car = Make("Car", position);
    auto* body = car->AddComponent<Rigidbody>();
    body->SetMass(1000);
    // A centre of mass 0.3 m below the origin makes the car lean less in turns.
    body->SetCenterOfMass({0, -0.3f, 0});
    Box("Chassis", position, {1.8f, 0.5f, 4}, car);
    auto* controller = car->AddComponent<CarController>();
    // The offsets give a track of 1.6 m (0.8 each side) and a wheelbase of 2.8 m (1.4 each way).
    // The steering tests use these figures in their formulas, so change them together.
    const struct {
      CarWheel* wheel;
      const char* name;
      Vector3 offset;
    } corners[] = {{&controller->frontLeft, "FrontLeft", {-0.8f, -0.1f, 1.4f}},
                   {&controller->frontRight, "FrontRight", {0.8f, -0.1f, 1.4f}},
                   {&controller->rearLeft, "RearLeft", {-0.8f, -0.1f, -1.4f}},
                   {&controller->rearRight, "RearRight", {0.8f, -0.1f, -1.4f}}};
    for (const auto& corner : corners) {
      auto* collider = Make(corner.name, position + corner.offset, car)->AddComponent<WheelCollider>();
      collider->SetRadius(0.35f);
      corner.wheel->collider = collider;
      // The model hangs from the car and not from the collider's object, so it follows the wheel's
      // steering, spin and spring travel only if the controller copies the pose across.
      corner.wheel->model = Make(std::string(corner.name) + "Model", position + corner.offset, car)->transform();
    }
    controller->input = {};
    Tick(50);  // settle on the springs
    return controller;
  }

  /// The car with an AI driver chasing a target object placed at `goal`.
  CarAIDriver* BuildChase(CarController*& car, const Vector3& goal) {
    car = BuildCar();
    target = Make("Target", goal);
    // Added after BuildCar has let the car settle, so the chase starts from rest on the springs.
    auto* driver = car->gameObject()->AddComponent<CarAIDriver>();
    driver->target = target->transform();
    return driver;
  }

  /// Ground distance from the car to the target.
  float DistanceToTarget(const CarController* car) const {
    Vector3 d = target->transform()->position() - car->transform()->position();
    // The target may sit at road level while the car's origin rides above it; without this the
    // height difference would count as distance left to go.
    d.y = 0;
    return glm::length(d);
  }

  /// Runs frames until `done` holds (true) or `seconds` pass (false).
  bool RunUntil(float seconds, const std::function<bool()>& done) {
    // The condition is tested after each frame, so at least one frame runs before it can succeed.
    // 25 s comes to about 1250 frames.
    for (int frame = 0; frame < static_cast<int>(seconds / 0.02f); ++frame) {
      Tick();
      if (done()) return true;
    }
    return false;
  }

  // Set by BuildChase. Being a Ref, it tests false once the object is destroyed, which the
  // clean-up in the switch-off test relies on.
  Ref<GameObject> target;
};

// Compares exactly, without a tolerance: the expected values are either passed through unchanged
// or are the limits themselves.
void ExpectInput(const CarInput& actual, const CarInput& expected) {
  EXPECT_EQ(actual.steer, expected.steer);
  EXPECT_EQ(actual.throttle, expected.throttle);
  EXPECT_EQ(actual.brake, expected.brake);
  EXPECT_EQ(actual.handbrake, expected.handbrake);
}

TEST(CarInputTest, ClampsEachControlToItsRangeAndTreatsNonNumbersAsZero) {
  // NaN compares false with everything, so a plain min/max clamp can let it through to the
  // physics; it needs a case of its own.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The order is steer, throttle, brake, handbrake. The first two run from -1 to 1 and the last
  // two from 0 to 1, so -5 gives -1 for a steer but 0 for a brake. Infinity becomes 0 and not the
  // nearest limit.
  const struct {
    CarInput given;
    CarInput expected;
  } cases[] = {
      {{0.25f, -0.5f, 0.75f, 0.1f}, {0.25f, -0.5f, 0.75f, 0.1f}},
      {{3, 2, 5, 9}, {1, 1, 1, 1}},
      {{-3, -2, -5, -9}, {-1, -1, 0, 0}},
      {{nan, inf, -inf, nan}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.given.steer << " " << c.given.throttle << " " << c.given.brake);
    ExpectInput(c.given.Clamped(), c.expected);
  }
}

TEST_F(VehicleTest, TheControllerSetsTheWheelsFromClampedControls) {
  CarController* car = BuildCar();
  car->maxMotorTorque = 500;
  car->maxBrakeTorque = 2000;
  car->maxSteerAngle = 25;
  car->input = {-4, 7, -1, 3};  // far out of range: full left, full throttle, no brake, full handbrake
  Tick();
  ExpectInput(car->appliedInput(), {-1, 1, 0, 1});
  // Each driven wheel gets the full maxMotorTorque and not a share of it. The brake of -1 was
  // clamped to 0 and the handbrake leaves the front pair alone, so these wheels have no brake
  // torque.
  for (WheelCollider* front : {car->frontLeft.collider.get(), car->frontRight.collider.get()}) {
    EXPECT_FLOAT_EQ(front->motorTorque(), 500) << "all-wheel drive, at rest";
    EXPECT_FLOAT_EQ(front->brakeTorque(), 0);
  }
  // Turning left the left wheel is the inner one; the outer one (a 1.6 m track further from the
  // turn's centre, 2.8 m of wheelbase) turns less.
  EXPECT_FLOAT_EQ(car->frontLeft.collider->steerAngle(), -25);
  // In numbers: 2.8 / tan 25° puts the inner wheel 6.0 m from the turn's centre, the outer one is
  // at 7.6 m, and atan(2.8 / 7.6) is about 20.2 degrees, negative for left.
  EXPECT_NEAR(car->frontRight.collider->steerAngle(),
              -std::atan(2.8f / (2.8f / std::tan(25 * Math::Deg2Rad) + 1.6f)) * Math::Rad2Deg, 0.01f);
  for (WheelCollider* rear : {car->rearLeft.collider.get(), car->rearRight.collider.get()}) {
    EXPECT_FLOAT_EQ(rear->steerAngle(), 0);
    EXPECT_FLOAT_EQ(rear->motorTorque(), 500);
    EXPECT_FLOAT_EQ(rear->brakeTorque(), 2000) << "the handbrake holds the rear pair";
  }

  car->driveType = CarDriveType::RearWheelDrive;
  car->input = {0, -0.5f, 0.25f, 0};
  Tick();
  EXPECT_FLOAT_EQ(car->frontLeft.collider->motorTorque(), 0);
  // A quarter of the brake control: 0.25 * 2000 = 500.
  EXPECT_FLOAT_EQ(car->frontLeft.collider->brakeTorque(), 500);
  EXPECT_LT(car->rearLeft.collider->motorTorque(), 0) << "reverse";
  // Half reverse throttle asks for -0.5 * 500 = -250; a weaker pull is accepted, a stronger one is
  // not.
  EXPECT_GE(car->rearLeft.collider->motorTorque(), -250);
}

TEST_F(VehicleTest, TheCarKeepsToItsTopSpeedAndItsReverseSpeed) {
  CarController* car = BuildCar();
  car->topSpeed = 8;
  car->maxReverseSpeed = 3;
  car->input = {0, 1, 0, 0};
  Tick(400);
  // After 400 frames (8 s) the car should be close under its limit; the upper bound leaves 0.3 m/s
  // for overshoot.
  EXPECT_GT(car->forwardSpeed(), 7.0f);
  EXPECT_LT(car->forwardSpeed(), 8.3f);
  EXPECT_NEAR(car->currentSpeed(), car->forwardSpeed(), 0.05f) << "straight ahead";

  // The car is still rolling forwards at nearly 8 m/s, so the negative throttle first has to stop
  // it; the 8 s cover both that and the run up to reverse speed.
  car->input = {0, -1, 0, 0};
  Tick(400);
  EXPECT_LT(car->forwardSpeed(), -2.5f);
  EXPECT_GT(car->forwardSpeed(), -3.3f);
}

TEST_F(VehicleTest, ADisabledControllerParksTheCar) {
  CarController* car = BuildCar();
  car->input = {0.3f, 1, 0, 0};
  Tick(150);
  ASSERT_GT(car->currentSpeed(), 4.0f);
  car->SetEnabled(false);
  // Read before any further frame, so switching off must itself set the wheels and not leave it to
  // the next step. One front and one rear wheel stand for the four.
  for (const CarWheel* wheel : {&car->frontLeft, &car->rearRight}) {
    EXPECT_EQ(wheel->collider->motorTorque(), 0.0f);
    EXPECT_EQ(wheel->collider->steerAngle(), 0.0f);
    EXPECT_EQ(wheel->collider->brakeTorque(), car->maxBrakeTorque);
  }
  Tick(250);  // from about 12 m/s
  EXPECT_LT(car->currentSpeed(), 0.1f);
  // The input still holds full throttle and some steer, so a torque of zero shows that it is being
  // ignored.
  EXPECT_EQ(car->frontLeft.collider->motorTorque(), 0.0f) << "the controls no longer reach the wheels";
}

TEST_F(VehicleTest, WheelModelsFollowTheirColliders) {
  CarController* car = BuildCar();
  car->input = {0.5f, 1, 0, 0};
  Tick(60);
  for (const CarWheel* wheel : {&car->frontLeft, &car->frontRight, &car->rearLeft, &car->rearRight}) {
    Vector3 position;
    Quaternion rotation;
    wheel->collider->GetWorldPose(position, rotation);
    EXPECT_LT(glm::length(wheel->model->position() - position), 1e-4f);
    EXPECT_LT(Math::Angle(wheel->model->rotation(), rotation), 0.5f);
  }
  Vector3 ignored;
  Quaternion frontPose;
  car->frontLeft.collider->GetWorldPose(ignored, frontPose);
  // Guards the comparison above: models and wheels that had both stayed still would match too, so
  // the front wheel must have turned away from the body.
  EXPECT_GT(Math::Angle(frontPose, car->transform()->rotation()), 5.0f) << "steered and spinning";
}

TEST_F(VehicleTest, ACarWithAMissingWheelSaysWhichOne) {
  // Created before the car, so that errors logged from its first frame are caught.
  LogCapture log;
  GameObject* car = Make("Truck", {0, 1, 0});
  car->AddComponent<Rigidbody>();
  car->AddComponent<CarController>();
  Tick();
  EXPECT_TRUE(log.ContainsError("CarController on 'Truck': frontLeft has no wheel collider"));
  EXPECT_TRUE(log.ContainsError("CarController on 'Truck': rearRight has no wheel collider"));
}

TEST_F(VehicleTest, TheAIDriverReachesATargetAndHoldsThere) {
  CarController* car = nullptr;
  CarAIDriver* driver = BuildChase(car, {30, 0, 45});  // 54 m away, 34 degrees to the right
  driver->stoppingDistance = 3;
  // A loose radius of 5 m first, to show that it arrives; the 3 s that follow let it close in and
  // come to rest near the stopping distance.
  EXPECT_TRUE(RunUntil(25, [&] { return DistanceToTarget(car) < 5; }))
      << "still " << DistanceToTarget(car) << " m away";
  Tick(150);
  EXPECT_LT(DistanceToTarget(car), 4.5f);
  EXPECT_LT(car->currentSpeed(), 0.3f) << "it holds at the stopping distance";
  // Standing still at the goal must not be taken for being stuck.
  EXPECT_FALSE(driver->reversing());
}

TEST_F(VehicleTest, TheAIDriverSlowsForASharpTurn) {
  CarController* car = nullptr;
  CarAIDriver* driver = BuildChase(car, {0, 0, 150});
  driver->cornerSpeed = 4;
  // Well above the corner speed of 4, so that the turn cannot be taken without braking.
  ASSERT_TRUE(RunUntil(15, [&] { return car->forwardSpeed() > 12; }));
  // The car is still heading along +z, so a point 60 m along +x lies about 90 degrees to its
  // right.
  target->transform()->SetPosition(car->transform()->position() + Vector3(60, 0, 0));  // now square to the right
  Tick(5);
  EXPECT_GT(car->appliedInput().brake, 0.5f);
  EXPECT_EQ(car->appliedInput().throttle, 0.0f);
  EXPECT_EQ(car->appliedInput().steer, 1.0f);
  // The lowest speed in the turn: once the nose comes round the car speeds up again, and with
  // both front wheels rolling round one centre it scrubs off less than it did on parallel wheels.
  float slowest = car->forwardSpeed();
  // The condition never holds on purpose: RunUntil serves here as a two-second sampling loop, and
  // its result is ignored.
  RunUntil(2, [&] {
    slowest = std::min(slowest, car->forwardSpeed());
    return false;
  });
  EXPECT_LT(slowest, 6.0f);
}

TEST_F(VehicleTest, TheAIDriverStopsTheCarWhenSwitchedOffOrLeftWithoutATarget) {
  const struct {
    const char* name;
    std::function<void(CarAIDriver*, GameObject*)> end;
  } cases[] = {
      {"disabled", [](CarAIDriver* d, GameObject*) { d->SetEnabled(false); }},
      {"destroyed", [](CarAIDriver* d, GameObject*) { Destroy(d); }},
      {"target destroyed", [](CarAIDriver*, GameObject* t) { Destroy(t); }},
      {"target cleared", [](CarAIDriver* d, GameObject*) { d->target = nullptr; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CarController* car = nullptr;
    CarAIDriver* driver = BuildChase(car, {0, 0, 150});
    ASSERT_TRUE(RunUntil(10, [&] { return car->currentSpeed() > 8; }));
    c.end(driver, target.get());
    // Two frames give the switch-off or the destruction time to show up in appliedInput.
    Tick(2);
    EXPECT_EQ(car->appliedInput().throttle, 0.0f);
    EXPECT_EQ(car->appliedInput().brake, 1.0f);
    EXPECT_TRUE(RunUntil(4, [&] { return car->currentSpeed() < 0.1f; })) << car->currentSpeed() << " m/s";
    Tick(50);
    EXPECT_LT(car->currentSpeed(), 0.1f) << "and it stays stopped";
    // The next case builds its car on the same spot, so this one has to be gone first.
    engine.world().DestroyImmediate(car->gameObject());
    // Already empty in the case that destroyed the target.
    if (target) engine.world().DestroyImmediate(target.get());
    Tick();
  }
}

TEST_F(VehicleTest, TheAIDriverDrivesAgainWhenSwitchedBackOn) {
  CarController* car = nullptr;
  CarAIDriver* driver = BuildChase(car, {0, 0, 80});
  // Switched off before it has driven a frame, so the car should not set off during the 100
  // frames.
  driver->SetEnabled(false);
  Tick(100);
  EXPECT_LT(car->currentSpeed(), 0.05f);
  driver->SetEnabled(true);
  EXPECT_TRUE(RunUntil(5, [&] { return car->forwardSpeed() > 5; }));
}

TEST_F(VehicleTest, TheAIDriverBacksAwayFromAWallItIsStuckOn) {
  CarController* car = nullptr;
  CarAIDriver* driver = BuildChase(car, {0, 0, 40});
  // The near face is at z = 9.5 and the chassis reaches 2 m ahead of the origin, so the car
  // touches at about z = 7.5.
  Box("Wall", {0, 1.5f, 10}, {12, 3, 1});  // square across the way, the target behind it
  ASSERT_TRUE(RunUntil(10, [&] { return car->transform()->position().z > 6; })) << "it drives up to the wall";
  // Taken on the first frame past z = 6, so the check below wants the car back at about z = 4.5 or
  // less.
  const float againstWall = car->transform()->position().z;
  EXPECT_FALSE(driver->reversing());

  // The two extra seconds cover the last stretch up to the wall, before the car counts as stuck.
  ASSERT_TRUE(RunUntil(driver->stuckTime + 2, [&] { return driver->reversing(); })) << "stuck, it backs up";
  EXPECT_GT(car->appliedInput().throttle, 0.0f) << "the step that decides still drives forward";
  Tick();
  EXPECT_EQ(car->appliedInput().throttle, -1.0f);
  // The smallest z, which is the point furthest from the wall.
  float nearest = car->transform()->position().z;
  RunUntil(driver->reverseTime, [&] {
    nearest = std::min(nearest, car->transform()->position().z);
    return !driver->reversing();
  });
  EXPECT_LT(nearest, againstWall - 1.5f) << "it backed away";
  EXPECT_FALSE(driver->reversing());
  EXPECT_TRUE(RunUntil(2, [&] { return car->forwardSpeed() > 1; })) << "then it drives at the target again";
}

}  // namespace

namespace {

TEST_F(VehicleTest, ThePlayerDriverTakesTheAxesAndTheBrakeButton) {
  CarController* car = BuildCar();
  car->gameObject()->AddComponent<CarPlayerDriver>();
  VirtualInput& input = engine.input();
  // The rows share one car. The second and third pull back equally far, and only the speed decides
  // whether that means reverse throttle or brake.
  const struct {
    const char* name;
    float horizontal, vertical;
    bool brakeButton;
    float forwardSpeed;  // the car is pushed to this first
    CarInput expected;
  } cases[] = {
      {"throttle and steer", 0.5f, 1, false, 0, {0.5f, 1, 0, 0}},
      {"pulling back at rest reverses", 0, -0.75f, false, 0, {0, -0.75f, 0, 0}},
      {"pulling back while rolling brakes", -1, -0.75f, false, 5, {-1, 0, 0.75f, 0}},
      {"the brake button brakes fully", 0, 1, true, 5, {0, 1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the speed afresh for each row, so the motion left by the row before has no effect.
    car->body()->SetVelocity(car->transform()->forward() * c.forwardSpeed);
    input.SetAxis(InputSource::Script, "Horizontal", c.horizontal);
    input.SetAxis(InputSource::Script, "Vertical", c.vertical);
    input.SetButton(InputSource::Script, "Jump", c.brakeButton);
    // One frame is enough because the values are expected unchanged, with no smoothing from the
    // axis to the control.
    Tick();
    ExpectInput(car->appliedInput(), c.expected);
  }
}

TEST_F(VehicleTest, AtLowSpeedTheCarTurnsTheCircleItsSteeringGeometryGives) {
  const struct {
    float steer;  // of full lock
  } cases[] = {{0.7f}, {1.0f}, {-1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "steer " << c.steer);
    CarController* car = BuildCar();
    car->driveType = CarDriveType::RearWheelDrive;
    // A low speed keeps the tyres' sideways slip small, so the steering geometry decides the
    // circle.
    car->topSpeed = 3;
    car->input = {c.steer, 1, 0, 0};
    Tick(200);  // up to 3 m/s and into the circle
    // The rear axle's middle goes round the centre at the inner radius plus half the track.
    const float inner = std::abs(c.steer) * car->maxSteerAngle * Math::Deg2Rad;
    // With a maxSteerAngle of 30, full lock gives 2.8 / tan 30° + 0.8 = 5.65 m and 0.7 of it (21
    // degrees) gives 8.1 m. The abs above makes left and right expect the same radius.
    const float expected = 2.8f / std::tan(inner) + 0.8f;
    const auto rearAxle = [&] { return car->transform()->TransformPoint({0, 0, -1.4f}); };
    // Starts inside out, so the first sample replaces both corners.
    Vector3 lowest(1e9f), highest(-1e9f);
    // A tenth more than one lap, so the extremes in x and z are all reached even a little below
    // top speed. At 5.65 m and 3 m/s this is about 650 frames.
    const int lap = static_cast<int>(1.1f * 2 * Math::PI * expected / car->topSpeed / 0.02f);
    for (int s = 0; s < lap; ++s) {
      Tick();
      lowest = glm::min(lowest, rearAxle());
      highest = glm::max(highest, rearAxle());
    }
    const float diameterX = highest.x - lowest.x, diameterZ = highest.z - lowest.z;
    RecordProperty("circleRadiusAtSteer" + std::to_string(static_cast<int>(100 * c.steer)),
                   std::to_string(0.5f * diameterX) + " of " + std::to_string(expected));
    // Half the extent gives the radius without having to find the centre; checking both axes also
    // catches a path that is not round.
    EXPECT_NEAR(0.5f * diameterX, expected, 0.04f * expected);
    EXPECT_NEAR(0.5f * diameterZ, expected, 0.04f * expected);
    engine.world().DestroyImmediate(car->gameObject());
    Tick();
  }
}

TEST_F(VehicleTest, TheAIDriverCatchesATargetDrivingAwayFromIt) {
  CarController* car = nullptr;
  CarAIDriver* driver = BuildChase(car, {0, 0, 20});
  driver->stoppingDistance = 0;  // a ramming truck
  const bool caught = RunUntil(15, [&] {
    // The target moves at 5 m/s, 0.1 m after each frame. With 20 m to start with, the car must
    // average over 6 m/s to get within 2.5 m in 15 s.
    target->transform()->SetPosition(target->transform()->position() + Vector3(0, 0, 5 * 0.02f));
    return DistanceToTarget(car) < 2.5f;  // the bonnet at the target
  });
  EXPECT_TRUE(caught) << "still " << DistanceToTarget(car) << " m behind";
  RecordProperty("caughtAfterSeconds", std::to_string(Time::time()));
}

}  // namespace

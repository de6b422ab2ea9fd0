// Wheel colliders on a car and a bike: they hold the body up on its springs, drive under motor
// torque, stop under brake torque, turn with the steer angle and report slip in a hard turn.

#include <gtest/gtest.h>

#include <cmath>

#include "wheeled_body_fixture.h"
#include "platform/math/conventions.h"
#include "platform/physics/wheel_collider.h"

namespace {

// Tests the friction curve on its own, then wheel colliders under a four-wheeled car and a
// two-wheeled bike. The car tests start from a body already settled on its springs; they apply
// torques and steering through Drive, which also steps the simulation, and then read speed,
// heading and ground hits. Each Drive call sets motor, brake and steer anew, so a zero argument
// releases what the call before it applied. A step lasts 0.02 s, which turns the step counts into
// the times the expected values rest on.
TEST(WheelFrictionCurveTest, RisesToItsPeakThenFallsToItsSlidingGrip) {
  const WheelFrictionCurve curve;  // peak 1 at 0.4, 0.5 from 0.8
  struct Case {
    float slip;
    float expected;
  };
  // Slip 0.2 is half way to the peak but already gives 0.75, so the climb is steep first and
  // flattens toward the top. Slip 0.6 is half way down from 1 to 0.5, -0.4 shows that the sign is
  // dropped, and 3 that the sliding grip holds however large the slip.
  const Case cases[] = {{0, 0}, {0.2f, 0.75f}, {0.4f, 1}, {-0.4f, 1}, {0.6f, 0.75f}, {0.8f, 0.5f}, {3, 0.5f}};
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.slip), c.expected, 1e-5f) << "slip " << c.slip;
  WheelFrictionCurve stiff = curve;
  stiff.stiffness = 2;
  EXPECT_NEAR(stiff.Evaluate(0.4f), 2.0f, 1e-5f);
  EXPECT_GT(curve.Evaluate(0.39f), curve.Evaluate(0.3f)) << "rising before the peak";
  EXPECT_GT(curve.Evaluate(0.5f), curve.Evaluate(0.7f)) << "falling after it";
}

class CarTest : public WheeledBodyTest {
 protected:
  static constexpr float kMass = 1000;

  CarTest() {
    // A box 1 high centred at -0.5 has its top at y = 0, so heights in these tests are heights
    // above the road.
    Box("Road", {0, -0.5f, 0}, {400, 1, 400});
    BuildCar({.mass = kMass});
    Tick(100);  // settle on the springs
  }
  float Heading() const { return Math::SignedAngle(Vec3::forward, car->transform()->forward(), Vec3::up); }
};

TEST_F(CarTest, TheSpringsCarryTheCarAtRest) {
  float load = 0;
  for (WheelCollider* wheel : wheels) {
    WheelHit hit;
    ASSERT_TRUE(wheel->GetGroundHit(hit));
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.collider->gameObject()->name(), "Road");
    load += hit.force;
  }
  // The four loads must add up to the weight, 1000 x 9.81 = 9810 N, give or take 5 per cent.
  EXPECT_NEAR(load, kMass * 9.81f, kMass * 9.81f * 0.05f);
  EXPECT_LT(Speed(), 0.05f);
  // The chassis box is 0.5 high and centred on the body's origin, so its underside is 0.25 below.
  EXPECT_GT(car->transform()->position().y - 0.25f, 0.1f) << "the chassis clears the road";
  Vector3 position;
  Quaternion rotation;
  wheels[0]->GetWorldPose(position, rotation);
  EXPECT_NEAR(position.y, 0.35f, 0.01f) << "the wheel's centre is a radius above the road";
}

TEST_F(CarTest, MotorTorqueDrivesItForwardAndBrakesStopIt) {
  Drive(400, 0, 0, 150);
  const float speed = Speed();
  EXPECT_GT(speed, 4.0f);
  EXPECT_GT(body->velocity().z, 0.95f * speed) << "straight ahead";
  // Rolling without slip gives about 27 rpm for each m/s. The tolerance of 6 rpm for each m/s
  // leaves room for the slip of a driven wheel.
  EXPECT_NEAR(wheels[2]->rpm(), speed / (2 * Math::PI * 0.35f) * 60, speed * 6) << "rolling, near the ground speed";
  EXPECT_GT(wheels[0]->rpm(), 0.0f) << "the free front wheels roll too";

  const float braking = car->transform()->position().z;
  Drive(0, 3000, 0, 150);
  EXPECT_LT(Speed(), 0.05f);
  EXPECT_NEAR(wheels[2]->rpm(), 0.0f, 1.0f);
  // From about 6 m/s at under a g: stopped within a few metres, and it stays stopped.
  const float stoppedAt = car->transform()->position().z;
  EXPECT_LT(stoppedAt - braking, 6.0f);
  Drive(0, 3000, 0, 50);
  EXPECT_NEAR(car->transform()->position().z, stoppedAt, 0.02f);
}

TEST_F(CarTest, LockedWheelsStopTheCarFirmlyInsteadOfCreepingToAHalt) {
  Drive(400, 0, 0, 150);
  const float speed = Speed();
  // Without real speed to lose, the check after braking would pass trivially.
  ASSERT_GT(speed, 4.0f);
  // Sliding on locked wheels decelerates at about the tyres' grip: gone well within 1.5 s.
  Drive(0, 3000, 0, 75);
  EXPECT_LT(Speed(), 0.05f) << "from " << speed << " m/s";
}

TEST_F(CarTest, TheSteerAngleTurnsItAndAHardTurnSlides) {
  Drive(400, 0, 0, 100);
  ASSERT_NEAR(Heading(), 0.0f, 1.0f);
  Drive(150, 0, 15, 100);
  EXPECT_GT(Heading(), 30.0f) << "positive steer turns right";
  WheelHit gentle;
  ASSERT_TRUE(wheels[0]->GetGroundHit(gentle));
  EXPECT_LT(std::abs(gentle.sidewaysSlip), wheels[0]->sidewaysFriction().extremumSlip) << "gripping";

  Drive(1200, 0, 0, 150);  // fast, then the wheel hard over
  ASSERT_GT(Speed(), 10.0f);
  // Ten steps are 0.2 s: the slip is read while the car still runs on nearly straight and the
  // front wheels already point 40 degrees aside.
  Drive(0, 0, 40, 10);
  WheelHit hard;
  ASSERT_TRUE(wheels[0]->GetGroundHit(hard));
  EXPECT_GT(std::abs(hard.sidewaysSlip), wheels[0]->sidewaysFriction().extremumSlip) << "sliding";
  EXPECT_GT(std::abs(hard.sidewaysSlip), 3 * std::abs(gentle.sidewaysSlip));
  EXPECT_NEAR(glm::length(hard.forwardDir), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(hard.forwardDir, hard.sidewaysDir), 0.0f, 1e-4f);
}

TEST_F(CarTest, AWheelInTheAirHangsAtFullTravelAndSpinsFreely) {
  car->transform()->SetPosition({0, 5, 0});
  body->SetVelocity({0, 0, 0});
  Tick();
  for (WheelCollider* wheel : wheels) EXPECT_FALSE(wheel->isGrounded());
  WheelHit hit;
  EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
  Vector3 position;
  Quaternion rotation;
  wheels[2]->GetWorldPose(position, rotation);
  EXPECT_NEAR(position.y, wheels[2]->transform()->position().y - wheels[2]->suspensionDistance(), 1e-4f);
  // 100 N m on a 20 kg wheel of radius 0.35 (I = 1.225): about 16 rad/s in 0.2 s.
  wheels[2]->SetMotorTorque(100);
  Tick(10);
  // 100 / 1.225 x 0.2 s is 16.3 rad/s, or about 156 rpm. In that time the car falls only a
  // fraction of a metre from y = 5, so the wheel stays clear of the road.
  EXPECT_NEAR(wheels[2]->rpm(), 100 / 1.225f * 0.2f * 60 / (2 * Math::PI), 5.0f);
}

/// Takes the bike's roll away every step, as the bike's controller does.
class Upright : public Script {
 public:
  void FixedUpdate() override {
    const Vector3 e = transform()->eulerAngles();
    // Pitch and yaw are written back as read, so the bike can still climb, dive and steer.
    transform()->SetEulerAngles({e.x, e.y, 0});
  }
};

TEST_F(PhysicsTest, ABikeOnTwoWheelsRidesUprightAndLeansIntoNothing) {
  Box("Road", {0, -0.5f, 0}, {400, 1, 400});
  GameObject* bike = Make("Bike", {0, 0.9f, 0});
  auto* body = bike->AddComponent<Rigidbody>();
  body->SetMass(200);
  body->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
  body->SetMaxAngularVelocity(2);
  body->SetCenterOfMass({0, -0.3f, 0});
  bike->AddComponent<Upright>();
  // Positions are in world space even with a parent given: the frame is centred on the bike, and
  // the wheel mounts at y = 0.7 sit 0.2 below its origin.
  Box("Frame", {0, 0.9f, 0}, {0.3f, 0.5f, 1.6f}, bike);
  WheelCollider* front = Make("Front", {0, 0.7f, 0.7f}, bike)->AddComponent<WheelCollider>();
  WheelCollider* rear = Make("Rear", {0, 0.7f, -0.7f}, bike)->AddComponent<WheelCollider>();
  for (WheelCollider* w : {front, rear}) {
    w->SetRadius(0.3f);
    w->SetSuspensionSpring({12000, 1500, 0.5f});
  }
  Tick(100);
  ASSERT_TRUE(front->isGrounded() && rear->isGrounded());
  for (int s = 0; s < 150; ++s) {
    rear->SetMotorTorque(150);
    Tick();
  }
  EXPECT_GT(body->velocity().z, 3.0f);
  // DeltaAngle takes the short way round, so a roll read as 359.8 degrees counts as -0.2.
  EXPECT_NEAR(Math::DeltaAngle(0, bike->transform()->eulerAngles().z), 0.0f, 0.5f);
  EXPECT_GT(bike->transform()->position().y, 0.5f) << "still on its wheels";
  for (int s = 0; s < 100; ++s) {
    rear->SetMotorTorque(50);
    front->SetSteerAngle(10);
    Tick();
  }
  EXPECT_GT(Math::DeltaAngle(0, bike->transform()->eulerAngles().y), 10.0f);
  EXPECT_GT(bike->transform()->position().x, 0.5f) << "turned right";
}

}  // namespace

// Tyre grip on a car body built in code: under throttle the slip the wheel reports is the one
// the tyre's force comes from and stays on the gripping side of the curve below the grip, and a
// braked car stands still on a slope.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "wheeled_body_fixture.h"

namespace {

class GripTest : public WheeledBodyTest {};

TEST_F(GripTest, UnderThrottleTheSlipIsTheOneTheTyreForceComesFrom) {
  const struct {
    float shareOfGrip;  // of the rear tyres' peak grip at rest
  } cases[] = {{0.3f}, {0.6f}, {0.8f}, {0.95f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shareOfGrip << " of the grip");
    Box("Road", {0, -0.5f, 0}, {80, 1, 2000});
    BuildCar();
    Tick(100);
    const WheelCollider& rear = *wheels[2];
    const WheelFrictionCurve& curve = rear.forwardFriction();
    const float torque = c.shareOfGrip * curve.extremumValue * rear.load() * rear.radius();
    Drive(torque, 0, 0, 50);
    RecordProperty("slipAt" + std::to_string(static_cast<int>(100 * c.shareOfGrip)) + "PercentOfGrip",
                   std::to_string(wheels[2]->forwardSlip()));
    for (const WheelCollider* wheel : {wheels[2], wheels[3]}) {
      EXPECT_GT(wheel->forwardSlip(), 0.0f);
      EXPECT_LT(wheel->forwardSlip(), curve.extremumSlip) << "gripping, not spinning up";
      // The tyre passes on the torque less what spins the wheel up with the car: a few per cent.
      EXPECT_NEAR(curve.Evaluate(wheel->forwardSlip()) * wheel->load() * wheel->radius(), torque, 0.06f * torque);
    }
    engine.world().DestroyImmediate(car);
    engine.world().DestroyImmediate(GameObject::Find("Road"));
  }
}

TEST_F(GripTest, ABrakedCarStandsStillOnASlope) {
  const struct {
    float degrees;
  } cases[] = {{5}, {10}, {20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
    const Quaternion slope = Math::Euler(c.degrees, 0, 0);  // facing downhill
    Box("Slope", slope * Vector3(0, -0.5f, 0), {40, 1, 200})->transform()->SetRotation(slope);
    BuildCar({.position = slope * Vector3(0, 0.8f, 0), .rotation = slope});
    Drive(0, 3000, 0, 100);
    const Vector3 start = car->transform()->position();
    Drive(0, 3000, 0, 500);
    const float moved = glm::length(car->transform()->position() - start);
    EXPECT_LT(moved, 0.01f) << "in 10 s";
    RecordProperty("metresIn10sOn" + std::to_string(static_cast<int>(c.degrees)) + "Degrees", std::to_string(moved));
    for (const WheelCollider* wheel : wheels) EXPECT_TRUE(wheel->isGrounded());
    engine.world().DestroyImmediate(car);
    engine.world().DestroyImmediate(GameObject::Find("Slope"));
  }
}

}  // namespace

namespace {

TEST_F(GripTest, ABrakedCarRidesAlongOnAMovingPlatform) {
  BoxCollider* deck = Box("Deck", {0, -0.5f, 0}, {40, 1, 80});
  auto* platform = deck->gameObject()->AddComponent<Rigidbody>();
  platform->SetIsKinematic(true);
  BuildCar();
  Drive(0, 3000, 0, 100);
  const Vector3 onDeck = car->transform()->position() - deck->transform()->position();
  for (int s = 0; s < 150; ++s) {
    // A ferry's deck setting off sideways to the car, up to walking pace within a second.
    const float speed = 1.5f * std::min(1.0f, static_cast<float>(s) / 50);
    platform->MovePosition(deck->transform()->position() + Vector3(speed * 0.02f, 0, 0));
    Drive(0, 3000, 0, 1);
  }
  const Vector3 now = car->transform()->position() - deck->transform()->position();
  EXPECT_GT(deck->transform()->position().x, 3.0f) << "the deck moved";
  EXPECT_LT(glm::length(now - onDeck), 0.05f) << "and the car with it";
  RecordProperty("metresAcrossTheDeck", std::to_string(glm::length(now - onDeck)));
}

}  // namespace

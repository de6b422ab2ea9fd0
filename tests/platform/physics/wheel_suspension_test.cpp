// The suspension of a car body built in code: its ride height does not depend on how fast it
// goes (the damper reads the travel's rate, not the body's motion along its tilted axis), and a
// wheel pushed through the ground still finds it and lifts the body back onto its springs.

#include <gtest/gtest.h>

#include <string>

#include "wheeled_body_fixture.h"

namespace {

class SuspensionTest : public WheeledBodyTest {
 protected:
  SuspensionTest() { Box("Road", {0, -0.5f, 0}, {80, 1, 2000}); }

  /// The mean body height over the last half of `steps` steps rolling freely at `speed` m/s.
  float HeightRollingAt(float speed, int steps) {
    float sum = 0;
    for (int s = 0; s < steps; ++s) {
      body->SetVelocity({0, body->velocity().y, speed});
      Tick();
      if (s >= steps / 2) sum += Height();
    }
    return sum / static_cast<float>(steps - steps / 2);
  }
};

TEST_F(SuspensionTest, RideHeightDoesNotChangeWithSpeed) {
  // The engine up front: the car sits nose down, so its up axis leans into the direction of travel.
  BuildCar({.centerOfMass = {0, -0.3f, 0.4f}});
  Tick(100);
  const float atRest = HeightRollingAt(0, 50);
  const struct {
    float speed;
  } cases[] = {{5}, {15}, {25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " m/s");
    const float height = HeightRollingAt(c.speed, 60);
    EXPECT_NEAR(height, atRest, 0.005f);
    RecordProperty("rideHeightChangeAt" + std::to_string(static_cast<int>(c.speed)), std::to_string(height - atRest));
    float load = 0;
    for (const WheelCollider* wheel : wheels) load += wheel->load();
    EXPECT_NEAR(load, 1000 * 9.81f, 1000 * 9.81f * 0.03f) << "the springs alone carry the car";
  }
}

TEST_F(SuspensionTest, AWheelPushedThroughTheGroundFindsItAndLiftsTheBodyBack) {
  // Mounts below the chassis (a truck's axles): placed 5 cm into the road with the chassis clear.
  const CarBuild truck{.position = {0, 0.1f, 0}, .chassisHeight = 0.3f, .chassisY = 0.35f, .wheelY = -0.15f};
  BuildCar(truck);
  Tick();
  for (const WheelCollider* wheel : wheels) {
    EXPECT_TRUE(wheel->isGrounded());
    EXPECT_EQ(wheel->compression(), 1.0f) << "at the stop";
    EXPECT_GT(wheel->load(), 1000 * 9.81f / 4) << "and pushing the body out";
  }
  Tick(50);
  const float after = Height();
  Tick(100);
  EXPECT_NEAR(after, Height(), 0.02f) << "back at ride height within a second";
  EXPECT_GT(Height() + truck.wheelY, truck.radius) << "the mounts are above a radius over the road";
  for (const WheelCollider* wheel : wheels) {
    EXPECT_TRUE(wheel->isGrounded());
    EXPECT_LT(wheel->compression(), 0.9f);
  }
}

}  // namespace

/*
 * Checks the smoothed follow in its scalar, angle and vector forms by running it frame by frame,
 * as a game would. The caller owns the velocity: each call reads it and writes it back, so a run
 * must pass the same variable every frame. The runs check that the value closes in without
 * overshoot and within the speed limit, and one compares the pace with the exact spring formula.
 * Single calls cover the edges: no frame time, a start on the target, and arriving too fast.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math_expect.h"
#include "platform/math/conventions.h"

namespace {

// One run of the spring, in seconds and units per second. A maxSpeed of 1e30 amounts to no limit.
struct SpringCase {
  const char* name;
  float from;
  float to;
  float startVelocity;
  float smoothTime;
  float dt;
  float maxSpeed;
};

// Runs the spring for `seconds` and checks every frame that it only ever closes in on the target.
void ExpectClosesInWithoutOvershoot(const SpringCase& c, float seconds) {
  // The fatal assertions below leave only this helper, so after one case fails the others still
  // run, and the trace tells which one it was.
  SCOPED_TRACE(c.name);
  float position = c.from;
  float velocity = c.startVelocity;
  // Multiplying by the direction lets the same checks serve both ways. Going down to -3, a step to
  // -2.9 gives 0.1 * -1 = -0.1, still short of the target.
  const float direction = c.to > c.from ? 1.0f : -1.0f;
  const int frames = static_cast<int>(std::ceil(seconds / c.dt));
  for (int frame = 0; frame < frames; ++frame) {
    const float next = Math::SmoothDamp(position, c.to, velocity, c.smoothTime, c.dt, c.maxSpeed);
    ASSERT_LE((next - c.to) * direction, 0.0f) << "overshot at frame " << frame;
    ASSERT_GE((next - position) * direction, 0.0f) << "moved away at frame " << frame;
    // A speed of 5 at 60 frames a second allows about 0.083 units a frame; the extra 0.1% absorbs
    // rounding.
    ASSERT_LE(std::fabs(next - position), c.maxSpeed * c.dt * 1.001f) << "too fast at frame " << frame;
    position = next;
  }
  // The tolerance is a thousandth of the distance, so 0 to 10 must end within 0.01.
  EXPECT_NEAR(position, c.to, 1e-3f * std::fabs(c.to - c.from));
}

TEST(SmoothDamp, ConvergesWithoutOvershootOrSpeeding) {
  const SpringCase cases[] = {
      {.name = "60 fps up", .from = 0, .to = 10, .startVelocity = 0, .smoothTime = 0.3f, .dt = 1 / 60.0f, .maxSpeed = 1e30f},
      {.name = "60 fps down", .from = 5, .to = -3, .startVelocity = 0, .smoothTime = 0.2f, .dt = 1 / 60.0f, .maxSpeed = 1e30f},
      {.name = "frame longer than smooth time", .from = 0, .to = 10, .startVelocity = 0, .smoothTime = 0.05f, .dt = 0.5f, .maxSpeed = 1e30f},
      {.name = "rushing in fast", .from = 0, .to = 1, .startVelocity = 50, .smoothTime = 0.3f, .dt = 1 / 30.0f, .maxSpeed = 1e30f},
      {.name = "speed limited", .from = 0, .to = 100, .startVelocity = 0, .smoothTime = 0.3f, .dt = 1 / 60.0f, .maxSpeed = 5},
      {.name = "speed limited down", .from = 50, .to = -50, .startVelocity = 0, .smoothTime = 1.0f, .dt = 1 / 50.0f, .maxSpeed = 20},
  };
  // Limited cases need longer: 100 units at speed 5 take at least 20 seconds, so 40 leave time to
  // settle.
  for (const SpringCase& c : cases) ExpectClosesInWithoutOvershoot(c, c.maxSpeed < 1e29f ? 40.0f : 5.0f);
}

TEST(SmoothDamp, IsCriticallyDampedOverSmoothTime) {
  // A critically damped spring with omega = 2 / smoothTime has (1 + 2) e^-2 ~ 41% of the way left after smoothTime.
  float position = 0;
  float velocity = 0;
  const float dt = 1 / 240.0f;
  // 120 frames of 1/240 second add up to 0.5 seconds, exactly one smoothTime. The short frames
  // keep the stepping error well inside the tolerance.
  for (int frame = 0; frame < 120; ++frame) position = Math::SmoothDamp(position, 1, velocity, 0.5f, dt);
  EXPECT_NEAR(1 - position, 3 * std::exp(-2.0f), 0.01f);
  EXPECT_GT(velocity, 0);
}

// A paused game passes a frame time of 0. Deriving the velocity by dividing by it would give NaN
// or infinity, and clearing it would lose the motion once time runs again.
TEST(SmoothDamp, ZeroFrameTimeChangesNothing) {
  float velocity = 2.5f;
  EXPECT_FLOAT_EQ(Math::SmoothDamp(1, 5, velocity, 0.3f, 0), 1);
  EXPECT_FLOAT_EQ(velocity, 2.5f);
  Vector3 velocity3(1, 2, 3);
  EXPECT_EQ(Math::SmoothDamp(Vec3::one, Vec3::zero, velocity3, 0.3f, 0), Vec3::one);
  EXPECT_EQ(velocity3, Vector3(1, 2, 3));
}

TEST(SmoothDamp, StopsOnTheTargetInsteadOfPassingIt) {
  // Arriving fast from either side: the step would carry past the target.
  for (const float side : {1.0f, -1.0f}) {
    // The velocity points from the start towards 0, at 100 units/s with only one unit to go.
    float velocity = -100 * side;
    EXPECT_EQ(Math::SmoothDamp(side, 0, velocity, 0.3f, 0.1f), 0);
    // Velocity must be cleared along with the stop, or the next frame would carry the value off
    // the target again.
    EXPECT_EQ(velocity, 0);
  }
}

TEST(SmoothDamp, StaysOnTheTargetWhenAlreadyThere) {
  // With no distance left there is no direction of travel to tell an overshoot by, so leftover
  // velocity of either sign is tried.
  for (const float leftover : {3.0f, -3.0f}) {
    float velocity = leftover;
    EXPECT_EQ(Math::SmoothDamp(4, 4, velocity, 0.3f, 1 / 60.0f), 4);
    EXPECT_EQ(velocity, 0);
    Vector3 velocity3(leftover, 0, 0);
    EXPECT_EQ(Math::SmoothDamp(Vec3::one, Vec3::one, velocity3, 0.3f, 1 / 60.0f), Vec3::one);
    EXPECT_EQ(velocity3, Vec3::zero);
  }
}

TEST(SmoothDampAngle, GoesTheShortWayAcrossTheWrap) {
  float angle = 350;
  float velocity = 0;
  for (int frame = 0; frame < 300; ++frame) {
    const float next = Math::SmoothDampAngle(angle, 10, velocity, 0.2f, 1 / 60.0f);
    // The angle is not wrapped on the way: it climbs from 350 towards 370, which DeltaAngle below
    // reads as 10. Wrapping it to 0 would fail this check.
    ASSERT_GE(next, angle) << "turned the long way at frame " << frame;
    angle = next;
  }
  EXPECT_NEAR(Math::DeltaAngle(angle, 10), 0, 0.01f);
}

TEST(SmoothDampVector, ConvergesAlongTheLineWithoutOvershootOrSpeeding) {
  const Vector3 target(3, -4, 12);  // 13 units away
  // Starting at the origin makes every point on the path a multiple of target, so a cross product
  // near zero shows that the path is straight.
  Vector3 position = Vec3::zero;
  Vector3 velocity = Vec3::zero;
  const float dt = 1 / 60.0f;
  const float maxSpeed = 6;
  float remaining = glm::length(target);
  for (int frame = 0; frame < 600; ++frame) {
    const Vector3 next = Math::SmoothDamp(position, target, velocity, 0.25f, dt, maxSpeed);
    // The limit applies to the length of the whole step, not to each component: 6 units/s allow
    // 0.1 units a frame, so the 13 units take at least 130 of the 600 frames.
    ASSERT_LE(glm::length(next - position), maxSpeed * dt * 1.001f) << "too fast at frame " << frame;
    const float nextRemaining = glm::length(target - next);
    ASSERT_LE(nextRemaining, remaining + 1e-5f) << "moved away at frame " << frame;
    // Still on the segment from the start to the target.
    ASSERT_LT(glm::length(glm::cross(next, target)), 1e-3f);
    position = next;
    remaining = nextRemaining;
  }
  ExpectVectorNear(position, target, 1e-3f);
}

TEST(SmoothDampVector, StopsOnTheTargetInsteadOfPassingIt) {
  // Arriving fast along the line: the step would carry past the target.
  Vector3 velocity(0, 0, 100);
  // Unbraked, 100 units/s over 0.1 seconds would cover 10 units where only 1 is left.
  const Vector3 result = Math::SmoothDamp(Vector3(0, 0, 0), Vector3(0, 0, 1), velocity, 0.3f, 0.1f);
  EXPECT_EQ(result, Vector3(0, 0, 1));
  EXPECT_EQ(velocity, Vec3::zero);
}

}  // namespace

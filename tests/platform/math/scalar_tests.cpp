/*
 * Checks the scalar helpers: signed differences between angles, blends, wrapping into a range,
 * limited steps, clamping and tolerant comparison. Most cases sit at edges where such helpers tend
 * to differ, such as the wrap at 360, the exact half turn, an empty range and t outside 0 to 1.
 * DeltaAngle is tested first and then used to judge LerpAngle, so a fault in it can fail both.
 */
#include <gtest/gtest.h>

#include "platform/math/conventions.h"

namespace {

// Angles in degrees, not limited to one turn, with the signed turn that leads from current to
// target.
struct AnglePair {
  float current;
  float target;
  float delta;
};

// The result lies above -180 and up to 180, so an exact half turn is +180 whichever way it was
// asked for. From 1 to 181.5 is 180.5 degrees forward, which is shorter as -179.5.
TEST(DeltaAngle, TakesTheShortestSignedWayRound) {
  const AnglePair cases[] = {
      {.current = 0, .target = 90, .delta = 90},     {.current = 90, .target = 0, .delta = -90},
      {.current = 350, .target = 10, .delta = 20},   {.current = 10, .target = 350, .delta = -20},
      {.current = 0, .target = 180, .delta = 180},   {.current = 0, .target = -180, .delta = 180},
      {.current = 180, .target = 0, .delta = 180},   {.current = 720, .target = 30, .delta = 30},
      {.current = -45, .target = 45, .delta = 90},   {.current = 0, .target = 540, .delta = 180},
      {.current = 1, .target = 181.5f, .delta = -179.5f},
  };
  for (const AnglePair& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
    EXPECT_NEAR(Math::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
  }
}

TEST(LerpAngle, BlendsAcrossTheWrapAndClampsT) {
  // Halfway from 350 to 10 may come back as 0 or as 360; measuring the difference accepts both.
  EXPECT_NEAR(Math::DeltaAngle(Math::LerpAngle(350, 10, 0.5f), 0), 0, 1e-4f);
  EXPECT_NEAR(Math::DeltaAngle(Math::LerpAngle(10, 350, 0.5f), 0), 0, 1e-4f);
  EXPECT_NEAR(Math::DeltaAngle(Math::LerpAngle(350, 10, 0.25f), 355), 0, 1e-4f);
  EXPECT_FLOAT_EQ(Math::LerpAngle(0, 90, 2.0f), 90);
  EXPECT_FLOAT_EQ(Math::LerpAngle(0, 90, -1.0f), 0);
}

TEST(MoveTowardsAngle, StepsTheShortWayAndStopsOnTarget) {
  EXPECT_FLOAT_EQ(Math::MoveTowardsAngle(350, 10, 5), 355);
  // The short way from 10 to 350 runs down through 0, so a step of 5 gives 5.
  EXPECT_FLOAT_EQ(Math::MoveTowardsAngle(10, 350, 5), 5);
  // Only 20 degrees are left, so the step ends on the target as it was given, 10 and not 370.
  EXPECT_FLOAT_EQ(Math::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(InverseLerp, ClampsAndIsZeroForAnEmptyRange) {
  EXPECT_FLOAT_EQ(Math::InverseLerp(2, 4, 3), 0.5f);
  // A reversed range works too: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_FLOAT_EQ(Math::InverseLerp(4, 2, 3.5f), 0.25f);
  EXPECT_FLOAT_EQ(Math::InverseLerp(2, 4, 10), 1);
  EXPECT_FLOAT_EQ(Math::InverseLerp(2, 4, -10), 0);
  EXPECT_FLOAT_EQ(Math::InverseLerp(5, 5, 5), 0);
  // An empty range gives 0 even for a value above it, instead of a division by zero or a clamp to
  // 1.
  EXPECT_FLOAT_EQ(Math::InverseLerp(5, 5, 7), 0);
}

TEST(Lerp, ClampsTWhileLerpUnclampedExtrapolates) {
  EXPECT_FLOAT_EQ(Math::Lerp(2, 4, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Math::Lerp(2, 4, 1.5f), 4);
  EXPECT_FLOAT_EQ(Math::Lerp(2, 4, -1), 2);
  // Without the clamp, 2 + (4 - 2) * 1.5 = 5.
  EXPECT_FLOAT_EQ(Math::LerpUnclamped(2, 4, 1.5f), 5);
  const Color mid = Math::Lerp(Color::black(), Color::white(), 3.0f);
  EXPECT_EQ(mid, Color::white());
}

// One input with the results expected from both Repeat and PingPong.
struct WrapCase {
  float t;
  float length;
  float repeat;
  float pingPong;
};

TEST(RepeatAndPingPong, WrapIntoTheirRanges) {
  // Repeat jumps back to 0 on reaching length, while PingPong turns round there and has a period
  // of twice the length. With length 3, t = 4 repeats to 1 but has come back from 3 to 2, and t =
  // 3 gives 0 and 3. A length of 0 must give 0 from both.
  const WrapCase cases[] = {
      {.t = 0, .length = 3, .repeat = 0, .pingPong = 0},       {.t = 1, .length = 3, .repeat = 1, .pingPong = 1},
      {.t = 4, .length = 3, .repeat = 1, .pingPong = 2},       {.t = 7, .length = 3, .repeat = 1, .pingPong = 1},
      {.t = -1, .length = 3, .repeat = 2, .pingPong = 1},      {.t = 3, .length = 3, .repeat = 0, .pingPong = 3},
      {.t = 370, .length = 360, .repeat = 10, .pingPong = 350}, {.t = 2, .length = 0, .repeat = 0, .pingPong = 0},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " length " << c.length);
    EXPECT_NEAR(Math::Repeat(c.t, c.length), c.repeat, 1e-4f);
    EXPECT_NEAR(Math::PingPong(c.t, c.length), c.pingPong, 1e-4f);
  }
}

TEST(Repeat, NeverReturnsTheLengthItself) {
  // Just below zero, t + length rounds to length in float.
  const float result = Math::Repeat(-1e-7f, 360);
  EXPECT_GE(result, 0);
  EXPECT_LT(result, 360);
}

TEST(MoveTowards, NeverPassesTheTarget) {
  EXPECT_FLOAT_EQ(Math::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Math::MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(Math::MoveTowards(9, 10, 3), 10);
  // A negative step moves away from the target.
  EXPECT_FLOAT_EQ(Math::MoveTowards(0, 10, -1), -1);
  // The target is 5 units away, so a step of 2 covers 2/5 of each component: (1.2, 1.6, 0).
  const Vector3 step = Math::MoveTowards(Vec3::zero, Vector3(3, 4, 0), 2);
  EXPECT_NEAR(step.x, 1.2f, 1e-6f);
  EXPECT_NEAR(step.y, 1.6f, 1e-6f);
  EXPECT_EQ(Math::MoveTowards(Vec3::zero, Vector3(3, 4, 0), 6), Vector3(3, 4, 0));
}

TEST(Approximately, ToleratesRoundingButNotRealDifferences) {
  EXPECT_TRUE(Math::Approximately(0.1f + 0.2f, 0.3f));
  // The tolerance has to grow with the values: half a unit is nothing at a million, while 0.001 is
  // a real difference at 1.
  EXPECT_TRUE(Math::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Math::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Math::Approximately(0.0f, 1e-4f));
}

TEST(Clamp, HandlesBothTypesAndSign) {
  EXPECT_EQ(Math::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Math::Clamp(-5, 0, 3), 0);
  EXPECT_FLOAT_EQ(Math::Clamp(0.5f, 0.0f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(Math::Clamp01(1.5f), 1);
  // Zero counts as positive, so the sign is never 0.
  EXPECT_FLOAT_EQ(Math::Sign(0), 1);
  EXPECT_FLOAT_EQ(Math::Sign(-0.1f), -1);
}

}  // namespace

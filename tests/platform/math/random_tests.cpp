/*
 * Checks that a seed fixes the whole sequence of Random draws, that draws stay inside their
 * bounds, and that they spread evenly over ranges, discs, balls, spheres and rotations. The Random
 * calls share one generator state that carries over from test to test, so tests that depend on the
 * numbers drawn call InitState first. The statistical checks therefore see the same draws on every
 * run, and their tolerances do not fail now and then by chance.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "math_expect.h"
#include "platform/math/random.h"

namespace {

// The tolerances below are sized for this count. A share of 0.25 over 20000 draws has a standard
// error of about 0.003, so a tolerance of 0.015 is roughly five times that; far fewer samples
// would need wider limits.
constexpr int kSamples = 20000;

// A mix of every kind of draw, so a sequence compare covers them all.
std::vector<float> DrawMixedSequence() {
  std::vector<float> draws;
  for (int i = 0; i < 50; ++i) {
    draws.push_back(Random::value());
    draws.push_back(Random::Range(-3.0f, 8.0f));
    draws.push_back(static_cast<float>(Random::Range(0, 1000)));
    const Vector2 disc = Random::insideUnitCircle();
    const Vector3 ball = Random::insideUnitSphere();
    const Vector3 sphere = Random::onUnitSphere();
    const Quaternion turn = Random::rotation();
    // Some components are enough here: if any call took a different number of draws from the
    // generator, the values after it would shift too.
    draws.insert(draws.end(), {disc.x, disc.y, ball.x, ball.z, sphere.y, turn.w, turn.x});
  }
  return draws;
}

TEST(RandomSeed, SameSeedRepeatsTheSequenceExactly) {
  Random::InitState(1234);
  const std::vector<float> first = DrawMixedSequence();
  Random::InitState(1234);
  const std::vector<float> second = DrawMixedSequence();
  EXPECT_EQ(first, second);
  EXPECT_EQ(Random::Seed(), 1234u);

  // A neighbouring seed must give a different sequence, so the seed cannot simply be ignored.
  Random::InitState(1235);
  EXPECT_NE(DrawMixedSequence(), first);
}

TEST(RandomSeed, SequenceIsPinnedSoRecordedRunsReplayOnEveryMachine) {
  // These numbers are the generator's output for seed 42. If they change, every recorded run and
  // test that depends on a seed plays differently: change them only on purpose.
  Random::InitState(42);
  std::array<int, 8> draws{};
  for (int& draw : draws) draw = Random::Range(0, 1000000);
  const std::array<int, 8> expected = {558742, 543102, 559009, 124193, 317476, 750584, 200754, 814407};
  EXPECT_EQ(draws, expected);
  // The eight draws above moved the generator on, so it is seeded again to pin the very first
  // value().
  Random::InitState(42);
  const float first = Random::value();
  EXPECT_EQ(first, 0x1.5780b2p-4f);  // 0.0838629678
}

TEST(RandomSeed, UnseededGeneratorStartsAsSeedZero) {
  // Runs in a freshly started copy of this test program, where nothing has drawn or seeded yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The order inside matters: the seed is read and the unseeded draws are taken before
  // InitState(0) replaces the starting state. The result reaches the parent through the exit code.
  EXPECT_EXIT(
      {
        const bool seedReadsZero = Random::Seed() == 0;
        const std::vector<float> unseeded = DrawMixedSequence();
        Random::InitState(0);
        std::exit(seedReadsZero && DrawMixedSequence() == unseeded ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

struct IntRangeCase {
  int min;
  int max;
};

TEST(RandomIntRange, StaysInsideAndNeverReturnsMax) {
  Random::InitState(3);
  // From INT_MIN to INT_MAX the width does not fit in an int, so computing it as max - min would
  // overflow. The range from 7 to 8 has 7 as its only possible result.
  const IntRangeCase cases[] = {{.min = 0, .max = 2},   {.min = -5, .max = 5},         {.min = 7, .max = 8},
                                {.min = -100, .max = -90}, {.min = INT_MIN, .max = INT_MAX}, {.min = 0, .max = 1000}};
  for (const IntRangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    for (int i = 0; i < kSamples; ++i) {
      const int draw = Random::Range(c.min, c.max);
      ASSERT_GE(draw, c.min);
      ASSERT_LT(draw, c.max);
    }
  }
}

TEST(RandomIntRange, HitsEveryValueAboutEqually) {
  Random::InitState(5);
  std::array<int, 6> counts{};
  // 60000 draws over the six values 10 to 15 should give about 10000 each, and the check allows
  // 1000 either way.
  for (int i = 0; i < kSamples * 3; ++i) ++counts[static_cast<std::size_t>(Random::Range(10, 16) - 10)];
  for (int count : counts) EXPECT_NEAR(count, kSamples / 2, kSamples / 20);
}

// A backward integer range is not swapped, unlike the float version, which accepts its ends in
// either order.
TEST(RandomIntRange, EmptyOrBackwardRangeGivesMin) {
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(9, 2), 9);
}

TEST(RandomFloatRange, StaysInsideEitherWayRoundAndIsUniform) {
  Random::InitState(8);
  double sum = 0;
  for (int i = 0; i < kSamples; ++i) {
    const float forwards = Random::Range(-2.0f, 6.0f);
    const float backwards = Random::Range(6.0f, -2.0f);
    ASSERT_GE(forwards, -2.0f);
    ASSERT_LE(forwards, 6.0f);
    ASSERT_GE(backwards, -2.0f);
    ASSERT_LE(backwards, 6.0f);
    sum += forwards + backwards;
  }
  // Each pass adds two draws, hence the division by 2 * kSamples; the middle of -2 and 6 is 2.
  EXPECT_NEAR(sum / (2 * kSamples), 2.0, 0.05);
  EXPECT_EQ(Random::Range(3.5f, 3.5f), 3.5f);

  int lowQuarter = 0;
  for (int i = 0; i < kSamples; ++i) {
    const float unit = Random::value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
    if (unit < 0.25f) ++lowQuarter;
  }
  EXPECT_NEAR(lowQuarter, kSamples / 4, kSamples / 50);
}

TEST(RandomShapes, DiscPointsAreInsideAndSpreadByArea) {
  Random::InitState(21);
  Vector2 sum(0.0f);
  int innerHalf = 0;
  for (int i = 0; i < kSamples; ++i) {
    const Vector2 point = Random::insideUnitCircle();
    const float length = glm::length(point);
    ASSERT_LE(length, 1.0f + 1e-6f);
    sum += point;
    // Picking the radius evenly would crowd the centre and put half of the points in here.
    if (length < 0.5f) ++innerHalf;
  }
  EXPECT_NEAR(sum.x / kSamples, 0, 0.02f);
  EXPECT_NEAR(sum.y / kSamples, 0, 0.02f);
  // Uniform by area: the inner half radius holds a quarter of the points.
  EXPECT_NEAR(innerHalf / static_cast<float>(kSamples), 0.25f, 0.015f);
}

TEST(RandomShapes, BallPointsAreInsideAndSpreadByVolume) {
  Random::InitState(22);
  Vector3 sum(0.0f);
  int innerHalf = 0;
  for (int i = 0; i < kSamples; ++i) {
    const Vector3 point = Random::insideUnitSphere();
    const float length = glm::length(point);
    ASSERT_LE(length, 1.0f + 1e-6f);
    sum += point;
    // Volume grows with the cube of the radius, so the inner half holds 0.5 * 0.5 * 0.5 = 0.125 of
    // the points.
    if (length < 0.5f) ++innerHalf;
  }
  ExpectVectorNear(sum / static_cast<float>(kSamples), Vec3::zero, 0.02f);
  EXPECT_NEAR(innerHalf / static_cast<float>(kSamples), 0.125f, 0.012f);
}

TEST(RandomShapes, SpherePointsAreUnitAndSpreadEvenly) {
  Random::InitState(23);
  Vector3 sum(0.0f);
  int topCap = 0;
  for (int i = 0; i < kSamples; ++i) {
    const Vector3 point = Random::onUnitSphere();
    ASSERT_NEAR(glm::length(point), 1.0f, 1e-5f);
    sum += point;
    // Heights run from -1 to 1, so the part above 0.5 is 0.5 / 2 = 0.25 of them.
    if (point.y > 0.5f) ++topCap;
  }
  ExpectVectorNear(sum / static_cast<float>(kSamples), Vec3::zero, 0.02f);
  // Evenly spread on a sphere means heights are uniform, so the cap above 0.5 holds a quarter.
  EXPECT_NEAR(topCap / static_cast<float>(kSamples), 0.25f, 0.015f);
}

TEST(RandomShapes, RotationsAreUnitAndUniform) {
  Random::InitState(24);
  Vector3 forwardSum(0.0f);
  int underQuarterTurn = 0;
  for (int i = 0; i < kSamples; ++i) {
    const Quaternion turn = Random::rotation();
    ASSERT_NEAR(QuaternionLength(turn), 1.0f, 1e-5f);
    forwardSum += turn * Vec3::forward;
    // q and -q are the same turn, so the sign of w is dropped, which keeps the angle between 0 and
    // pi. The cap at 1 matters because rounding can leave w slightly above it, and acos would then
    // return NaN.
    const float angle = 2 * std::acos(std::fmin(std::fabs(turn.w), 1.0f));
    // At a right angle the sine is 1, so the expected share is (1.5708 - 1) / 3.1416, about 0.182.
    if (angle < 1.5707963f) ++underQuarterTurn;
  }
  ExpectVectorNear(forwardSum / static_cast<float>(kSamples), Vec3::zero, 0.02f);
  // For uniform rotations the turn angle has P(angle < a) = (a - sin a) / pi.
  EXPECT_NEAR(underQuarterTurn / static_cast<float>(kSamples), (1.5707963f - 1.0f) / 3.14159265f, 0.012f);
}

}  // namespace

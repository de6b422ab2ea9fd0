/*
 * Pins down the rotation half of the math layer: the axis and sign conventions of Euler angles,
 * the way back from a quaternion to angles, and the functions that build, blend, measure and step
 * rotations. Expected values come from turns worked out by hand, from rules that hold for every
 * rotation, and from random rotations. Many later tests build their expected result with
 * Math::Euler, so a broken convention shows up there too; look at the EulerConventions failures
 * first. The tests keep no state between them, and those that draw random rotations set the seed
 * themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math_expect.h"
#include "platform/math/conventions.h"
#include "platform/math/random.h"

namespace {

// About 0.7071, both the sine and the cosine of 45 degrees, so (kHalfRoot2, 0, kHalfRoot2) is the
// unit vector midway between right and forward.
const float kHalfRoot2 = std::sqrt(0.5f);

// Euler takes degrees in the order x, y, z. Forward is +z and right is +x, so a positive turn
// about y carries +z onto +x; the 45 degree case would also catch a mix-up that happens to cancel
// at quarter turns.
TEST(EulerConventions, YawTurnsForwardTowardRight) {
  ExpectVectorNear(Math::Euler(0, 90, 0) * Vec3::forward, Vec3::right, 1e-6f);
  ExpectVectorNear(Math::Euler(0, 45, 0) * Vec3::forward, Vector3(kHalfRoot2, 0, kHalfRoot2), 1e-6f);
  ExpectVectorNear(Math::Euler(0, -90, 0) * Vec3::forward, Vec3::left, 1e-6f);
}

// Positive pitch looks down: at 30 degrees forward becomes (0, -sin 30, cos 30) = (0, -0.5,
// 0.866).
TEST(EulerConventions, PitchTiltsForwardDownward) {
  ExpectVectorNear(Math::Euler(30, 0, 0) * Vec3::forward, Vector3(0, -0.5f, std::sqrt(3.0f) / 2), 1e-6f);
  ExpectVectorNear(Math::Euler(90, 0, 0) * Vec3::forward, Vec3::down, 1e-6f);
  ExpectVectorNear(Math::Euler(-90, 0, 0) * Vec3::forward, Vec3::up, 1e-6f);
}

// Roll turns about forward itself, so right must move while forward stays where it is.
TEST(EulerConventions, RollTurnsRightTowardUp) {
  ExpectVectorNear(Math::Euler(0, 0, 90) * Vec3::right, Vec3::up, 1e-6f);
  ExpectVectorNear(Math::Euler(0, 0, 90) * Vec3::forward, Vec3::forward, 1e-6f);
}

TEST(EulerConventions, AppliesRollThenPitchThenYaw) {
  // Pitch first stands up on forward, then yaw swings it right; the other order would leave it forward.
  ExpectVectorNear(Math::Euler(90, 90, 0) * Vec3::up, Vec3::right, 1e-6f);
  // Roll first lifts right to up, which yaw leaves alone; yaw first would send right to back.
  ExpectVectorNear(Math::Euler(0, 90, 90) * Vec3::right, Vec3::up, 1e-6f);
  // A quaternion product applies its rightmost factor first, so this is roll 130, then pitch 25,
  // then yaw -70. Three unequal angles, none a multiple of 90, make a swapped order or a lost sign
  // visible.
  const Quaternion composed = Math::AngleAxis(-70, Vec3::up) * Math::AngleAxis(25, Vec3::right) *
                              Math::AngleAxis(130, Vec3::forward);
  ExpectSameRotation(Math::Euler(25, -70, 130), composed, 1e-6f);
  // The overload taking a vector must read x, y, z as the same pitch, yaw and roll.
  ExpectSameRotation(Math::Euler(Vector3(25, -70, 130)), composed, 1e-6f);
}

// One row of the round-trip table below.
struct EulerCase {
  // Pitch, yaw and roll as x, y and z. The rows keep pitch strictly inside +-90, where a rotation
  // has a single such triple, so the input angles themselves can be expected back.
  Vector3 degrees;
  float tolerance;  // per angle, in degrees; near pitch +-90 float input limits how well yaw and roll survive
};

// Goes from angles to a quaternion and back. EulerAngles answers in 0 to 360 while the table holds
// negative angles, so the comparison goes through DeltaAngle: -45 comes back as 315, and the
// difference counts as 0.
TEST(EulerAngles, InvertsEulerOverATableOfAngles) {
  const EulerCase cases[] = {
      {.degrees = {0, 0, 0}, .tolerance = 1e-4f},         {.degrees = {10, 20, 30}, .tolerance = 1e-4f},
      {.degrees = {-45, 170, -100}, .tolerance = 1e-4f},  {.degrees = {60, 359, 1}, .tolerance = 1e-4f},
      {.degrees = {-89, 45, 45}, .tolerance = 1e-3f},     {.degrees = {89.5f, -30, 120}, .tolerance = 2e-3f},
      {.degrees = {89.9f, 30, 20}, .tolerance = 1e-2f},   {.degrees = {-89.9f, 200, 300}, .tolerance = 1e-2f},
      {.degrees = {89.99f, 100, -60}, .tolerance = 0.1f}, {.degrees = {0, 180, 180}, .tolerance = 1e-4f},
      {.degrees = {5, -179.5f, 0.25f}, .tolerance = 1e-4f},
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler (" << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z << ")");
    const Vector3 back = Math::EulerAngles(Math::Euler(c.degrees));
    EXPECT_NEAR(Math::DeltaAngle(back.x, c.degrees.x), 0, c.tolerance);
    EXPECT_NEAR(Math::DeltaAngle(back.y, c.degrees.y), 0, c.tolerance);
    EXPECT_NEAR(Math::DeltaAngle(back.z, c.degrees.z), 0, c.tolerance);
    // The rotation is held to a tight tolerance even in rows where single angles may be off by 0.1
    // degrees: near pitch +-90 errors in yaw and roll largely cancel, so loose angles must still
    // rebuild the same rotation.
    ExpectSameRotation(Math::Euler(back), Math::Euler(c.degrees), 2e-6f);
  }
}

// The tiny negative roll aims at the upper bound. Floats just below 360 lie about 3e-5 apart, so
// -1e-5 + 360 rounds to 360 itself, and a plain wrap by addition would break the half-open range.
TEST(EulerAngles, ReturnsEachAngleInZeroTo360) {
  const Vector3 back = Math::EulerAngles(Math::Euler(-30, -90, -1e-5f));
  EXPECT_NEAR(back.x, 330, 1e-3f);
  EXPECT_NEAR(back.y, 270, 1e-3f);
  for (float value : {back.x, back.y, back.z}) {
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 360);
  }
}

TEST(EulerAngles, KeepsTheRotationAtAndNearGimbalLock) {
  // At pitch +-90 yaw and roll turn about the same axis; any split is fine as long as the rotation survives.
  const Vector3 gimbal[] = {{90, 30, 20},     {-90, 30, 20},   {90, 0, 0},   {-90, 250, -40},
                            {89.999f, 10, 80}, {-89.99f, -5, 5}, {90, 180, 180}};
  // At pitch 90 only yaw minus roll matters, and at -90 only yaw plus roll: (90, 30, 20) is the
  // same rotation as (90, 10, 0). That is why the angles are not compared with the input here.
  for (const Vector3& degrees : gimbal) {
    SCOPED_TRACE(testing::Message() << "euler (" << degrees.x << ", " << degrees.y << ", " << degrees.z << ")");
    const Quaternion rotation = Math::Euler(degrees);
    const Vector3 back = Math::EulerAngles(rotation);
    ExpectSameRotation(Math::Euler(back), rotation, 2e-6f);
    // Folds 0 to 360 back to a signed pitch, so 270 reads as -90. A pitch beyond +-90 would
    // describe the rotation by its other triple, with yaw and roll half a turn away.
    const float pitch = back.x > 180 ? back.x - 360 : back.x;
    EXPECT_LE(std::fabs(pitch), 90.0f);
  }
}

TEST(EulerAngles, RoundTripsRandomRotations) {
  // A fixed seed makes a failure repeatable, and the index in the message then identifies the
  // rotation.
  Random::InitState(7);
  for (int i = 0; i < 2000; ++i) {
    const Quaternion rotation = Random::rotation();
    const Vector3 degrees = Math::EulerAngles(rotation);
    const float pitch = degrees.x > 180 ? degrees.x - 360 : degrees.x;
    ASSERT_LE(std::fabs(pitch), 90.0f);
    const Quaternion rebuilt = Math::Euler(degrees);
    // Comparing where the three axes land avoids the sign question, since q and -q turn vectors
    // alike. The assertion ends the test at the first bad rotation instead of reporting up to 2000
    // of them.
    for (const Vector3& axis : {Vec3::right, Vec3::up, Vec3::forward})
      ASSERT_LT(glm::length(rebuilt * axis - rotation * axis), 3e-6f) << "rotation " << i;
  }
}

TEST(LookRotation, PointsForwardAndKeepsUpUpward) {
  // Several of these are not unit length, and the last is within a degree of straight up, where
  // the cross product with up gets short and rounding hurts most.
  const Vector3 forwards[] = {Vec3::forward, Vec3::right * 3.0f, Vector3(1, 1, 1), Vector3(-2, -5, 0.5f),
                              Vec3::back, Vector3(0.01f, 1, 0)};
  // Neither up is parallel to a forward in the list, which the normalised cross product further
  // down relies on; parallel input has its own test.
  const Vector3 ups[] = {Vec3::up, Vector3(1, 2, 0.5f)};
  for (const Vector3& up : ups) {
    for (const Vector3& forward : forwards) {
      SCOPED_TRACE(testing::Message() << "forward (" << forward.x << ", " << forward.y << ", " << forward.z << ")");
      const Quaternion rotation = Math::LookRotation(forward, up);
      EXPECT_NEAR(QuaternionLength(rotation), 1, 1e-5f);
      ExpectVectorNear(rotation * Vec3::forward, glm::normalize(forward), 2e-5f);
      // The rotated up leans toward up and stays in the plane of forward and up; right stays level.
      const Vector3 rotatedUp = rotation * Vec3::up;
      // Only the sign is checked, because up has to tilt to stay perpendicular to forward and so
      // rarely matches the requested up.
      EXPECT_GT(glm::dot(rotatedUp, up), 0);
      EXPECT_NEAR(glm::dot(rotatedUp, glm::normalize(glm::cross(forward, up))), 0, 1e-5f);
      EXPECT_NEAR(glm::dot(rotation * Vec3::right, up), 0, 1e-5f);
    }
  }
}

TEST(LookRotation, MatchesEulerForLevelAndTiltedViews) {
  ExpectSameRotation(Math::LookRotation(Vec3::right), Math::Euler(0, 90, 0), 1e-6f);
  ExpectSameRotation(Math::LookRotation(Vec3::back), Math::Euler(0, 180, 0), 1e-6f);
  // Looking equally far down and ahead is 45 degrees below level, which is positive pitch.
  ExpectSameRotation(Math::LookRotation(Vector3(0, -1, 1)), Math::Euler(45, 0, 0), 1e-6f);
  Random::InitState(11);
  for (int i = 0; i < 200; ++i) {
    const Quaternion rotation = Random::rotation();
    // Forward and up together fix a rotation. The rotated up is already perpendicular to the
    // rotated forward, so LookRotation has nothing to straighten and must return the rotation it
    // was taken from, roll included.
    ExpectSameRotation(Math::LookRotation(rotation * Vec3::forward, rotation * Vec3::up), rotation, 2e-5f);
  }
}

TEST(LookRotation, HandlesZeroForwardAndForwardAlongUp) {
  // There is no direction to look in, and the tolerance of 0 leaves no room for a nearly-identity
  // result.
  ExpectSameRotation(Math::LookRotation(Vec3::zero), Quat::identity, 0);
  // Straight up or down: the plain pitch, right kept level, the same every call.
  ExpectSameRotation(Math::LookRotation(Vec3::up), Math::Euler(-90, 0, 0), 1e-6f);
  // The length of forward must not matter, in the degenerate case either.
  ExpectSameRotation(Math::LookRotation(Vec3::down * 4.0f), Math::Euler(90, 0, 0), 1e-6f);
  // Looking along a custom up, including straight back.
  for (const Vector3& along : {Vector3(1, 2, 3), Vec3::back, Vec3::right}) {
    // Up is parallel to forward, so their cross product is zero and gives no right axis. The roll
    // is left open; the result must still be a unit rotation that looks the right way.
    const Quaternion rotation = Math::LookRotation(along, along * 2.0f);
    EXPECT_NEAR(QuaternionLength(rotation), 1, 1e-5f);
    ExpectVectorNear(rotation * Vec3::forward, glm::normalize(along), 1e-5f);
  }
  // A zero up is as good as no preference.
  ExpectVectorNear(Math::LookRotation(Vec3::right, Vec3::zero) * Vec3::forward, Vec3::right, 1e-6f);
}

// Two directions of any non-zero length; only where they point counts.
struct FromToCase {
  Vector3 from;
  Vector3 to;
};

TEST(FromToRotation, TakesTheShortestTurnFromOneDirectionToTheOther) {
  // Besides ordinary turns the rows hold exactly opposite directions, where the cross product
  // vanishes, nearly opposite ones, where it is tiny, and equal ones, where no turn is needed.
  const FromToCase cases[] = {
      {.from = Vec3::forward, .to = Vec3::right},          {.from = Vector3(1, 2, 3), .to = Vector3(-3, 0.5f, 2) * 7.0f},
      {.from = Vec3::up, .to = Vector3(0, 1, 1e-3f)},     {.from = Vector3(1, 0, 0), .to = Vector3(-1, 0.001f, 0)},
      {.from = Vec3::up, .to = Vec3::down},                {.from = Vector3(2, -1, 0.5f), .to = Vector3(-2, 1, -0.5f)},
      {.from = Vector3(0.2f, 0.3f, 0.4f), .to = Vector3(0.2f, 0.3f, 0.4f)},
  };
  for (const FromToCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from (" << c.from.x << ", " << c.from.y << ", " << c.from.z << ") to (" << c.to.x
                                    << ", " << c.to.y << ", " << c.to.z << ")");
    const Quaternion rotation = Math::FromToRotation(c.from, c.to);
    EXPECT_NEAR(QuaternionLength(rotation), 1, 1e-5f);
    ExpectVectorNear(rotation * glm::normalize(c.from), glm::normalize(c.to), 1e-5f);
    // The shortest turn is exactly the angle between them.
    const float cosine = glm::dot(glm::normalize(c.from), glm::normalize(c.to));
    // Rounding can push the cosine of two unit vectors slightly past 1, where acos returns NaN,
    // hence the clamp.
    const float expected = std::acos(std::fmin(std::fmax(cosine, -1.0f), 1.0f)) * Math::Rad2Deg;
    // The w of a unit quaternion is the cosine of half the turn, so a 90 degree turn has w =
    // 0.7071 and 2 * 45 = 90. The absolute value treats q and -q alike. The tolerance is wide
    // because acos is steep near 1: one float step below it already reads as about 0.04 degrees.
    EXPECT_NEAR(2 * std::acos(std::fmin(std::fabs(rotation.w), 1.0f)) * Math::Rad2Deg, expected, 0.05f);
  }
}

// Opposite directions leave the axis open, as any perpendicular one gives a half turn.
TEST(FromToRotation, HalfTurnsPickALevelAxisWhenTheyCan) {
  // Forward onto back turns round about up, so up stays up.
  const Quaternion aboutFace = Math::FromToRotation(Vec3::forward, Vec3::back);
  ExpectVectorNear(aboutFace * Vec3::up, Vec3::up, 1e-6f);
  ExpectVectorNear(aboutFace * Vec3::forward, Vec3::back, 1e-6f);
  // Up cannot be the axis here, since turning about up would leave it in place, so only the end
  // direction is checked.
  ExpectVectorNear(Math::FromToRotation(Vec3::up, Vec3::down) * Vec3::up, Vec3::down, 1e-6f);
  ExpectSameRotation(Math::FromToRotation(Vec3::zero, Vec3::up), Quat::identity, 0);
}

TEST(QuaternionBlends, TakeTheShortArcAndClampT) {
  const Quaternion a = Math::Euler(0, 10, 0);
  const Quaternion b = Math::Euler(0, 100, 0);
  // The constructor takes w first. Negating all four parts gives the same rotation but flips the
  // sign of the dot product with a, so a blend that ignores the sign would go the long way,
  // through 270 degrees instead of 90.
  const Quaternion negatedB(-b.w, -b.x, -b.y, -b.z);
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(testing::Message() << "t " << t);
    // The arc runs from yaw 10 to yaw 100 at constant speed, so t = 0.25 must give 32.5.
    ExpectSameRotation(Math::Slerp(a, b, t), Math::Euler(0, 10 + 90 * t, 0), 1e-5f);
    ExpectSameRotation(Math::Slerp(a, negatedB, t), Math::Euler(0, 10 + 90 * t, 0), 1e-5f);
    ExpectSameRotation(Math::Lerp(a, negatedB, t), Math::Lerp(a, b, t), 1e-5f);
  }
  // The normalised blend is not constant speed, but it is unit length and on the same arc.
  const Quaternion nlerp = Math::Lerp(a, b, 0.3f);
  EXPECT_NEAR(QuaternionLength(nlerp), 1, 1e-5f);
  // Forward staying level shows that the blend is still a pure yaw, as both ends are.
  EXPECT_NEAR((nlerp * Vec3::forward).y, 0, 1e-6f);
  ExpectSameRotation(Math::Slerp(a, b, 3.0f), b, 1e-6f);
  ExpectSameRotation(Math::Lerp(a, b, -2.0f), a, 1e-6f);
}

TEST(QuaternionAngle, MeasuresTheTurnBetweenRotations) {
  EXPECT_NEAR(Math::Angle(Math::Euler(0, 10, 0), Math::Euler(0, 100, 0)), 90, 1e-3f);
  // A yaw of 270 is the same as -90, so the smaller turn of 90 is reported.
  EXPECT_NEAR(Math::Angle(Math::Euler(0, 0, 0), Math::Euler(0, 270, 0)), 90, 1e-3f);
  // The cosine of half this angle differs from 1 by about 4e-9, which a float cannot hold, so
  // taking acos of the dot product would miss the tolerance.
  EXPECT_NEAR(Math::Angle(Math::Euler(30, 0, 0), Math::Euler(30.01f, 0, 0)), 0.01f, 1e-4f);
  EXPECT_NEAR(Math::Angle(Quat::identity, Quat::identity), 0, 1e-6f);
}

// The limit is in degrees: 30 of the 120 degrees gives yaw 30, while 500 is more than the way left
// and ends on the target. Equal rotations leave no turn to scale the step by and must still give
// the target.
TEST(RotateTowards, StepsByTheLimitAndNeverPassesTheTarget) {
  const Quaternion from = Math::Euler(0, 0, 0);
  const Quaternion to = Math::Euler(0, 120, 0);
  ExpectSameRotation(Math::RotateTowards(from, to, 30), Math::Euler(0, 30, 0), 1e-5f);
  ExpectSameRotation(Math::RotateTowards(from, to, 500), to, 1e-6f);
  ExpectSameRotation(Math::RotateTowards(to, to, 5), to, 1e-6f);
}

TEST(RotationHelpers, AngleAxisInverseAndTRS) {
  // The axis is five units long, yet the turn is still 90 degrees: its length must not leak into
  // the result.
  ExpectVectorNear(Math::AngleAxis(90, Vec3::up * 5.0f) * Vec3::forward, Vec3::right, 1e-6f);
  ExpectSameRotation(Math::AngleAxis(45, Vec3::zero), Quat::identity, 0);
  const Quaternion rotation = Math::Euler(20, 40, 60);
  ExpectSameRotation(Math::Inverse(rotation) * rotation, Quat::identity, 1e-6f);
  // A zero quaternion has no direction to keep, and dividing by its length would give NaN.
  ExpectSameRotation(Math::Normalized(Quaternion(0, 0, 0, 0)), Quat::identity, 0);
  EXPECT_NEAR(QuaternionLength(Math::Normalized(Quaternion(2, 1, 0, 3))), 1, 1e-6f);

  const Matrix4x4 trs = Math::TRS(Vector3(1, 2, 3), Math::Euler(0, 90, 0), Vector3(2, 2, 2));
  // Scale, then turn, then move: local forward one unit ends 2 units to the right of the position.
  const Vector4 point = trs * Vector4(0, 0, 1, 1);
  // With w = 1 the move applies: (0, 0, 1) scales to (0, 0, 2), yaw 90 turns that to (2, 0, 0),
  // and adding (1, 2, 3) gives (3, 2, 3).
  ExpectVectorNear(Vector3(point), Vector3(3, 2, 3), 1e-5f);
}

}  // namespace

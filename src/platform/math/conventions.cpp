#include "platform/math/conventions.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Math {

namespace {

constexpr double kDoubleDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kDoubleRad2Deg = 180.0 / 3.14159265358979323846;

// Degrees folded into [0, 360); a value a hair below 0 would round up to 360 in float.
float WrapDegrees360(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const auto result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

// The axis for half a turn away from the unit vector v, the same one every time for the same v:
// the part of up across v (so a horizontal direction swings round horizontally), or right when v is vertical.
Vector3 HalfTurnAxis(const Vector3& v) {
  const Vector3 acrossUp = Vec3::up - v * glm::dot(Vec3::up, v);
  const float length = glm::length(acrossUp);
  if (length > 1e-3f) return acrossUp / length;
  return glm::normalize(Vec3::right - v * glm::dot(Vec3::right, v));
}

// Normalised quaternion blend along the shorter arc, unclamped t.
Quaternion NlerpShortest(const Quaternion& a, Quaternion b, float t) {
  if (glm::dot(a, b) < 0.0f) b = -b;
  const Quaternion blended(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return Normalized(blended);
}

// Spherical quaternion blend along the shorter arc, unclamped t (negative or above 1 extrapolates).
Quaternion SlerpShortest(const Quaternion& a, Quaternion b, float t) {
  float cosine = glm::dot(a, b);
  if (cosine < 0.0f) {
    b = -b;
    cosine = -cosine;
  }
  // Nearly the same rotation: the sine below would vanish, and a straight blend is exact enough.
  if (cosine > 0.9995f) return NlerpShortest(a, b, t);
  const float angle = std::acos(std::min(cosine, 1.0f));
  const float sine = std::sin(angle);
  const float wa = std::sin((1.0f - t) * angle) / sine;
  const float wb = std::sin(t * angle) / sine;
  return Normalized(a * wa + b * wb);
}

}  // namespace

// --- scalars ---

float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
  const float difference = target - current;
  if (std::fabs(difference) <= maxDelta) return target;
  return current + Sign(difference) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float wrapped = t - std::floor(t / length) * length;
  // Rounding can land exactly on length (or a hair below 0) for values just under a multiple.
  if (wrapped >= length || wrapped < 0.0f) return 0.0f;
  return wrapped;
}

float PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float folded = Repeat(t, length * 2.0f);
  return length - std::fabs(folded - length);
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  return std::fabs(b - a) < tolerance;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  if (!(dt > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // A cheap, accurate stand-in for exp(-x) over the range frame times give.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;

  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;

  // Landing beyond the real target (or leaving it when already on it) would overshoot: stop on it.
  const float before = originalTarget - current;
  const float after = output - originalTarget;
  if ((before >= 0.0f && after > 0.0f) || (before <= 0.0f && after < 0.0f)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, velocity, smoothTime, dt, maxSpeed);
}

// --- vectors ---

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
  t = Clamp01(t);
  const float lengthA = glm::length(a);
  const float lengthB = glm::length(b);
  // Without two directions there is no arc to follow.
  if (lengthA < 1e-5f || lengthB < 1e-5f) return Lerp(a, b, t);

  const Vector3 directionA = a / lengthA;
  const Vector3 directionB = b / lengthB;
  const float length = lengthA + (lengthB - lengthA) * t;
  const float angle = Angle(directionA, directionB);
  if (angle < 1e-3f) return Normalized(LerpUnclamped(directionA, directionB, t)) * length;

  Vector3 axis = glm::cross(directionA, directionB);
  const float axisLength = glm::length(axis);
  axis = axisLength > 1e-6f ? axis / axisLength : HalfTurnAxis(directionA);
  return (AngleAxis(angle * t, axis) * directionA) * length;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 difference = target - current;
  const float distance = glm::length(difference);
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + difference / distance * maxDistanceDelta;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt,
                   float maxSpeed) {
  if (!(dt > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  const Vector3 clampedTarget = current - change;

  const Vector3 temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  Vector3 output = clampedTarget + (change + temp) * decay;

  // Past the real target (the step crossed the plane through it), or leaving it when already on it:
  // stop on it.
  const Vector3 before = target - current;
  const Vector3 after = output - target;
  if (glm::dot(before, after) > 0.0f || (before == Vec3::zero && after != Vec3::zero)) {
    output = target;
    velocity = Vec3::zero;
  }
  return output;
}

float Angle(const Vector3& from, const Vector3& to) {
  if (glm::length(from) < 1e-5f || glm::length(to) < 1e-5f) return 0.0f;
  // atan2 of sine and cosine keeps small and near-180 angles precise, unlike acos of a dot.
  const Vector3 a = glm::normalize(from);
  const Vector3 b = glm::normalize(to);
  return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float unsignedAngle = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

Vector3 Normalized(const Vector3& v) {
  const float length = glm::length(v);
  if (length < 1e-5f) return Vec3::zero;
  return v / length;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  if (maxLength <= 0.0f) return Vec3::zero;
  const float squared = glm::dot(v, v);
  if (squared <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(squared));
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
  const float squared = glm::dot(onNormal, onNormal);
  if (squared < Epsilon * Epsilon) return Vec3::zero;
  return onNormal * (glm::dot(v, onNormal) / squared);
}

Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
  return direction - 2.0f * glm::dot(direction, normal) * normal;
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Clamp01(t); }

Color Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// --- rotations ---

Quaternion Euler(float x, float y, float z) {
  // Half angles in double so round trips through EulerAngles stay tight.
  const double hx = x * kDoubleDeg2Rad * 0.5;
  const double hy = y * kDoubleDeg2Rad * 0.5;
  const double hz = z * kDoubleDeg2Rad * 0.5;
  const double cx = std::cos(hx), sx = std::sin(hx);
  const double cy = std::cos(hy), sy = std::sin(hy);
  const double cz = std::cos(hz), sz = std::sin(hz);
  // Ry * Rx * Rz written out: yaw about up, then pitch about right, then roll about forward.
  const double w = cy * cx * cz + sy * sx * sz;
  const double qx = cy * sx * cz + sy * cx * sz;
  const double qy = sy * cx * cz - cy * sx * sz;
  const double qz = cy * cx * sz - sy * sx * cz;
  return Quaternion(static_cast<float>(w), static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz));
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 EulerAngles(const Quaternion& q) {
  double w = q.w, x = q.x, y = q.y, z = q.z;
  const double norm = std::sqrt(w * w + x * x + y * y + z * z);
  if (norm < 1e-12) return Vec3::zero;
  w /= norm, x /= norm, y /= norm, z /= norm;

  // The rotation matrix entries we need (row, column).
  const double m00 = 1 - 2 * (y * y + z * z), m01 = 2 * (x * y - w * z), m02 = 2 * (x * z + w * y);
  const double m12 = 2 * (y * z - w * x);
  const double m20 = 2 * (x * z - w * y), m21 = 2 * (y * z + w * x), m22 = 1 - 2 * (x * x + y * y);

  // M = Ry(yaw) Rx(pitch) Rz(roll). Its third column is (sin yaw, -sin pitch, cos yaw) * cos pitch, so
  // yaw comes from there. Undoing the yaw leaves Rx Rz, whose entries have full size even when the
  // pitch is near +-90 and yaw is ill defined, so pitch and roll are read from it.
  const double yaw = std::atan2(m02, m22);
  const double cy = std::cos(yaw), sy = std::sin(yaw);
  const double pitch = std::atan2(-m12, std::max(sy * m02 + cy * m22, 0.0));
  const double roll = std::atan2(-(cy * m01 - sy * m21), cy * m00 - sy * m20);
  return {WrapDegrees360(pitch * kDoubleRad2Deg), WrapDegrees360(yaw * kDoubleRad2Deg),
          WrapDegrees360(roll * kDoubleRad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 unitAxis = Normalized(axis);
  if (unitAxis == Vec3::zero) return Quat::identity;
  return glm::angleAxis(degrees * Deg2Rad, unitAxis);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 zAxis = Normalized(forward);
  if (zAxis == Vec3::zero) return Quat::identity;
  const Vector3 side = glm::cross(Normalized(up), zAxis);
  const float sideLength = glm::length(side);
  // Looking along up (or with no up): every roll is equally close, so take the plain turn onto forward.
  if (sideLength < 1e-5f) return FromToRotation(Vec3::forward, zAxis);
  const Vector3 xAxis = side / sideLength;
  const Vector3 yAxis = glm::cross(zAxis, xAxis);
  return Normalized(glm::quat_cast(glm::mat3(xAxis, yAxis, zAxis)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = Normalized(from);
  const Vector3 b = Normalized(to);
  if (a == Vec3::zero || b == Vec3::zero) return Quat::identity;
  // Axis and angle from the cross product and atan2 stay precise right up to 0 and 180 degrees.
  const Vector3 across = glm::cross(a, b);
  const float sine = glm::length(across);
  const float cosine = glm::dot(a, b);
  if (sine < 1e-7f) {
    if (cosine > 0.0f) return Quat::identity;
    // Opposite directions: half a turn about an axis chosen the same way every time.
    const Vector3 axis = HalfTurnAxis(a);
    return Quaternion(0.0f, axis.x, axis.y, axis.z);
  }
  const float halfAngle = 0.5f * std::atan2(sine, cosine);
  const Vector3 axisPart = across * (std::sin(halfAngle) / sine);
  return Quaternion(std::cos(halfAngle), axisPart.x, axisPart.y, axisPart.z);
}

float Angle(const Quaternion& a, const Quaternion& b) {
  const Quaternion relative = Inverse(Normalized(a)) * Normalized(b);
  const float sine = glm::length(Vector3(relative.x, relative.y, relative.z));
  return 2.0f * std::atan2(sine, std::fabs(relative.w)) * Rad2Deg;
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return NlerpShortest(a, b, Clamp01(t)); }

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpShortest(a, b, Clamp01(t)); }

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  return SlerpShortest(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Inverse(const Quaternion& q) {
  const float squared = glm::dot(q, q);
  if (squared < 1e-12f) return Quat::identity;
  return glm::conjugate(q) / squared;
}

Quaternion Normalized(const Quaternion& q) {
  const float length = std::sqrt(glm::dot(q, q));
  if (length < 1e-6f) return Quat::identity;
  return q / length;
}

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  const Matrix4x4 translation = glm::translate(Matrix4x4(1.0f), position);
  return glm::scale(translation * glm::mat4_cast(Normalized(rotation)), scale);
}

}  // namespace Math

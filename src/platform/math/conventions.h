#pragma once
// Rotations, blends and smoothing with the game's conventions.
//
// Euler angles are degrees applied z first, then x, then y: Euler(x, y, z) = Ry * Rx * Rz.
// Positive yaw (y) turns forward toward right; positive pitch (x) tilts forward downward.
// Every blend clamps its factor to [0, 1].

#include "platform/math/types.h"

namespace Math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

// --- scalars ---
float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
/// a + (b - a) * clamp01(t).
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
/// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Lerp along the shortest way round, in degrees.
float LerpAngle(float a, float b, float t);
/// Shortest signed difference from current to target in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
/// Moves current toward target by at most maxDelta, never past it (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);
/// MoveTowards along the shortest way round, in degrees; the result is not wrapped.
float MoveTowardsAngle(float current, float target, float maxDelta);
/// t wrapped into [0, length); 0 when length <= 0.
float Repeat(float t, float length);
/// t bounced between 0 and length; 0 when length <= 0.
float PingPong(float t, float length);
float Sign(float value);  // 1 for value >= 0, else -1
/// Equal within a relative 1e-6 or an absolute 8e-6, whichever is larger.
bool Approximately(float a, float b);
/// Critically damped spring toward target; velocity is carried between calls.
/// smoothTime is the approximate time to reach the target (clamped to >= 0.0001), dt the frame time
/// (dt <= 0 changes nothing). Never overshoots the target; approaches it no faster than maxSpeed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed = 1e30f);

// --- vectors ---
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
/// Spherical blend of directions (lengths blend linearly).
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float dt,
                   float maxSpeed = 1e30f);
/// Unsigned angle between two vectors in degrees, [0, 180]; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
/// Signed angle from `from` to `to` about `axis`, in degrees.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
float Distance(const Vector3& a, const Vector3& b);
/// Unit vector in the same direction, or zero for a (near) zero vector.
Vector3 Normalized(const Vector3& v);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 Reflect(const Vector3& direction, const Vector3& normal);
Vector3 Scale(const Vector3& a, const Vector3& b);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Color Lerp(const Color& a, const Color& b, float t);
/// Channel by channel (a tint over a colour).
Color Multiply(const Color& a, const Color& b);

// --- rotations ---
/// Rotation from Euler degrees: Ry(y) * Rx(x) * Rz(z).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
/// Euler degrees of a rotation, each in [0, 360), inverse of Euler (x chosen in [-90, 90] before wrapping).
Vector3 EulerAngles(const Quaternion& q);
/// Rotation of `degrees` about `axis` (axis need not be unit).
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// Rotation whose forward (z) is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives identity; forward parallel to up picks a stable perpendicular.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
/// Shortest rotation taking direction `from` onto `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
/// Angle between two rotations in degrees.
float Angle(const Quaternion& a, const Quaternion& b);
/// Normalised blend along the shorter arc.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
/// Constant-speed blend along the shorter arc.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
/// Turns from toward to by at most maxDegreesDelta, never past it (a negative delta turns away).
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
Quaternion Inverse(const Quaternion& q);
/// Rotation with unit length (identity for a zero quaternion).
Quaternion Normalized(const Quaternion& q);

/// Translation * rotation * scale.
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

}  // namespace Math

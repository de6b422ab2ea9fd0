#pragma once
// GLM <-> Bullet conversions, in one place. Both libraries use the same quaternion and
// cross-product formulas, so values carry over unchanged (our axes: x right, y up, z forward).
// Included only by the physics folder's .cpp files.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math/types.h"

inline btVector3 ToBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

inline Vector3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
/// glm's constructor takes w first.
inline Quaternion ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline Quaternion RotationOf(const btTransform& t) { return ToGlm(t.getRotation()); }
inline Vector3 OriginOf(const btTransform& t) { return ToGlm(t.getOrigin()); }

#pragma once
// The gate every run-time value passes on its way into the physics: a value that is not finite
// (NaN, infinity) is refused with an error line naming the component and what was refused.

#include <cmath>
#include <string_view>

#include "platform/math/types.h"

class Component;

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// Logs "<Type> on <path>: <what> refused: <why>".
void RefuseValue(const Component& component, std::string_view what, std::string_view why);

/// True when the value is finite; otherwise logs the refusal and returns false.
template <class V>
bool AcceptFinite(const Component& component, std::string_view what, const V& value) {
  if (IsFinite(value)) return true;
  RefuseValue(component, what, "not a finite number");
  return false;
}
/// True when the value is finite and above zero (sizes, masses); otherwise logs and returns false.
bool AcceptPositive(const Component& component, std::string_view what, float value);
/// True when the value is finite and at least zero (drags, torques); otherwise logs and returns false.
bool AcceptNonNegative(const Component& component, std::string_view what, float value);

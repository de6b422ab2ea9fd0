/*
 * Limits a car's controls to their ranges and describes the same ranges as fields for the type
 * registry.
 */
#include "platform/services/vehicle_input.h"

#include <cmath>

#include "platform/content/registry.h"
#include "platform/math/conventions.h"

namespace {
// An infinity becomes 0, not the nearest limit: throttle 1.7 gives 1, but infinite throttle gives
// 0.
float Within(float value, float min, float max) { return std::isfinite(value) ? Math::Clamp(value, min, max) : 0.0f; }
}  // namespace

CarInput CarInput::Clamped() const {
  return {Within(steer, -1.0f, 1.0f), Within(throttle, -1.0f, 1.0f), Within(brake, 0.0f, 1.0f),
          Within(handbrake, 0.0f, 1.0f)};
}

void CarInput::Describe(Fields<CarInput>& f) {
  f.Field("steer", &CarInput::steer).Range(-1, 1);
  f.Field("throttle", &CarInput::throttle).Range(-1, 1);
  f.Field("brake", &CarInput::brake).Range(0, 1);
  f.Field("handbrake", &CarInput::handbrake).Range(0, 1);
}

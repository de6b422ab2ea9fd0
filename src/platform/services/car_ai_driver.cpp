/*
 * Works out one physics step of controls each time the CarController calls Drive. Drive measures
 * distance and heading to the target, then either stops, continues a timed reverse, or lets Chase
 * set the pedals and adds the steering itself. The stuck and reverse timers and the target's last
 * position carry over between steps, and ForgetProgress clears them whenever the chase is broken
 * off.
 */
#include "platform/services/car_ai_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/math/conventions.h"
#include "platform/services/car_controller.h"
#include "platform/time/time.h"

namespace {
// Metres per second of speed error over which throttle and brake go from nothing to full.
constexpr float kThrottleBand = 2.0f;
constexpr float kBrakeBand = 4.0f;
// A throttle above this counts as trying to move, for the stuck check.
constexpr float kTrying = 0.1f;
}  // namespace

void CarAIDriver::Start() {
  if (!GetComponent<CarController>())
    Debug::LogError("CarAIDriver on '" + gameObject()->name() + "' has no CarController on its object; nothing drives");
}

void CarAIDriver::Drive(const CarController& car, CarInput& input) {
  const Transform* goal = target.get();
  if (!goal) {
    ForgetProgress();
    input = CarInput::Stopped();
    return;
  }
  const Transform& self = *transform();
  // Height along the car's up axis is dropped, so a target straight above counts as reached.
  const Vector3 toTarget = Math::ProjectOnPlane(goal->position() - self.position(), self.up());
  const float distance = glm::length(toTarget);
  if (distance <= stoppingDistance) {
    ForgetProgress();
    input = CarInput::Stopped();
    return;
  }
  const float headingError = distance > Math::Epsilon ? Math::SignedAngle(self.forward(), toTarget, self.up()) : 0.0f;
  const float dt = Time::fixedDeltaTime();
  // This runs before the reversing branch so the remembered position stays one step old. Otherwise
  // the first step after a reverse would read the whole reverse's movement as one step's speed.
  const float targetSpeedAway = TargetSpeedAway(*goal, toTarget / std::max(distance, Math::Epsilon), dt);
  // With maxSteerAngle 30, a heading error of 15 degrees gives half steering and 30 or more gives
  // full lock.
  const float turn = car.maxSteerAngle > 0 ? Math::Clamp(headingError / car.maxSteerAngle, -1.0f, 1.0f) : 0.0f;

  if (reversing()) {
    // Backing up with the wheel turned the other way swings the nose toward the target.
    reverseLeft_ -= dt;
    input = {-turn, -1.0f, 0.0f, 0.0f};
    return;
  }

  Chase(car, input, headingError, distance, targetSpeedAway);
  input.steer = turn;

  const bool trying = input.throttle > kTrying;
  // The time must be unbroken: one step with little throttle, or at stuckSpeed or faster in either
  // direction, starts it again from zero.
  stuckFor_ = trying && std::abs(car.forwardSpeed()) < stuckSpeed ? stuckFor_ + dt : 0.0f;
  if (stuckFor_ >= stuckTime) {
    stuckFor_ = 0.0f;
    reverseLeft_ = reverseTime;
  }
}

float CarAIDriver::TargetSpeedAway(const Transform& goal, const Vector3& direction, float dt) {
  const Vector3 position = goal.position();
  const bool sameTarget = lastTarget_.get() == &goal;
  // A new target counts as standing still for its first step, since the jump from the old target's
  // position would look like a huge speed.
  const Vector3 moved = sameTarget ? position - lastTargetPosition_ : Vector3(0.0f);
  lastTarget_ = &goal;
  lastTargetPosition_ = position;
  // Moving 0.1 m away in a step of 0.02 s gives 5 m/s.
  return dt > 0 ? std::max(0.0f, glm::dot(moved, direction) / dt) : 0.0f;
}

void CarAIDriver::Chase(const CarController& car, CarInput& input, float headingError, float distance,
                        float targetSpeedAway) {
  // The speed to hold: the top speed on a straight line, less in a turn, and no more than lets
  // the car brake to the target's own speed by the stopping distance.
  const float sharpness = sharpTurnAngle > 0 ? Math::Clamp01(std::abs(headingError) / sharpTurnAngle) : 1.0f;
  // With topSpeed 20, cornerSpeed 5 and sharpTurnAngle 60, an error of 30 degrees gives a
  // sharpness of 0.5 and a wanted speed of 12.5 m/s.
  float wanted = Math::Lerp(car.topSpeed, std::min(cornerSpeed, car.topSpeed), sharpness);
  // Speed squared is twice deceleration times distance: at 3 m/s2 with 6 m left, that is 6 m/s
  // above the target's own. Drive has already returned at or inside stoppingDistance, so the
  // distance under the root is positive.
  wanted = std::min(wanted, targetSpeedAway + std::sqrt(2.0f * arrivalDeceleration * (distance - stoppingDistance)));

  const float speed = car.forwardSpeed();
  input.handbrake = 0.0f;
  if (speed < wanted) {
    // Being 1 m/s too slow gives half throttle; below, being 1 m/s too fast gives a quarter of the
    // brake.
    input.throttle = Math::Clamp01((wanted - speed) / kThrottleBand);
    input.brake = 0.0f;
  } else {
    input.throttle = 0.0f;
    input.brake = Math::Clamp01((speed - wanted) / kBrakeBand);
  }
}

void CarAIDriver::ForgetProgress() {
  stuckFor_ = 0.0f;
  reverseLeft_ = 0.0f;
  lastTarget_ = nullptr;
}

void CarAIDriver::OnDisable() {
  ForgetProgress();
  // The controller keeps its last input when no active driver writes one, so the car would
  // otherwise drive on with the old throttle.
  if (auto* car = GetComponent<CarController>()) car->input = CarInput::Stopped();
}

void CarAIDriver::Describe(Fields<CarAIDriver>& f) {
  f.Field("target", &CarAIDriver::target);
  f.Field("stoppingDistance", &CarAIDriver::stoppingDistance).Min(0).Unit("m");
  f.Field("cornerSpeed", &CarAIDriver::cornerSpeed).Min(0).Unit("m/s");
  f.Field("sharpTurnAngle", &CarAIDriver::sharpTurnAngle).Range(0, 180).Unit("deg");
  f.Field("arrivalDeceleration", &CarAIDriver::arrivalDeceleration).Min(0).Unit("m/s2");
  f.Field("stuckSpeed", &CarAIDriver::stuckSpeed).Min(0).Unit("m/s");
  f.Field("stuckTime", &CarAIDriver::stuckTime).Min(0).Unit("s");
  f.Field("reverseTime", &CarAIDriver::reverseTime).Min(0).Unit("s");
}

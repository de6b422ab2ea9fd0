#pragma once
// CarAIDriver: drives the CarController on its object toward a target transform. It steers at
// the target, drives at the car's top speed on a straight line and slows toward cornerSpeed as
// the turn sharpens, eases off to arrive at stoppingDistance (on top of the speed at which the
// target moves away, so it catches a fleeing target instead of trailing it), and backs away (steering the other
// way) when it has been throttling without moving for stuckTime. It stops the car (no throttle,
// full brakes) when the target is gone, and when it is disabled or destroyed; switching it off
// from code is SetEnabled(false).

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/services/vehicle_input.h"

class Transform;
template <class T>
class Fields;

class CarAIDriver : public Script, public ICarDriver {
 public:
  Ref<Transform> target;
  /// Metres (along the ground) from the target at which the car stops and holds; 0 drives into it.
  float stoppingDistance = 2.0f;
  /// Metres per second for a turn of sharpTurnAngle or more.
  float cornerSpeed = 5.0f;
  /// Degrees between the car's heading and the target from which it goes at cornerSpeed.
  float sharpTurnAngle = 60.0f;
  /// Metres per second squared the car plans to brake at when arriving.
  float arrivalDeceleration = 3.0f;
  /// Below this many metres per second while throttling, the car counts as not moving.
  float stuckSpeed = 0.5f;
  /// Seconds of throttling without moving before the car reverses.
  float stuckTime = 1.5f;
  /// Seconds the car backs up once stuck.
  float reverseTime = 1.5f;

  /// Backing away from an obstacle now.
  bool reversing() const { return reverseLeft_ > 0; }

  void Drive(const CarController& car, CarInput& input) override;

  void Start() override;
  void OnDisable() override;

  static void Describe(Fields<CarAIDriver>& f);

 private:
  void Chase(const CarController& car, CarInput& input, float headingError, float distance, float targetSpeedAway);
  void ForgetProgress();
  /// Metres per second at which the target draws away along `direction` (0 when it comes closer).
  float TargetSpeedAway(const Transform& goal, const Vector3& direction, float dt);

  float stuckFor_ = 0.0f;     // seconds throttling without moving
  float reverseLeft_ = 0.0f;  // seconds of backing up still to go
  Ref<const Transform> lastTarget_;  // the target whose position was seen last step, and where it was
  Vector3 lastTargetPosition_{0.0f};
};

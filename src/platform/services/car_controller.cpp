/*
 * Turns one set of controls into wheel torques and angles on each physics step, and copies the
 * wheels' poses to their models on each frame. FixedUpdate lets a driver fill input, keeps a
 * clamped copy in applied_ and passes that to SetWheels, which asks Drives and MotorFactor for the
 * torque and SteerFrontWheels for the front angles. Wheels without a collider are skipped
 * throughout, so a car with a missing corner still runs on the others.
 */
#include "platform/services/car_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/math/conventions.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

void CarWheel::Describe(Fields<CarWheel>& f) {
  f.Field("collider", &CarWheel::collider);
  f.Field("model", &CarWheel::model);
}

Rigidbody* CarController::body() const { return GetComponentInParent<Rigidbody>(); }

float CarController::currentSpeed() const {
  const Rigidbody* rb = body();
  return rb ? glm::length(rb->velocity()) : 0.0f;
}

float CarController::forwardSpeed() const {
  const Rigidbody* rb = body();
  // The dot product drops sideways motion: a car sliding straight sideways has a forward speed of
  // 0 but a currentSpeed above it.
  return rb ? glm::dot(rb->velocity(), transform()->forward()) : 0.0f;
}

void CarController::Start() {
  const std::pair<const char*, const CarWheel*> wheels[] = {
      {"frontLeft", &frontLeft}, {"frontRight", &frontRight}, {"rearLeft", &rearLeft}, {"rearRight", &rearRight}};
  // Reported once here because the stepping code passes over empty colliders without a word.
  for (const auto& [label, wheel] : wheels)
    if (!wheel->collider)
      Debug::LogError("CarController on '" + gameObject()->name() + "': " + label +
                      " has no wheel collider; that corner of the car is not driven");
  if (!body()) Debug::LogError("CarController on '" + gameObject()->name() + "' has no Rigidbody; the car cannot move");
}

void CarController::FixedUpdate() {
  TakeControls();
  applied_ = input.Clamped();
  SetWheels(applied_);
}

void CarController::TakeControls() {
  for (ICarDriver* driver : GetComponents<ICarDriver>()) {
    // ICarDriver says nothing about being enabled, so the cast crosses over to the Component side
    // of the same object. A driver that is not a Component is passed over.
    const auto* component = dynamic_cast<const Component*>(driver);
    if (component && component->isActiveAndEnabled()) {
      driver->Drive(*this, input);
      // The first active driver wins, and returning here keeps a second one from overwriting it.
      // With none, input stays as it was last written.
      return;
    }
  }
}

bool CarController::Drives(bool front) const {
  // For a single driven axle the two sides match only on that axle: with rear wheel drive the
  // right side is false, so front = false gives true.
  return driveType == CarDriveType::AllWheelDrive || (front == (driveType == CarDriveType::FrontWheelDrive));
}

float CarController::MotorFactor(float throttle) const {
  // Full torque until the last tenth of the limit, then none at the limit, so the car settles
  // on its top speed instead of surging past it and cutting out.
  const float limit = throttle >= 0 ? topSpeed : maxReverseSpeed;
  // Speed is measured in the direction of the throttle, so reversing while still rolling forward
  // gives a negative value and full torque.
  const float along = throttle >= 0 ? forwardSpeed() : -forwardSpeed();
  // For a limit of 20 the band is 2: full torque up to 18 m/s, half at 19, none at 20. The floor
  // of 0.5 keeps the division below valid when the limit is 0.
  const float band = std::max(0.5f, 0.1f * limit);
  return Math::Clamp01((limit - along) / band);
}

void CarController::SetWheels(const CarInput& controls) {
  const float motor = controls.throttle * maxMotorTorque * MotorFactor(controls.throttle);
  const float brake = controls.brake * maxBrakeTorque;
  // The stronger of pedal and handbrake counts, not their sum, so the rear never gets more than
  // maxBrakeTorque from clamped controls.
  const float rearBrake = std::max(controls.brake, controls.handbrake) * maxBrakeTorque;
  const float steer = controls.steer * maxSteerAngle;
  for (const CarWheel* wheel : {&frontLeft, &frontRight}) {
    if (!wheel->collider) continue;
    // The undriven pair is set to zero rather than skipped, so a change of driveType takes hold at
    // the next step.
    wheel->collider->SetMotorTorque(Drives(true) ? motor : 0.0f);
    wheel->collider->SetBrakeTorque(brake);
  }
  SteerFrontWheels(steer);
  for (const CarWheel* wheel : {&rearLeft, &rearRight}) {
    if (!wheel->collider) continue;
    wheel->collider->SetMotorTorque(Drives(false) ? motor : 0.0f);
    wheel->collider->SetBrakeTorque(rearBrake);
    wheel->collider->SetSteerAngle(0.0f);
  }
}

void CarController::SteerFrontWheels(float innerDegrees) {
  WheelCollider* left = frontLeft.collider.get();
  WheelCollider* right = frontRight.collider.get();
  // Either rear wheel will do, as only its position along the car is used.
  WheelCollider* back = rearLeft.collider ? rearLeft.collider.get() : rearRight.collider.get();
  // Both wheels keep the same angle when a needed collider is missing or the front axle is not
  // ahead of the rear one.
  float outerDegrees = innerDegrees;
  if (left && right && back && innerDegrees != 0) {
    // Both front wheels square to lines through one point on the rear axle's line: the outer
    // wheel sits a track further from that centre, so it turns less.
    const Transform& self = *transform();
    // In the car's own space x runs across and z along it, so the distances hold whatever way the
    // car faces.
    const Vector3 l = self.InverseTransformPoint(left->transform()->position());
    const Vector3 r = self.InverseTransformPoint(right->transform()->position());
    const float wheelbase = 0.5f * (l.z + r.z) - self.InverseTransformPoint(back->transform()->position()).z;
    const float track = std::abs(r.x - l.x);
    if (wheelbase > 0) {
      // With a wheelbase of 2.5, a track of 1.5 and 30 degrees inside, the inner radius is about
      // 4.33 and the outer angle about 23.2 degrees. The sums use the size of the angle, and
      // copysign puts the side back.
      const float innerRadius = wheelbase / std::tan(std::abs(innerDegrees) * Math::Deg2Rad);
      outerDegrees = std::copysign(std::atan(wheelbase / (innerRadius + track)) * Math::Rad2Deg, innerDegrees);
    }
  }
  // Steering right (positive) makes the right wheel the inner one.
  if (left) left->SetSteerAngle(innerDegrees > 0 ? outerDegrees : innerDegrees);
  if (right) right->SetSteerAngle(innerDegrees > 0 ? innerDegrees : outerDegrees);
}

void CarController::Update() {
  for (const CarWheel* wheel : {&frontLeft, &frontRight, &rearLeft, &rearRight}) {
    // Placing a model needs both parts, but a wheel without a model still drives.
    if (!wheel->collider || !wheel->model) continue;
    Vector3 position;
    Quaternion rotation;
    wheel->collider->GetWorldPose(position, rotation);
    wheel->model->SetPositionAndRotation(position, rotation);
  }
}

void CarController::OnDisable() {
  // Only applied_ is replaced. input keeps its values, so on enabling again the car takes them up
  // unless a driver overwrites them.
  applied_ = CarInput::Stopped();
  SetWheels(applied_);
}

void CarController::Describe(Fields<CarController>& f) {
  f.Field("frontLeft", &CarController::frontLeft);
  f.Field("frontRight", &CarController::frontRight);
  f.Field("rearLeft", &CarController::rearLeft);
  f.Field("rearRight", &CarController::rearRight);
  f.Field("driveType", &CarController::driveType);
  f.Field("maxMotorTorque", &CarController::maxMotorTorque).Min(0).Unit("N m");
  f.Field("maxBrakeTorque", &CarController::maxBrakeTorque).Min(0).Unit("N m");
  f.Field("maxSteerAngle", &CarController::maxSteerAngle).Range(0, 80).Unit("deg");
  f.Field("topSpeed", &CarController::topSpeed).Min(0).Unit("m/s");
  f.Field("maxReverseSpeed", &CarController::maxReverseSpeed).Min(0).Unit("m/s");
  f.Field("input", &CarController::input);
}

// The motorbike's models, every frame: the wheels sit where their ground rays touch and spin
// with their colliders, the handlebar and fender turn with the front wheel, and the chassis
// pitches and leans with the body's rotation.

#include <algorithm>

#include "platform/math/conventions.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/time/time.h"
#include "player/brintak_ki_bike.h"

namespace {

// Degrees a wheel model turns per second per rpm.
constexpr float kBikeDegreesPerSecondPerRpm = 6;
constexpr float kBikePitchBlend = 5;
constexpr float kBikeLeanBlend = 3;
constexpr float kBikeMostPitch = 10;
constexpr float kBikeMostLean = 50;

}  // namespace

void BrintakKiBike::Update() {
  if (!Running()) return;
  WheelAlign();
  Lean();
}

void BrintakKiBike::WheelAlign() {
  WheelCollider& front = *FrontWheelCollider;
  if (FrontWheelTransform) AlignWheel(front, *FrontWheelTransform, RotationValue1, true);
  if (RearWheelTransform) AlignWheel(*RearWheelCollider, *RearWheelTransform, RotationValue2, false);
  const Quaternion mount = front.transform()->rotation();
  const Quaternion steered = mount * Math::Euler(0, front.steerAngle(), mount.z);
  if (SteeringHandlebar) SteeringHandlebar->SetRotation(steered);
  if (Fender) Fender->SetRotation(steered);
}

void BrintakKiBike::AlignWheel(WheelCollider& wheel, Transform& model, float& spin, bool front) {
  const float scale = transform()->localScale().y;
  const Transform& mount = *wheel.transform();
  const Vector3 origin = mount.TransformPoint(wheel.center());
  const Vector3 up = mount.up();
  RaycastHit hit;
  if (Physics::Raycast(origin, -up, hit, (wheel.suspensionDistance() + wheel.radius()) * scale)) {
    // The bike's own parts under the wheel (its layer) are no ground: the model stays put.
    if (hit.collider->gameObject()->layer() != Physics::NameToLayer("Bike")) {
      model.SetPosition(hit.point + up * wheel.radius() * scale);
      if (front && Fender) Fender->SetPosition(hit.point + up * (wheel.radius() + wheel.suspensionDistance()) * scale);
    }
  } else {
    model.SetPosition(origin - up * wheel.suspensionDistance() * scale);
  }
  spin += wheel.rpm() * kBikeDegreesPerSecondPerRpm * Time::deltaTime();
  const Quaternion rotation = mount.rotation();
  model.SetRotation(rotation * Math::Euler(spin, wheel.steerAngle(), rotation.z));
}

void BrintakKiBike::Lean() {
  const float dt = Time::deltaTime();
  const Vector3 spin = transform()->InverseTransformDirection(rigid->angularVelocity());
  const Vector3 velocity = transform()->InverseTransformDirection(rigid->velocity());
  verticalLean =
      std::clamp(Math::Lerp(verticalLean, spin.x * chassisVerticalLean, kBikePitchBlend * dt), -kBikeMostPitch, kBikeMostPitch);
  // Riding forward, a turn leans the chassis into it.
  const float side = velocity.z > 0 ? -1.0f : 1.0f;
  horizontalLean = std::clamp(Math::Lerp(horizontalLean, chassisHorizontalLean * side * spin.y, kBikeLeanBlend * dt),
                              -kBikeMostLean, kBikeMostLean);
  if (chassis) {
    Transform* body = chassis->transform();
    body->SetLocalRotation(
        Math::Euler(verticalLean, body->localRotation().y + rigid->angularVelocity().z, horizontalLean));
  }
  PlaceCenterOfMass();
}

// The motorbike's physics step: input, engine, brakes, gearbox, then the skid sound and the
// wheel-slip smoke. Everything here runs inside FixedUpdate, so the frame time is the fixed step.

#include <algorithm>
#include <cmath>

#include "platform/app/engine.h"
#include "platform/audio/audio_source.h"
#include "platform/fx/particle_system.h"
#include "platform/math/conventions.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/time/time.h"
#include "player/brintak_ki_bike.h"
#include "player/wheel_slip.h"

namespace {

constexpr float kBikeMetresPerSecondToKmh = 3.6f;
// Throttle within this of zero counts as released.
constexpr float kBikeReleasedThrottle = 0.05f;
// Released throttle drags both wheels with this share of the full brake.
constexpr float kBikeDragBrakeShare = 1.0f / 25.0f;
// Braking puts a fifth of the rear wheel's torque on the front.
constexpr float kBikeFrontBrakeShare = 1.0f / 5.0f;
// Pulling back reverses once the bike rolls backwards or stands (m/s forward at most); a bike
// at a standstill would otherwise hold on its brakes for good.
constexpr float kBikeStandstill = 0.1f;
// Reverse drives with a fifth of the engine's torque, and only below this speed (km/h).
constexpr float kBikeReverseTorqueShare = 1.0f / 5.0f;
constexpr float kBikeReverseTopSpeed = 10;
// The gearbox shifts up this close below the top revolutions and down this close above idle.
constexpr float kBikeShiftMargin = 500;
constexpr float kBikeShiftSeconds = 0.5f;
// Engine sound: its volume follows the throttle within these bounds, its pitch the revolutions.
constexpr float kBikeLeastEngineVolume = 0.35f;
constexpr float kBikeMostEngineVolume = 0.85f;
constexpr float kBikeEngineSoundBlend = 5;
// The start sound fades by this share of the frame time.
constexpr float kBikeStartFade = 1.0f / 5.0f;
// No skid sound below this speed (m/s).
constexpr float kBikeSkidSoundSpeed = 1;

}  // namespace

void BrintakKiBike::FixedUpdate() {
  if (!Running()) return;
  Inputs();
  Engine();
  Braking();
  ShiftGears();
  SkidAudio();
  EmitWheelSlip();
}

void BrintakKiBike::Inputs() {
  Speed = glm::length(rigid->velocity()) * kBikeMetresPerSecondToKmh;
  // A motorbike does not roll over: only its pitch and heading are kept.
  const Vector3 angles = transform()->eulerAngles();
  transform()->SetEulerAngles({angles.x, angles.y, 0});
  if (crashed) {
    motorInput = 0;
    steerInput = 0;
    reversing = false;
    return;
  }
  motorInput = Input::GetAxis("Vertical");
  if (changingGear) motorInput = std::clamp(motorInput, -1.0f, 0.0f);
  steerInput = Input::GetAxis("Horizontal");
  reversing = motorInput < 0 && transform()->InverseTransformDirection(rigid->velocity()).z < kBikeStandstill;
}

void BrintakKiBike::Engine() {
  const float dt = Time::deltaTime();
  WheelCollider& front = *FrontWheelCollider;
  WheelCollider& rear = *RearWheelCollider;

  // 1. The steering lock narrows with speed.
  const float towardHighSpeed = highSpeedSteerAngleAtSpeed > 0 ? Speed / highSpeedSteerAngleAtSpeed : 1.0f;
  SteerAngle = Math::Lerp(defsteerAngle, highSpeedSteerAngle, towardHighSpeed);
  front.SetSteerAngle(SteerAngle * steerInput);

  // 2. Revolutions from the wheels' speed, in the gear.
  EngineRPM = std::clamp((MinEngineRPM + gearShiftRate * std::abs(front.rpm() + rear.rpm())) / (currentGear + 1),
                         MinEngineRPM, std::max(MinEngineRPM, MaxEngineRPM));

  // 3.-5. The engine's sound follows throttle and revolutions; the start sound fades out.
  if (engineAudio) {
    engineAudio->volume = Math::Lerp(engineAudio->volume, std::clamp(motorInput, kBikeLeastEngineVolume, kBikeMostEngineVolume),
                                     kBikeEngineSoundBlend * dt);
    const float pitch = Math::Lerp(1, 2, (EngineRPM - MinEngineRPM / 1.5f) / (MaxEngineRPM + MinEngineRPM));
    engineAudio->pitch = Math::Lerp(engineAudio->pitch, pitch, kBikeEngineSoundBlend * dt);
  }
  if (engineStartAudio) engineStartAudio->volume -= dt * kBikeStartFade;

  // 6. Drive on the rear wheel; during a shift the torque holds where it was.
  if (Speed > maxSpeed) {
    rear.SetMotorTorque(0);
  } else if (!reversing && !changingGear) {
    const std::size_t gear = static_cast<std::size_t>(currentGear);
    const float curve = gear < engineTorqueCurve.size() ? engineTorqueCurve[gear].Evaluate(Speed) : 0.0f;
    rear.SetMotorTorque(EngineTorque * std::clamp(motorInput, 0.0f, 1.0f) * curve);
  }
  if (reversing) rear.SetMotorTorque(Speed < kBikeReverseTopSpeed ? EngineTorque * motorInput * kBikeReverseTorqueShare : 0.0f);
}

void BrintakKiBike::Braking() {
  WheelCollider& front = *FrontWheelCollider;
  WheelCollider& rear = *RearWheelCollider;
  if (std::abs(motorInput) <= kBikeReleasedThrottle) {
    brakingNow = false;
    front.SetBrakeTorque(Brake * kBikeDragBrakeShare);
    rear.SetBrakeTorque(Brake * kBikeDragBrakeShare);
  } else if (motorInput < 0 && !reversing) {
    brakingNow = true;
    front.SetBrakeTorque(Brake * std::abs(motorInput) * kBikeFrontBrakeShare);
    rear.SetBrakeTorque(Brake * std::abs(motorInput));
  } else {
    brakingNow = false;
    front.SetBrakeTorque(0);
    rear.SetBrakeTorque(0);
  }
}

void BrintakKiBike::ShiftGears() {
  if (currentGear < totalGears - 1 && !changingGear && EngineRPM > MaxEngineRPM - kBikeShiftMargin &&
      RearWheelCollider->rpm() >= 0)
    StartCoroutine(ChangingGear(currentGear + 1));
  // Every threshold below the speed starts its own change; the highest one ends last and stays.
  if (currentGear >= 1 && EngineRPM < MinEngineRPM + kBikeShiftMargin && !changingGear)
    for (std::size_t i = 0; i < gearSpeed.size(); ++i)
      if (Speed > gearSpeed[i]) StartCoroutine(ChangingGear(static_cast<int>(i)));
}

Routine BrintakKiBike::ChangingGear(int gear) {
  changingGear = true;
  if (!gearShiftingClips.empty())
    gearShiftingSound = CreateAudioSource("gearShiftingAudio", 5, 0.3f, AnyOf(gearShiftingClips), false, true, true);
  co_await WaitForSeconds(kBikeShiftSeconds);
  changingGear = false;
  currentGear = gear;
}

void BrintakKiBike::SkidAudio() {
  if (!skidAudio) return;
  WheelHit front, rear;
  FrontWheelCollider->GetGroundHit(front);
  RearWheelCollider->GetGroundHit(rear);
  if (WheelSlip::Skids(front, rear) && glm::length(rigid->velocity()) > kBikeSkidSoundSpeed) {
    const float loudness =
        std::abs(front.sidewaysSlip) + (std::abs(front.forwardSlip) + std::abs(rear.forwardSlip)) * 0.25f;
    skidAudio->volume = std::clamp(loudness, 0.0f, 1.0f);
  } else {
    skidAudio->volume = std::max(0.0f, skidAudio->volume - Time::deltaTime());
  }
}

// Each wheel smokes in proportion to how far it slips past the skid thresholds, and stops as
// soon as it grips again (or leaves the ground).
void BrintakKiBike::EmitWheelSlip() {
  WheelCollider* wheels[] = {FrontWheelCollider.get(), RearWheelCollider.get()};
  for (std::size_t i = 0; i < WheelParticles.size() && i < 2; ++i) {
    if (!WheelParticles[i]) continue;
    WheelHit hit;
    const float rate = wheels[i]->GetGroundHit(hit) ? WheelSlip::BeyondGrip(hit) * slipEmissionRate : 0.0f;
    for (ParticleSystem* smoke : WheelParticles[i]->GetComponentsInChildren<ParticleSystem>()) {
      smoke->emission.rateOverTime = rate;
      if (rate > 0 && !smoke->isPlaying()) smoke->Play(false);
    }
  }
}

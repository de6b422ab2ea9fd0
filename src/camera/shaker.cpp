/*
 * Start picks the first child and remembers its resting local position; Update then chooses a
 * goal, that rest position or a random point around it, and smooth-damps the child towards it.
 * StartShake only sets the flag and the timers, and Update does the moving.
 */
#include "camera/shaker.h"

#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"
#include "platform/math/random.h"
#include "platform/time/time.h"

namespace {
constexpr float kAmountFadePerFrame = 0.02f;
}

Shaker* Shaker::Instance() {
  if (!_instance) _instance = FindObjectOfType<Shaker>();
  return _instance.get();
}

void Shaker::StartShake() {
  startShake = true;
  time = shakeDuration;
  amount = shakeAmount;
}

// Without a child camTransform stays empty, and Update returns before it counts down or moves
// anything.
void Shaker::Start() {
  if (transform()->childCount() == 0) return;
  camTransform = transform()->GetChild(0);
  basePosition = camTransform->localPosition();
}

void Shaker::Update() {
  if (Input::GetButtonDown("Jump")) StartShake();
  if (!camTransform) return;
  const float dt = Time::deltaTime();
  const float smoothTime = shakeSpeed * dt;
  Vector3 goal = basePosition;
  if (startShake) {
    time -= dt;
    amount -= kAmountFadePerFrame;
    if (time <= 0) {
      // The last frame of a shake still jitters.
      startShake = false;
      time = 0;
      amount = shakeAmount;
    }
    // Offsets are taken from basePosition, not from the current position, so they cannot add up:
    // with shakeAmount 0.2 the goal stays within 0.2 units of rest.
    goal = basePosition + Random::insideUnitSphere() * shakeAmount;
  }
  // A smoothing time of 0 (shakeSpeed 0) reaches the goal within the frame; a paused frame
  // (dt 0) moves nothing.
  camTransform->SetLocalPosition(Math::SmoothDamp(camTransform->localPosition(), goal, shakeVelocity, smoothTime, dt));
}

void Shaker::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void Shaker::Describe(Fields<Shaker>& f) {
  f.Field("shakeDuration", &Shaker::shakeDuration).Min(0).Unit("s");
  f.Field("shakeSpeed", &Shaker::shakeSpeed).Min(0);
  f.Field("shakeAmount", &Shaker::shakeAmount).Min(0).Unit("units");
  f.Field("time", &Shaker::time).Unit("s");
  f.Field("amount", &Shaker::amount);
  f.Field("startShake", &Shaker::startShake);
  f.Field("basePosition", &Shaker::basePosition);
}

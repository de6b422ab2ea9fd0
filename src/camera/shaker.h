#pragma once
// Shaker: shakes a camera by jittering the local position of its object's first child for
// `shakeDuration` seconds, then eases the child back to where it rested. It moves only that
// child, so the rig's own motion is untouched. A "Jump" press or StartShake() starts a shake.

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/core/transform.h"

template <class T>
class Fields;

class Shaker : public Script {
 public:
  Ref<Transform> camTransform;
  float shakeDuration = 0.5f;
  /// Scales the smoothing time of the jitter (smoothing time = shakeSpeed x frame time).
  float shakeSpeed = 1;
  /// Radius of the random displacement, local units.
  float shakeAmount = 0.2f;
  float time = 0;
  /// Counts down while shaking; the displacement keeps the full shakeAmount.
  float amount = 0;
  bool startShake = false;
  Vector3 shakeVelocity{0.0f};
  Vector3 basePosition{0.0f};

  /// The shaker of the running scene, found on first use (and again once it is gone).
  static Shaker* Instance();
  /// Starts a shake, or restarts the running one from the full duration.
  void StartShake();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Describe(Fields<Shaker>& f);

 private:
  static inline Ref<Shaker> _instance;
};

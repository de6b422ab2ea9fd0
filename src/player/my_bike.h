#pragma once
// MyBike: a much simpler bike than BrintakKiBike. The plain "Vertical" axis pushes its body
// along its nose (mass-independent) and "Horizontal" turns it directly, faster the faster it
// goes; the wheel models only follow their colliders.

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/core/transform.h"

class Camera;
class Rigidbody;
class WheelCollider;
template <class T>
class Fields;

class MyBike : public Script {
 public:
  // --- settings ---
  /// Push in m/s² at full throttle; also divides the turn rate.
  float speed = 0;
  /// Degrees per second of turn at full steering, before the speed's share.
  float steerAmount = 0;
  Ref<WheelCollider> frontWheel;
  Ref<WheelCollider> rearWHeel;
  Ref<Transform> frontWheelTrans;
  Ref<Transform> rearWHeelTrans;

  // --- state ---
  float forward = 0;
  float turn = 0;
  Ref<Rigidbody> bikeRigibody;
  /// The main camera, taken before the first frame.
  Ref<Camera> Cam;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  static void Describe(Fields<MyBike>& f);
};

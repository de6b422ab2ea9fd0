#pragma once
// CameraHadler: the shooter's own over-the-shoulder rig: root (follows the character, turns with
// the look input) -> pivot (tilts, carries the shoulder offset) -> camera (pulled in or out along
// z). Aiming brings the camera close and follows faster; crouching lowers the pivot. A driver
// calls Init once, then Tick every frame and FixedTick every physics step.

#include <memory>

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/core/transform.h"

template <class T>
class Fields;

namespace MTP {

class InputHadler;
class StatesManager;

/// Tuning of the shooter camera.
struct CameraValues {
  /// Smoothing time of the look input, seconds; at 0.05 or below the input is used raw.
  float turnSmooth = 0.1f;
  float moveSpeed = 9;
  float aimSpeed = 25;
  /// Degrees per unit of look input per tick.
  float x_Speed = 8;
  float y_Speed = 8;
  float minAngle = -35;
  float maxAngle = 35;
  float normalZ = -3;
  float normalX = 3;
  float aimZ = -0.5f;
  float aimX = 0;
  float normalY = 0;
  float crouchY = 0;
  float adapSpeed = 9;

  static void Describe(Fields<CameraValues>& f);
};

class CameraHadler : public Script {
 public:
  Ref<Transform> camTrans;
  Ref<Transform> target;
  Ref<Transform> pivot;
  bool leftPivot = false;
  float delta = 0;
  float x = 0;
  float y = 0;
  float smoothX = 0;
  float smoothY = 0;
  float smoothXVelocity = 0;
  float smoothYVelocity = 0;
  float lookAngle = 0;
  float tiltAngle = 0;
  std::shared_ptr<CameraValues> values;
  Ref<StatesManager> states;

  /// Binds the rig to the character an input handler drives.
  void Init(InputHadler* inp);
  /// Turning; d in seconds.
  void Tick(float d);
  /// Offsets and following; d in seconds.
  void FixedTick(float d);

  static void Describe(Fields<CameraHadler>& f);

 private:
  void HandleRotations();
  void HandlePositions();
  void FollowTarget();
};

}  // namespace MTP

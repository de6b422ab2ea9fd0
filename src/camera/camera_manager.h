#pragma once
// CameraManager: the gameplay camera rig on the rig's root object. Layout fixed by the scene:
// rig root (turns about y) -> pivot (tilts about x) -> camera holder (moves along z) -> main
// camera. It follows `target` either in smooth chase mode (turns to the target's heading, the
// vehicle camera) or in controlled mode (lags behind, the player turns and tilts the view), pulls
// the camera in front of walls and blends distance, pivot and field of view to the active state.

#include <string>
#include <vector>

#include "camera/camera_state.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/core/transform.h"

class Camera;
template <class T>
class Fields;

class CameraManager : public Script {
 public:
  bool holdCamera = false;
  bool addDefualtAsNormal = false;
  Ref<Transform> target;
  std::string activeStateID;
  float moveSpeed = 5;
  float turnSpeed = 1.5f;
  float turnSpeedController = 5.5f;
  float turnSmooth = 0.1f;
  bool isController = false;
  bool isSmoothFollow = false;
  bool lockCursor = false;
  Ref<Transform> pivot;
  Ref<Transform> cameraTrans;
  /// The rig of the running scene; the last one created wins.
  static inline Ref<CameraManager> singelton;
  /// The wall-test rays hit only colliders on these layers.
  LayerMask ignoreLayers;
  Vector3 targetPosition{0.0f};
  Vector3 targetPosOffset{0.0f};
  float x = 0;
  float y = 0;
  float lookAngle = 0;
  float tiltAngle = 0;
  float offsetY = 0;
  float offsetX = 0;
  float smoothX = 0;
  float smoothY = 0;
  float smoothXvelocity = 0;
  float smoothYvelocity = 0;
  std::vector<CameraState> cameraStates;
  CameraState activeState;
  CameraState defualtState;
  int targetUpdate = 0;

  /// Switches to the first state named `id`; an unknown name or the active one changes nothing.
  void ChangeState(const std::string& id);
  /// Sets the follow mode (even for an unknown name), then switches.
  void ChangeState(const std::string& id, bool doSmoothCam);
  /// Sets the follow mode and the controller turn speed, then switches.
  void ChangeState(const std::string& id, bool doSmoothCam, bool iscontroller);
  /// The first state with that id, or nullptr (the pointer lives until cameraStates changes).
  const CameraState* GetState(const std::string& id) const;
  /// Whether Start found the main camera; an idle rig does nothing.
  bool ready() const { return camera_ != nullptr; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

  static void Describe(Fields<CameraManager>& f);

 private:
  void RunIn(UpdateType moment, float dt);
  void Tick(float dt);
  void SmoothChase(float dt);
  void TurnAndTilt(float dt);
  void BlendToState(float dt);
  Ref<Camera> camera_;
};

/*
 * Drives a camera rig of nested transforms, one tick at a time. Start finds the rig by walking up
 * from the main camera and records the scene's own distance and field of view as the default
 * state. The three frame callbacks all lead to RunIn, which lets through only the moment the
 * active state asks for. A tick first moves and turns the rig, by chasing the target or by player
 * input, and then blends pivot, distance and field of view toward the active state. ChangeState
 * only swaps the goals; the blending makes the change gradual.
 */
#include "camera/camera_manager.h"

#include <cmath>

#include "camera/camera_wall_test.h"
#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/fx/camera.h"
#include "platform/math/conventions.h"
#include "platform/time/time.h"

namespace {
// Share of the remaining gap closed per second, used for turning and for state blending: with dt
// 0.02 a tick closes 5 * 0.02 = 0.1 of what is left.
constexpr float kBlendRate = 5;
// The vehicle camera looks down a little, whatever the player's tilt was.
constexpr float kChaseTilt = 10;
// A wanted field of view below the floor is replaced, not raised to it: 0 becomes 2, while 1 stays
// 1.
constexpr float kFovFloor = 1;
constexpr float kFovReplacement = 2;
}  // namespace

void CameraManager::Awake() { singelton = this; }

// Needs the camera to have a parent and a grandparent. If either is missing, camera_ is cleared
// again so that ready() is false and RunIn does nothing.
void CameraManager::Start() {
  Camera* main = Camera::main();
  if (!main) {
    Debug::LogError("There is No Camera Taged as Main Camera");
    return;
  }
  camera_ = main;
  cameraTrans = main->transform()->parent();
  pivot = cameraTrans ? cameraTrans->parent() : nullptr;
  if (!cameraTrans || !pivot) {
    Debug::LogError("CameraManager on " + gameObject()->path() +
                    ": the main camera must sit under a camera holder under a pivot");
    camera_ = nullptr;
    return;
  }

  // Distance and field of view are taken from the scene before any tick changes them; states with
  // a useDefualt flag blend back to these values.
  defualtState = CameraState{};
  defualtState.id = "defualt";
  defualtState.minAngle = -5;
  defualtState.maxAngle = 60;
  defualtState.cameraFov = main->fieldOfView;
  defualtState.cameraZ = cameraTrans->localPosition().z;
  defualtState.pivotPosition = Vector3(0.0f);
  defualtState.updateType = UpdateType::Update;
  // Added at the end, and GetState returns the first match, so a "Normal" already in the list wins
  // over this copy.
  if (addDefualtAsNormal) {
    cameraStates.push_back(defualtState);
    cameraStates.back().id = "Normal";
  }
  activeState = defualtState;
  activeStateID = activeState.id;

  if (lockCursor) {
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
  }
  targetUpdate = 2;
  // These replace whatever follow mode the fields held before Start.
  isController = false;
  isSmoothFollow = true;
  // Without a "Truck" state in the list the rig stays in the default state set above.
  ChangeState("Truck");
}

// Copies the state, so later edits to cameraStates do not reach the active one, and asking for the
// same id again does not refresh it. The default state is not in the list under its own id, so its
// name finds nothing unless the list has such an entry.
void CameraManager::ChangeState(const std::string& id) {
  if (activeState.id == id) return;
  if (const CameraState* state = GetState(id)) {
    activeState = *state;
    activeStateID = activeState.id;
  }
}

void CameraManager::ChangeState(const std::string& id, bool doSmoothCam) {
  isSmoothFollow = doSmoothCam;
  ChangeState(id);
}

void CameraManager::ChangeState(const std::string& id, bool doSmoothCam, bool iscontroller) {
  isSmoothFollow = doSmoothCam;
  isController = iscontroller;
  ChangeState(id);
}

const CameraState* CameraManager::GetState(const std::string& id) const {
  for (const CameraState& state : cameraStates)
    if (state.id == id) return &state;
  return nullptr;
}

void CameraManager::Update() { RunIn(UpdateType::Update, Time::deltaTime()); }
void CameraManager::LateUpdate() { RunIn(UpdateType::LateUpdate, Time::deltaTime()); }
void CameraManager::FixedUpdate() { RunIn(UpdateType::FixedUpdate, Time::deltaTime()); }

// Tested against the active state at each callback, so a state change also moves the rig to
// another moment of the frame.
void CameraManager::RunIn(UpdateType moment, float dt) {
  if (!ready() || !pivot || !cameraTrans) return;
  if (activeState.updateType != moment) return;
  Tick(dt);
}

void CameraManager::Tick(float dt) {
  // Without a target, targetPosition keeps its last value and controlled mode goes on moving
  // toward it.
  if (target) targetPosition = target->position() + targetPosOffset;
  if (isSmoothFollow) {
    SmoothChase(dt);
  } else {
    transform()->SetPosition(Math::Lerp(transform()->position(), targetPosition, dt * moveSpeed));
    // holdCamera stops only turning and tilting; the rig still follows and blends.
    if (!holdCamera) TurnAndTilt(dt);
  }
  // Comes last because the wall probe starts from the pivot, which must already have this tick's
  // position and rotation.
  BlendToState(dt);
}

// Takes the target's position at once and eases only the rotation; moveSpeed and targetPosOffset
// play no part. lookAngle and tiltAngle are left alone, so controlled mode later resumes from
// them.
void CameraManager::SmoothChase(float dt) {
  // Chasing needs something to chase; without a target the rig only blends to its state.
  if (!target) return;
  Vector3 heading = target->forward();
  heading.y = 0;
  // A target pointing straight up or down has no flat heading, and normalizing a zero vector would
  // give NaN.
  heading = glm::length(heading) > 0 ? glm::normalize(heading) : Vec3::forward;
  pivot->SetLocalRotation(Math::Euler(kChaseTilt, 0, 0));
  transform()->SetPosition(target->position());
  transform()->SetRotation(Math::Slerp(transform()->rotation(), Math::LookRotation(heading), kBlendRate * dt));
}

void CameraManager::TurnAndTilt(float dt) {
  x = Input::GetAxis("Mouse X") + offsetX;
  y = Input::GetAxis("Mouse Y") + offsetY;
  const float speed = isController ? turnSpeedController : turnSpeed;
  // SmoothDamp carries its velocity between ticks in the two velocity fields. A turnSmooth of 0
  // uses the raw input instead.
  if (turnSmooth > 0) {
    smoothX = Math::SmoothDamp(smoothX, x, smoothXvelocity, turnSmooth, dt);
    smoothY = Math::SmoothDamp(smoothY, y, smoothYvelocity, turnSmooth, dt);
  } else {
    smoothX = x;
    smoothY = y;
  }

  // Not scaled by dt: the speed is degrees per unit of input, so 1.5 with a smoothed input of 2
  // adds 3 degrees.
  lookAngle += speed * smoothX;
  bool turn = true;
  if (lookAngle > 360) {
    lookAngle = 0;
  } else if (lookAngle < -360) {
    lookAngle = 0;
    turn = false;
  }
  if (turn) transform()->SetRotation(Math::Slerp(transform()->rotation(), Math::Euler(0, lookAngle, 0), kBlendRate * dt));

  // Pushing the input up tilts the view up (a negative pitch).
  tiltAngle -= speed * smoothY;
  // minAngle is negated: with -5 and 60 the tilt stays within 5..60, so the view keeps looking
  // down by at least 5 degrees.
  tiltAngle = Math::Clamp(tiltAngle, -activeState.minAngle, activeState.maxAngle);
  pivot->SetLocalRotation(Math::Euler(tiltAngle, 0, 0));
}

void CameraManager::BlendToState(float dt) {
  const float t = kBlendRate * dt;
  const CameraState& s = activeState;

  const Vector3 pivotGoal = s.useDefualtPosition ? defualtState.pivotPosition : s.pivotPosition;
  pivot->SetLocalPosition(Math::Lerp(pivot->localPosition(), pivotGoal, t));

  const float wantedZ = s.useDefualtCameraZ ? defualtState.cameraZ : s.cameraZ;
  CameraWallProbe probe;
  // Read after the pivot moved above, so the probe looks back from where the pivot is now.
  probe.origin = pivot->position();
  probe.back = -pivot->forward();
  probe.right = cameraTrans->right();
  probe.up = cameraTrans->up();
  probe.layers = ignoreLayers;
  const float allowedZ = CameraAllowedZ(probe, wantedZ);
  Vector3 holder = cameraTrans->localPosition();
  // Only z is changed, and it eases toward the allowed distance instead of jumping there.
  holder.z = Math::Lerp(holder.z, allowedZ, t);
  cameraTrans->SetLocalPosition(holder);

  float wantedFov = s.useDefualtFov ? defualtState.cameraFov : s.cameraFov;
  if (wantedFov < kFovFloor) wantedFov = kFovReplacement;
  if (camera_) camera_->fieldOfView = Math::Lerp(camera_->fieldOfView, wantedFov, t);

  // Only mirrors the active state. RunIn reads activeState.updateType, so setting targetUpdate
  // does not change when the rig runs.
  targetUpdate = static_cast<int>(s.updateType);
}

// pivot and cameraTrans are left out because Start derives them from the main camera.
// activeStateID and targetUpdate are listed, but Start overwrites both.
void CameraManager::Describe(Fields<CameraManager>& f) {
  f.Field("holdCamera", &CameraManager::holdCamera);
  f.Field("addDefualtAsNormal", &CameraManager::addDefualtAsNormal);
  f.Field("target", &CameraManager::target);
  f.Field("activeStateID", &CameraManager::activeStateID);
  f.Field("moveSpeed", &CameraManager::moveSpeed).Min(0).Unit("1/s");
  f.Field("turnSpeed", &CameraManager::turnSpeed).Unit("deg per input");
  f.Field("turnSpeedController", &CameraManager::turnSpeedController).Unit("deg per input");
  f.Field("turnSmooth", &CameraManager::turnSmooth).Unit("s");
  f.Field("isController", &CameraManager::isController);
  f.Field("isSmoothFollow", &CameraManager::isSmoothFollow);
  f.Field("lockCursor", &CameraManager::lockCursor);
  f.Field("ignoreLayers", &CameraManager::ignoreLayers);
  f.Field("targetPosition", &CameraManager::targetPosition);
  f.Field("targetPosOffset", &CameraManager::targetPosOffset);
  f.Field("lookAngle", &CameraManager::lookAngle).Unit("deg");
  f.Field("tiltAngle", &CameraManager::tiltAngle).Unit("deg");
  f.Field("cameraStates", &CameraManager::cameraStates);
  f.Field("targetUpdate", &CameraManager::targetUpdate);
}

void CameraState::Describe(Fields<CameraState>& f) {
  f.Field("id", &CameraState::id);
  f.Field("minAngle", &CameraState::minAngle).Unit("deg");
  f.Field("maxAngle", &CameraState::maxAngle).Unit("deg");
  f.Field("useDefualtPosition", &CameraState::useDefualtPosition);
  f.Field("pivotPosition", &CameraState::pivotPosition);
  f.Field("useDefualtCameraZ", &CameraState::useDefualtCameraZ);
  f.Field("cameraZ", &CameraState::cameraZ).Unit("units");
  f.Field("useDefualtFov", &CameraState::useDefualtFov);
  // The range admits 0, which BlendToState turns into its replacement value.
  f.Field("cameraFov", &CameraState::cameraFov).Range(0, 179).Unit("deg");
  f.Field("updateType", &CameraState::updateType);
}

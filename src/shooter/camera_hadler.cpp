/*
 * Steers the rig along two separate paths. Tick turns mouse axes into stored yaw and tilt angles
 * and writes them to the root and pivot; FixedTick reads the character's aiming and crouching
 * flags and eases the offsets and the root position toward the matching tuning values. Init has to
 * find the character and the rig's children first, and values must be set, or both ticks do
 * nothing.
 */
#include "shooter/camera_hadler.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/math/conventions.h"
#include "shooter/input_hadler.h"
#include "shooter/states_manager.h"

namespace MTP {

namespace {
constexpr float kRawInputSmoothing = 0.05f;
// At a 0.02 s step the offsets close 9 * 0.02 = 0.18 of their gap, so a shoulder offset going from
// 3 to 0 is at 2.46 after one step.
constexpr float kOffsetRate = 9;
}  // namespace

// Takes the rig by child order: the first child is the pivot and its first child the camera
// holder. Reordering them in the scene changes what gets moved. A missing child leaves a null
// reference, which the ticks check.
void CameraHadler::Init(InputHadler* inp) {
  if (!inp || !inp->states) return;
  states = inp->states;
  target = states->transform();
  pivot = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
  camTrans = pivot && pivot->childCount() > 0 ? pivot->GetChild(0) : nullptr;
}

void CameraHadler::Tick(float d) {
  delta = d;
  if (!target || !values || !pivot) return;
  HandleRotations();
}

void CameraHadler::HandleRotations() {
  const float h = Input::GetAxis("Mouse X");
  const float v = Input::GetAxis("Mouse Y");
  // Above the threshold the axes are damped, with the velocity members carrying the damping state
  // between calls. At or below it they pass straight through.
  if (values->turnSmooth > kRawInputSmoothing) {
    smoothX = Math::SmoothDamp(smoothX, h, smoothXVelocity, values->turnSmooth, delta);
    smoothY = Math::SmoothDamp(smoothY, v, smoothYVelocity, values->turnSmooth, delta);
  } else {
    smoothX = h;
    smoothY = v;
  }
  // The input is not scaled by time: an axis value of 0.5 with x_Speed 8 turns the rig 4 degrees
  // in that tick.
  lookAngle += smoothX * values->x_Speed;
  transform()->SetRotation(Math::Euler(0, lookAngle, 0));
  // Pushing the look input up tilts the view up.
  tiltAngle -= smoothY * values->y_Speed;
  // Clamping the stored angle, not just the applied one, means input past the limit is not saved
  // up: at 35 degrees the first opposite push moves the view at once. minAngle must not exceed
  // maxAngle, as std::clamp requires.
  tiltAngle = std::clamp(tiltAngle, values->minAngle, values->maxAngle);
  // The tilt is local, so it adds to the root's yaw without replacing it.
  pivot->SetLocalRotation(Math::Euler(tiltAngle, 0, 0));
}

void CameraHadler::FixedTick(float d) {
  delta = d;
  if (!target || !values || !pivot || !camTrans || !states) return;
  HandlePositions();
  FollowTarget();
}

// Picks the wanted offsets from the character's flags; aiming chooses x and z, crouching chooses
// y, so the two combine freely.
void CameraHadler::HandlePositions() {
  const bool aiming = states->states.isAiming;
  float wantedX = aiming ? values->aimX : values->normalX;
  // Mirrors the offset to the other shoulder, 3 becoming -3; an offset of 0 stays centred.
  if (leftPivot) wantedX = -wantedX;
  const float wantedY = states->states.isCrouching ? values->crouchY : values->normalY;
  const float wantedZ = aiming ? values->aimZ : values->normalZ;
  const float t = delta * kOffsetRate;

  const Vector3 p = pivot->localPosition();
  // The pivot eases in x and y and the camera below in z only, each keeping its other coordinates
  // as placed in the scene.
  pivot->SetLocalPosition(Math::Lerp(p, Vector3(wantedX, wantedY, p.z), t));
  const Vector3 c = camTrans->localPosition();
  camTrans->SetLocalPosition(Math::Lerp(c, Vector3(c.x, c.y, wantedZ), t));
}

// The root covers a fraction of the remaining distance each step and so trails a moving character.
// With the default values at 0.02 s that is 0.18 normally and 0.5 while aiming.
void CameraHadler::FollowTarget() {
  const float speed = states->states.isAiming ? values->aimSpeed : values->moveSpeed;
  transform()->SetPosition(Math::Lerp(transform()->position(), target->position(), speed * delta));
}

void CameraValues::Describe(Fields<CameraValues>& f) {
  f.Field("turnSmooth", &CameraValues::turnSmooth).Min(0).Unit("s");
  f.Field("moveSpeed", &CameraValues::moveSpeed).Min(0).Unit("1/s");
  f.Field("aimSpeed", &CameraValues::aimSpeed).Min(0).Unit("1/s");
  f.Field("x_Speed", &CameraValues::x_Speed).Unit("deg per input");
  f.Field("y_Speed", &CameraValues::y_Speed).Unit("deg per input");
  f.Field("minAngle", &CameraValues::minAngle).Unit("deg");
  f.Field("maxAngle", &CameraValues::maxAngle).Unit("deg");
  f.Field("normalZ", &CameraValues::normalZ);
  f.Field("normalX", &CameraValues::normalX);
  f.Field("aimZ", &CameraValues::aimZ);
  f.Field("aimX", &CameraValues::aimX);
  f.Field("normalY", &CameraValues::normalY);
  f.Field("crouchY", &CameraValues::crouchY);
  f.Field("adapSpeed", &CameraValues::adapSpeed);
}

void CameraHadler::Describe(Fields<CameraHadler>& f) {
  f.Field("leftPivot", &CameraHadler::leftPivot);
  f.Field("values", &CameraHadler::values);
  f.Field("lookAngle", &CameraHadler::lookAngle).Unit("deg");
  f.Field("tiltAngle", &CameraHadler::tiltAngle).Unit("deg");
}

}  // namespace MTP

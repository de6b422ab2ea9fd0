/*
 * Turns the aim point, aiming flag and move amount held by the states manager into a character's
 * procedural pose. Init must run first, since it stores the states manager and builds the pivot
 * that the other passes test for; EquipWeapon then supplies the hand targets and the gun. The
 * root-motion pass turns the pivot, and because both hand targets are its children, the IK pass
 * reads world poses that already follow the aim. Recoil moves only the right target's local pose,
 * so it adds to the aim instead of competing with it.
 */
#include "shooter/animator_hook.h"

#include "platform/anim/animator.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"
#include "platform/physics/physics.h"
#include "shooter/states_manager.h"
#include "shooter/weapon_hook.h"

namespace MTP {

namespace {
// These rates are multiplied by the tick's seconds to give a blend factor. At 0.02 s the pivot
// closes 15 * 0.02 = 0.3 of its remaining turn, and a hand weight 9 * 0.02 = 0.18 of its remaining
// gap.
constexpr float kPivotTurnRate = 15;
constexpr float kLookRate = 3;
constexpr float kHandRate = 9;
constexpr float kFootRate = 9;
constexpr float kLookLimit = 80;   // degrees off the facing beyond which the head stops looking
constexpr float kHandLimit = 90;   // degrees off the facing beyond which the gun hand lets go
constexpr float kRecoilRate = 5;   // curve time per second
constexpr float kRecoilPitch = 90; // degrees for 1.0 on the pitch curve
// The foot ray starts 0.4 above the foot bone and is 0.6 long, so it reaches 0.2 below the bone.
// It finds a step the foot has sunk into as well as ground slightly beneath it.
constexpr float kFootRayRaise = 0.4f;
constexpr float kFootRayLength = 0.6f;
constexpr float kFootLift = 0.1f;
constexpr float kChestHeight = 1.4f;

float Blend(float weight, float goal, float factor) { return Math::Lerp(weight, goal, factor); }
}  // namespace

// The right-hand target is created here because it belongs to the character, while the left one
// comes with each gun in EquipWeapon. Without an animator the bones stay null, and the passes that
// need them return early.
void AnimatorHook::Init(StatesManager* st) {
  states = st;
  anim = st->anim;
  GameObject* pivot = CreateGameObject("Aim Pivot");
  pivot->transform()->SetParent(transform(), false);
  aimPivot = pivot->transform();
  GameObject* right = CreateGameObject("Right Hand Target");
  right->transform()->SetParent(aimPivot.get(), false);
  rh_target = right->transform();
  if (anim) {
    shoulder = anim->GetBoneTransform(HumanBodyBones::RightShoulder);
    l_foot = anim->GetBoneTransform(HumanBodyBones::LeftFoot);
    r_foot = anim->GetBoneTransform(HumanBodyBones::RightFoot);
  }
  // Seeds an aim point one unit ahead at chest height, so the first passes have a direction to
  // turn toward before a driver writes its own.
  Vector3 aim = transform()->position() + transform()->forward();
  aim.y += kChestHeight;
  st->inp.aimPosition = aim;
}

// Leaves everything as it was when the gun or its weapon data is missing, so a curWeapon set here
// has non-null weaponActual, which Tick dereferences unchecked. A gun without a left-hand target
// keeps the previous lh_target.
void AnimatorHook::EquipWeapon(const std::shared_ptr<RunTimeWeapons>& rw) {
  if (!rw || !rw->weaponActual) return;
  const Weapon& w = *rw->weaponActual;
  if (rw->wHook && rw->wHook->leftHandIk) {
    lh_target = rw->wHook->leftHandIk;
    // Reparenting without keeping the world pose makes the local position and angles below
    // relative to the pivot.
    lh_target->SetParent(aimPivot.get(), false);
    if (w.o_h_IK) {
      lh_target->SetLocalPosition(w.o_h_IK->pos);
      lh_target->SetLocalEulerAngles(w.o_h_IK->rot);
    }
  }
  if (rh_target && w.m_h_IK) {
    rh_target->SetLocalPosition(w.m_h_IK->pos);
    rh_target->SetLocalEulerAngles(w.m_h_IK->rot);
  }
  curWeapon = rw;
}

// A shot fired during a running recoil does not restart it; the kick under way plays to its end
// first.
void AnimatorHook::RecoilAnim() {
  if (recoilInit || !curWeapon || !curWeapon->weaponActual) return;
  const Weapon& w = *curWeapon->weaponActual;
  // The rest pose comes from the weapon data, not from the target's current pose, so repeated
  // recoils cannot accumulate drift.
  basePosition = w.m_h_IK ? w.m_h_IK->pos : Vector3(0.0f);
  baseRotation = w.m_h_IK ? w.m_h_IK->rot : Vector3(0.0f);
  recoilT = 0;
  recoilInit = true;
  offsetPosition = Vector3(0.0f);
}

void AnimatorHook::Tick() {
  if (!recoilInit || !states || !curWeapon || !rh_target) return;
  const Weapon& w = *curWeapon->weaponActual;
  // recoilSpeed is the curve time at which the recoil ends, not a rate. With recoilSpeed 1 and
  // ticks of 0.02 s, recoilT grows by 0.1 a tick, so the kick lasts about 0.2 s.
  recoilT += states->delta * kRecoilRate;
  if (recoilT > w.recoilSpeed) {
    // This step still shows the curves' final pose.
    recoilT = w.recoilSpeed;
    recoilInit = false;
  }
  // The Z curve shifts the hand along the pivot's forward axis, and the Y curve pitches it: a
  // value of 0.1 gives 9 degrees. Both are added to the rest pose, so curves ending at 0 bring the
  // hand back exactly.
  offsetPosition = Vector3(0, 0, w.recoilZ.Evaluate(recoilT));
  offsetRotation = Vector3(kRecoilPitch * w.recoilY.Evaluate(recoilT), 0, 0);
  rh_target->SetLocalPosition(basePosition + offsetPosition);
  rh_target->SetLocalEulerAngles(baseRotation + offsetRotation);
}

void AnimatorHook::OnAnimatorMove() {
  // Taking this pass keeps the clips from moving the character: only its body does.
  if (!states || !aimPivot || !shoulder) return;
  // The position is set before the aim direction is measured, because that direction starts at the
  // pivot.
  aimPivot->SetPosition(shoulder->position());
  const Vector3 toAim = states->inp.aimPosition - aimPivot->position();
  // An aim point exactly on the shoulder gives no direction to look along, so the pivot keeps its
  // last rotation.
  if (glm::length(toAim) <= 0) return;
  aimPivot->SetRotation(Math::Slerp(aimPivot->rotation(), Math::LookRotation(toAim), states->delta * kPivotTurnRate));
}

// Moves each weight except b_weight gradually toward its goal, so limbs ease in and out instead of
// snapping. It relies on the caller having checked states and aimPivot.
void AnimatorHook::UpdateWeights() {
  const bool aiming = states->states.isAiming;
  // The angle is measured from the character's facing to the aim point as seen from the pivot. At
  // 85 degrees the head is already letting go (limit 80) while the gun hand still holds (limit
  // 90).
  const float angle = Math::Angle(transform()->forward(), states->inp.aimPosition - aimPivot->position());
  const float d = states->delta;
  b_weight = aiming ? 1.0f : 0.3f;
  l_weight = Blend(l_weight, angle < kLookLimit ? 1.0f : 0.0f, d * kLookRate);
  o_h_weight = Blend(o_h_weight, aiming && !disable_o_hand ? 1.0f : 0.0f, d * kHandRate);
  const bool letGo = angle > kHandLimit || disable_m_hand || !aiming;
  m_h_weight = Blend(m_h_weight, letGo ? 0.0f : 1.0f, d * kHandRate);
  // Feet are planted only while nearly still; above 0.05 move amount the weight fades so the walk
  // clips can lift them.
  f_weight = Blend(f_weight, states->inp.moveAmount > 0.05f ? 0.0f : 1.0f, d * kFootRate);
}

// Weights are refreshed first so the goals set below use this pass's values. Hand goals are
// skipped while their target is missing, for instance before a gun has been equipped.
void AnimatorHook::OnAnimatorIK(int) {
  if (!states || !anim || !aimPivot) return;
  UpdateWeights();

  anim->SetLookAtWeight(l_weight, b_weight, 1, 1, 1);
  anim->SetLookAtPosition(states->inp.aimPosition);

  if (lh_target) {
    anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, o_h_weight);
    anim->SetIKRotationWeight(AvatarIKGoal::LeftHand, o_h_weight);
    anim->SetIKPosition(AvatarIKGoal::LeftHand, lh_target->position());
    anim->SetIKRotation(AvatarIKGoal::LeftHand, lh_target->rotation());
  }
  if (rh_target) {
    anim->SetIKPositionWeight(AvatarIKGoal::RightHand, m_h_weight);
    anim->SetIKRotationWeight(AvatarIKGoal::RightHand, m_h_weight);
    anim->SetIKPosition(AvatarIKGoal::RightHand, rh_target->position());
    anim->SetIKRotation(AvatarIKGoal::RightHand, rh_target->rotation());
  }
  FootIK(l_foot, static_cast<int>(AvatarIKGoal::LeftFoot));
  FootIK(r_foot, static_cast<int>(AvatarIKGoal::RightFoot));
}

// Plants one foot on the ground found beneath it. The goal arrives as an int and is cast back to
// AvatarIKGoal.
void AnimatorHook::FootIK(const Ref<Transform>& foot, int goal) {
  if (!foot) return;
  const auto which = static_cast<AvatarIKGoal>(goal);
  RaycastHit hit;
  // The character's own parts are triggers; the feet stand on real ground only.
  if (Physics::Raycast(foot->position() + Vec3::up * kFootRayRaise, Vec3::down, hit, kFootRayLength,
                       states->ignoreGroundCheckLayers)) {
    // Only the position is driven, so the foot keeps the rotation of its clip. The goal sits 0.1
    // above the hit because it places the ankle bone, not the sole.
    anim->SetIKPositionWeight(which, f_weight);
    anim->SetIKPosition(which, hit.point + Vec3::up * kFootLift);
  }
}

void AnimatorHook::Describe(Fields<AnimatorHook>& f) {
  f.Field("m_h_weight", &AnimatorHook::m_h_weight);
  f.Field("o_h_weight", &AnimatorHook::o_h_weight);
  f.Field("l_weight", &AnimatorHook::l_weight);
  f.Field("b_weight", &AnimatorHook::b_weight);
  f.Field("f_weight", &AnimatorHook::f_weight);
  f.Field("disable_o_hand", &AnimatorHook::disable_o_hand);
  f.Field("disable_m_hand", &AnimatorHook::disable_m_hand);
  f.Field("recoilT", &AnimatorHook::recoilT);
  f.Field("recoilInit", &AnimatorHook::recoilInit);
}

}  // namespace MTP

// StatesManager: the ticks: ground probe, facing, animation parameters, controllers, hover,
// movement, footsteps, wings and the shot logic.
#include <algorithm>

#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/fx/line_renderer.h"
#include "platform/math/conventions.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "shooter/animator_hook.h"
#include "shooter/states_manager.h"
#include "shooter/weapon_hook.h"

namespace MTP {

namespace {
constexpr float kProbeRaise = 0.6f;
constexpr float kGroundProbeLength = 0.7f;
constexpr float kStandingDrag = 4;
constexpr float kMovingThreshold = 0.05f;
constexpr float kParameterDamp = 0.15f;
constexpr float kLaserLength = 30;
constexpr float kMaxWingTilt = 0.6f;
}  // namespace

void StatesManager::Tick(float d) {
  // Init sets ready_ only once the animator, speeds, hook and body all exist, so the methods
  // called from here use anim, stats and animHook without null checks.
  if (!ready_ || isdead) return;
  delta = d;
  if (curState == CharStates::normal) {
    if (debugAim) states.isAiming = true;
    // Chosen before HandleAnimations so the parameters go into the controller that will play them.
    // While flying, FixedTick makes this choice instead.
    UseController("TPSAnimatorContoller", onFootController_, onFootLooked_);
    states.onGround = OnGround();
  } else if (curState != CharStates::flying) {
    // In any other state the character neither turns nor shoots, and attackTimer stands still.
    return;
  }
  HandleRotation();
  HandleAnimations();
  HandleAttacking();
}

void StatesManager::FixedTick(float d) {
  if (!ready_ || isdead) return;
  delta = d;
  if (curState == CharStates::flying) {
    Hover();
    UseController("SwimmingAnimator", flyingController_, flyingLooked_);
    // The layer count is checked because a controller may have no aiming layer.
    if (anim->layerCount() > kAimLayer) anim->SetLayerWeight(kAimLayer, states.isAiming ? 1.0f : 0.0f);
    if (states.isAiming) MovementAiming();
    else MovementNormal();
  } else if (curState == CharStates::normal) {
    // Probed again each physics step, so drag and velocity follow the ground as it is now and not
    // as the last frame saw it. The flying branch does not probe: its movement acts on the
    // onGround value already in states.
    states.onGround = OnGround();
    if (states.isAiming) MovementAiming();
    else MovementNormal();
  }
}

bool StatesManager::OnGround() {
  // The character's own ragdoll parts are triggers riding along; queries pass through them.
  const Vector3 origin = transform()->position() + Vec3::up * kProbeRaise;
  RaycastHit hit;
  // With the feet at y = 2 the ray runs from 2.6 down to 1.9. Ground at 2.3 lifts the character by
  // 0.3, and ground at 1.95 lowers it by 0.05, which keeps it on small steps and slopes.
  if (Physics::Raycast(origin, Vec3::down, hit, kGroundProbeLength)) {
    transform()->SetPosition(hit.point);
    return true;
  }
  return false;
}

void StatesManager::UseController(const char* name, std::shared_ptr<const AnimatorController>& cache, bool& looked) {
  // Looked up once per name: the same asset as loading it every tick, without the lookups.
  if (!looked) {
    // A failed load is remembered too: cache stays null, is not looked up again, and
    // HandleAnimations then does nothing.
    cache = Resources::Load<AnimatorController>(name);
    looked = true;
  }
  // Setting the controller again on each call would keep resetting its parameters, so an unchanged
  // one is left alone.
  if (anim->runtimeAnimatorController() == cache) return;
  anim->SetController(cache);
  // A new controller starts from its default parameters: the equipped gun's kind goes in again.
  const std::shared_ptr<RunTimeWeapons>& weapon = weaponManager.curWeapon;
  if (cache && weapon && anim->HasParameter("weaponType")) anim->SetInteger("weaponType", weapon->weaponActual->weaponType);
}

void StatesManager::HandleRotation() {
  // Off aim the character faces where it moves; while aiming, the rotateDirection given by the
  // driver stands, so it can walk one way and face another.
  if (!states.isAiming) inp.rotateDirection = inp.moveDirection;
  Vector3 dir(inp.rotateDirection.x, 0, inp.rotateDirection.z);
  // A zero vector has no heading to look along, so without input the current facing becomes the
  // goal.
  if (dir == Vector3(0.0f)) dir = transform()->forward();
  const Quaternion goal = Math::LookRotation(dir);
  // Covers a share of the remaining turn: rotateSpeed 8 with a delta of 0.02 closes 16% of it per
  // tick, so the turn slows as it nears the goal.
  transform()->SetRotation(Math::Slerp(transform()->rotation(), goal, stats->rotateSpeed * delta));
}

void StatesManager::HandleAnimations() {
  if (!anim->runtimeAnimatorController()) return;
  anim->SetBool("sprint", states.isRunning);
  anim->SetBool("aim", states.isAiming);
  anim->SetBool("crouch", states.isCrouching);
  anim->SetBool("onAir", !states.onGround);
  anim->SetFloat("moveAmount", inp.moveAmount, kParameterDamp, delta);
  // Aiming can move sideways or backwards, so both axes are passed on. Otherwise the body turns
  // into its movement, and the amount alone drives the forward axis while the sideways one eases
  // to 0.
  if (states.isAiming) {
    anim->SetFloat("horizontal", inp.horizontal, kParameterDamp, delta);
    anim->SetFloat("vertical", inp.vertical, kParameterDamp, delta);
  } else {
    anim->SetFloat("vertical", inp.moveAmount, kParameterDamp, delta);
    anim->SetFloat("horizontal", 0, kParameterDamp, delta);
  }
}

void StatesManager::HandleAttacking() {
  const std::shared_ptr<RunTimeWeapons>& weapon = weaponManager.curWeapon;
  if (!weapon || !weapon->wHook || !weapon->wHook->laserPoint) return;
  WeaponHook& hook = *weapon->wHook;
  const float fireRate = weapon->weaponActual->fireRate;

  // The laser shows while aiming once the gun is nearly ready again.
  const Vector3 origin = hook.laserPoint->position();
  const Vector3 direction = hook.laserPoint->forward();
  if (hook.laserLine) {
    // With a fireRate of 0.5 the laser returns once more than 0.4 seconds have passed since the
    // last shot.
    hook.laserLine->SetEnabled(states.isAiming && attackTimer > fireRate - 0.1f);
    if (states.isAiming) {
      hook.laserLine->SetPositionCount(2);
      hook.laserLine->SetPosition(0, origin);
      hook.laserLine->SetPosition(1, origin + direction * kLaserLength);
    }
  }

  // Time builds up whether or not the trigger is held, so the first shot after a pause needs no
  // wait.
  attackTimer += delta;
  if (states.isShooting && attackTimer > fireRate) {
    animHook->RecoilAnim();
    hook.Shoot();
    weapon->curAmmo -= 1;  // ammunition is counted but never limits firing
    // Restarting from 0 drops the excess, so shots fall on whole ticks: a fireRate of 0.1 with
    // ticks of 0.04 fires every third tick, 0.12 seconds apart.
    attackTimer = 0;
  }
}

void StatesManager::Hover() {
  const Vector3 origin = transform()->position() + Vec3::up * kProbeRaise;
  RaycastHit hit;
  if (Physics::Raycast(origin, Vec3::down, hit, flyingHeight, ignoreGroundCheckLayers)) {
    // The push fades linearly to nothing at flyingHeight, measured from the raised origin. With
    // height 5, distance 4 and force 200, lift is 0.2 and the acceleration 40 upwards. A
    // flyingHeight of 0 would divide by zero.
    const float lift = (flyingHeight - hit.distance) / flyingHeight;
    rigid->AddForce(Vec3::up * lift * flyingForce, ForceMode::Acceleration);
  }
}

void StatesManager::ApplyDrag() {
  // Called before the movement methods test onGround, so that a character in the air also gets its
  // drag cleared and falls unbraked.
  const bool braking = inp.moveAmount <= kMovingThreshold && states.onGround;
  rigid->SetDrag(braking ? kStandingDrag : 0);
}

void StatesManager::MovementNormal() {
  ApplyDrag();
  // In the air the velocity is left alone, so a jump or fall keeps its momentum.
  if (!states.onGround) return;
  float speed = states.isRunning ? stats->runSpeed : stats->moveSpeed;
  // Comes after the run choice, so crouching overrides running.
  if (states.isAiming || states.isCrouching) speed = stats->aimSpeed;
  if (CompareTag("Player")) FootStepSound(speed);
  rigid->SetVelocity(inp.moveDirection * (speed * inp.moveAmount));
  if (states.isFlying) TiltWings();
}

void StatesManager::MovementAiming() {
  ApplyDrag();
  if (!states.onGround) return;
  // Unlike MovementNormal this does not scale by moveAmount; the length of moveDirection alone
  // slows or stops the character.
  rigid->SetVelocity(inp.moveDirection * stats->aimSpeed);
}

void StatesManager::FootStepSound(float speed) {
  AudioSource* source = footsteps_.get();
  if (!source) return;
  if (inp.moveAmount > 0.1f && inp.moveAmount < speed + 0.1f) {
    if (LevelManager* level = level_.get()) source->clip = states.isFlying ? level->flyingSound : level->groundMoveSound;
    source->SetEnabled(true);
    source->loop = true;
    source->pitch = inp.moveAmount + soundSync;
  } else {
    source->SetEnabled(false);
    source->loop = false;
  }
}

void StatesManager::TiltWings() {
  if (!gotWings) {
    // Set before the search, so a model without wings is searched only once.
    gotWings = true;
    // The wings sit at a fixed place in the model: child 1, its child 2, then first children.
    Transform* t = activeModel ? activeModel->transform() : nullptr;
    const int path[] = {1, 2, 0, 0, 0, 0};
    for (int index : path) {
      // A missing child ends the walk with null, which leaves wings empty and the tilt skipped.
      if (!t || t->childCount() <= static_cast<std::size_t>(index)) {
        t = nullptr;
        break;
      }
      t = t->GetChild(static_cast<std::size_t>(index));
    }
    wings = t ? t->gameObject() : nullptr;
  }
  if (!wings) return;
  Quaternion q = wings->transform()->localRotation();
  q.x = std::clamp(inp.moveAmount, 0.0f, kMaxWingTilt);
  wings->transform()->SetLocalRotation(q);
}

}  // namespace MTP

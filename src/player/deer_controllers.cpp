/*
 * Steers the unicorn form as a small state machine on curState. Each physics step reads the stick;
 * the normal and flying states then run movement, rotation and turrets in that order, because
 * rotation turns toward the heading that movement leaves in move. The ground flag, the stick
 * strength and delta are shared fields, so in the normal state the ground probe has to come before
 * movement. The frame update repeats that probe in the normal state and feeds the animator.
 */
#include "player/deer_controllers.h"

#include <algorithm>

#include "camera/camera_manager.h"
#include "core/game_manager.h"
#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/math/conventions.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"
#include "player/character.h"
#include "player/health.h"
#include "player/turret.h"

void DeerStates::Describe(Fields<DeerStates>& f) {
  f.Field("onGround", &DeerStates::onGround);
  f.Field("isShooting", &DeerStates::isShooting);
  f.Field("isAiming", &DeerStates::isAiming);
  f.Field("isCrouching", &DeerStates::isCrouching);
  f.Field("isRunning", &DeerStates::isRunning);
  f.Field("onOverride", &DeerStates::onOverride);
  f.Field("isFlying", &DeerStates::isFlying);
}

void DeerControllers::Describe(Fields<DeerControllers>& f) {
  f.Field("moveSpeed", &DeerControllers::moveSpeed).Help("ground and flight speed at full stick").Unit("units/s");
  f.Field("rotateSpeed", &DeerControllers::rotateSpeed).Help("turning rate").Unit("1/s");
  f.Field("camHolder", &DeerControllers::camHolder).Help("the gameplay camera rig; movement is relative to it");
  f.Field("states", &DeerControllers::states);
  f.Field("curState", &DeerControllers::curState);
  f.Field("turret", &DeerControllers::turret);
  f.Field("turret1", &DeerControllers::turret1);
  f.Field("anim", &DeerControllers::anim);
  f.Field("rigid", &DeerControllers::rigid);
  f.Field("move", &DeerControllers::move);
  f.Field("vertical", &DeerControllers::vertical);
  f.Field("horizontal", &DeerControllers::horizontal);
  f.Field("moveAmount", &DeerControllers::moveAmount);
  f.Field("delta", &DeerControllers::delta);
  f.Field("airTime", &DeerControllers::airTime).Unit("s");
  f.Field("isDead", &DeerControllers::isDead);
  f.Field("fireInput", &DeerControllers::fireInput);
  f.Field("flyInput", &DeerControllers::flyInput);
  f.Method("FlyBtnPress", &DeerControllers::FlyBtnPress);
  f.Method("Shoot", &DeerControllers::Shoot);
  f.Method("Die", &DeerControllers::Die);
  f.Method("Revive", &DeerControllers::Revive);
}

void DeerControllers::Start() {
  rigid = gameObject()->GetComponent<Rigidbody>();
  anim = gameObject()->GetComponent<Animator>();
  // The rig is the scene's, outside the form's prefab: the running scene's rig when none is set.
  if (!camHolder) camHolder = CameraManager::singelton;
  if (turret) turret->Init();
  if (turret1) turret1->Init();
}

// The unicorn's own body and hit boxes are in the way of its downward rays; they are passed over.
bool DeerControllers::CastDown(float lift, float length, RaycastHit& hit) const {
  for (const RaycastHit& candidate : Physics::RaycastAll(transform()->position() + Vector3(0, lift, 0), Vec3::down, length)) {
    if (candidate.collider && candidate.collider->transform()->IsChildOf(*transform())) continue;
    hit = candidate;
    return true;
  }
  return false;
}

// A surface 0.5 below the origin is struck at distance 3.0 and pulls the unicorn down by 0.5; one
// 1.0 below lies past the 3.3 reach, so the position stays as it was.
bool DeerControllers::OnGround() {
  RaycastHit hit;
  if (!CastDown(kProbeLift, kProbeLength, hit)) return false;
  transform()->SetPosition(hit.point);
  return true;
}

void DeerControllers::Update() {
  if (isDead) return;
  delta = Time::deltaTime();
  if (curState != DeerState::normal) return;
  states.onGround = OnGround();
  if (anim) {
    anim->SetFloat("vertical", moveAmount, 0.3f, delta);
    anim->SetFloat("horizontal", 0, 0.3f, delta);
    anim->SetBool("onAir", !states.onGround);
  }
}

void DeerControllers::FixedUpdate() {
  // Read before the death check, so the axis fields stay current while dead.
  vertical = Input::GetAxis("Vertical");
  horizontal = Input::GetAxis("Horizontal");
  if (isDead) return;
  delta = Time::fixedDeltaTime();
  switch (curState) {
    case DeerState::normal:
      states.onGround = OnGround();
      DeerMovement();
      DeerRotation();
      TickTurrets();
      break;
    case DeerState::flying:
      // The ground flag keeps its take-off value while flying.
      HandleFlying();
      DeerMovement();
      DeerRotation();
      TickTurrets();
      break;
    case DeerState::onAir:
      states.onGround = OnGround();
      HandleAirtime(delta);
      break;
    case DeerState::vualting:
      break;
  }
  Heal();
}

void DeerControllers::DeerMovement() {
  if (!rigid) return;
  // moveAmount is still the previous step's value here, since it is renewed below; drag 4 brakes a
  // resting unicorn and 0 leaves a moving or airborne one unbraked.
  rigid->SetDrag(moveAmount <= 0.05f && states.onGround ? 4.0f : 0.0f);
  if (!states.onGround) return;
  // Half forward and 0.3 sideways give 0.8, so 0.8 * 33 = 26.4 units/s; a full diagonal sums to 2
  // and is cut to 1, no faster than straight ahead.
  moveAmount = std::clamp(std::abs(vertical) + std::abs(horizontal), 0.0f, 1.0f);
  if (camHolder) {
    const Transform* rig = camHolder->transform();
    move = rig->forward() * vertical + rig->right() * horizontal;
    move.y = 0;
  } else {
    move = transform()->forward();
  }
  move = Math::Normalized(move);
  rigid->SetVelocity(move * moveSpeed * moveAmount);
}

void DeerControllers::DeerRotation() {
  Vector3 look(move.x, 0, move.z);
  // A zero vector gives no direction to look in, so the present forward stands in.
  if (look == Vector3(0.0f)) look = transform()->forward();
  const Quaternion target = Math::LookRotation(look, Vec3::up);
  // At a 0.02 s step, 5 * 0.02 turns a tenth of the remaining angle; the clamp keeps a long step
  // from turning past the target.
  transform()->SetRotation(Math::Slerp(transform()->rotation(), target, Math::Clamp01(rotateSpeed * delta)));
}

void DeerControllers::ChangeInput(Turret& gun) {
  gun.tv.aiming = true;
  gun.tv.fireInput = fireInput;
  if (camHolder) {
    gun.tv.lookRoation = camHolder->transform()->forward();
    if (camHolder->cameraTrans) gun.tv.tiltRotation = camHolder->cameraTrans->forward();
  }
}

void DeerControllers::TickTurrets() {
  for (Turret* gun : {turret.get(), turret1.get()}) {
    if (!gun) continue;
    ChangeInput(*gun);
    gun->Tick();
  }
}

void DeerControllers::HandleFlying() {
  RaycastHit hit;
  if (!rigid || !CastDown(kLiftRayLift, kLiftReach, hit)) return;
  // Ground at distance 10 gives 500 * 10 / 20 = 250, at 20 it gives 0; as an acceleration the lift
  // does not depend on the body's mass.
  rigid->AddForce(Vec3::up * kLiftAtGround * (kLiftReach - hit.distance) / kLiftReach, ForceMode::Acceleration);
}

void DeerControllers::HandleAirtime(float dt) {
  airTime += dt;
  if (!rigid) return;
  Vector3 v = rigid->velocity();
  // Each call adds 0.5 to the fall speed whatever dt is, so ten steps add 5 units/s.
  v.y -= 0.5f;
  rigid->SetVelocity(v);
  if (!states.onGround) return;
  curState = DeerState::normal;
  moveAmount = 0;
  rigid->SetVelocity(Vector3(0.0f));
  airTime = 0;
}

void DeerControllers::Heal() {
  Character* hub = Character::Instance();
  Health* health = hub ? hub->myHealth.get() : nullptr;
  // The check comes before the addition, which is not clamped: 99.99 plus 2 * 0.02 ends at 100.03,
  // and healing then stops.
  if (health && health->CurrentHealth() < health->StartingHealth())
    health->SetCurrentHealth(health->CurrentHealth() + kHealPerSecond * delta);
}

void DeerControllers::FlyBtnPress() {
  if (flyInput) {
    flyInput = false;
    curState = DeerState::normal;
  } else if (OnGround()) {
    // OnGround has already set the unicorn on the surface, so flight starts from there.
    flyInput = true;
    curState = DeerState::flying;
  }
}

void DeerControllers::Shoot(bool isShoot) { fireInput = isShoot; }

void DeerControllers::Die() {
  // This flag ends both update methods early, so healing and the turrets stop too.
  isDead = true;
  moveSpeed = 0;
  // Set before OnLevelCheck, so the loss is already recorded when that runs.
  GameManager::Instance().GameStatus = "Loose";
  if (LevelManager* level = LevelManager::Instance()) level->OnLevelCheck();
}

void DeerControllers::Revive() {
  isDead = false;
  // Die overwrote moveSpeed with 0, so a constant restores it, whatever value the settings gave.
  moveSpeed = kRevivedSpeed;
}

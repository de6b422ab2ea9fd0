/*
 * Drives the robot once per frame in a fixed order: a ground ray sets grounded, the axes and the
 * aim button are read, and only a grounded robot is then pushed, turned and animated. Speeds come
 * from currentState, a copy of an entry in charStates that Aim swaps by id. The hub in
 * playerHolder shares the aiming and canAttack flags, and the camera supplies the movement axes.
 * Hub, body, animator and camera are each tested before use, so the robot still runs without one
 * of them.
 */
#include "player/tps_controller.h"

#include "core/game_manager.h"
#include "camera/camera_manager.h"
#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/fx/camera.h"
#include "platform/math/conventions.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"
#include "player/character.h"
#include "player/health.h"
#include "player/statics.h"

namespace {
constexpr float kRayRaise = 1;
constexpr float kGroundDrag = 10;
// Added to the fall every airborne frame, on top of gravity.
constexpr float kExtraFall = 0.3f;
constexpr float kAnimationDamp = 0.2f;
const CharStates kDefaultState{"Normal", 9, 10, 5};
}  // namespace

void TPSController::Awake() {
  tps = this;
  anim = GetComponent<Animator>();
  playerHolder = GetComponentInParent<Character>(true);
  playerRigidbody = GetComponent<Rigidbody>();
  cam = Camera::main();
  if (cam) {
    // Climbs the parent links to the root; a camera without a parent is its own holder.
    Transform* top = cam->transform();
    while (top->parent()) top = top->parent();
    camHolder = top;
  }
}

void TPSController::OnEnable() {
  if (playerHolder && playerHolder->crossHiar) playerHolder->crossHiar->gameObject()->SetActive(playerHolder->aiming);
}

void TPSController::Start() {
  // front() needs at least one entry, so an empty list first gets the default: move speed 9, turn
  // speed 10.
  if (charStates.empty()) charStates.push_back(kDefaultState);
  // This is a copy, so later edits to charStates take effect only through ChangeState.
  currentState = charStates.front();
  activeStateID = currentState.stateId;
}

void TPSController::Update() {
  // The main camera may have been off (an intro) when the robot was made.
  if (!cam) cam = Camera::main();
  // The order matters: Move relies on this frame's grounded and axes, and an aim toggle read here
  // already shapes the same frame's movement. In the air the input is still read, but nothing
  // pushes or turns the robot.
  GroundTest();
  ReadInput();
  if (grounded) Move();
}

void TPSController::GroundTest() {
  grounded = false;
  RaycastHit hit;
  // The ray starts 1 unit up, so a groundCheckDistance of 1 ends exactly at the origin and 1.2
  // reaches 0.2 below it.
  if (Physics::Raycast(transform()->position() + Vector3(0, kRayRaise, 0), Vec3::down, hit, groundCheckDistance))
    grounded = true;
  // On the ground, drag bleeds off the velocity that Move adds each frame; in the air it is zero,
  // so it does not slow the fall.
  if (playerRigidbody) playerRigidbody->SetDrag(grounded ? kGroundDrag : 0);
  if (anim) anim->SetBool("onGround", grounded);
  if (playerHolder) playerHolder->canAttack = grounded;
  if (!grounded && playerRigidbody) playerRigidbody->SetVelocity(playerRigidbody->velocity() + Vector3(0, -kExtraFall, 0));
}

void TPSController::ReadInput() {
  horizontal = Input::GetAxis(Statics::Horizontal);
  vertical = Input::GetAxis(Statics::Vertical);
  if (Input::GetButtonDown("Fire2")) Aim();
  playerState = horizontal != 0 || vertical != 0 ? State::moving : State::idle;
}

void TPSController::Move() {
  // Copied each grounded frame, so values set directly in these two fields do not last.
  // TurnTowards reads turnSpeed, which is why this comes first.
  moveSpeed = currentState.moveSpeed;
  turnSpeed = currentState.turnSpeed;

  // Relative to the camera's view, flattened onto the ground.
  Vector3 right = Vec3::right;
  Vector3 forward = Vec3::forward;
  if (cam) {
    right = cam->transform()->right();
    forward = cam->transform()->forward();
    // Without this, a camera looking down would push the robot into the ground.
    forward.y = 0;
  }
  moveVector = right * horizontal + forward * vertical;
  const Vector3 direction = Math::Normalized(moveVector);
  if (playerRigidbody) playerRigidbody->AddForce(direction * moveSpeed, ForceMode::VelocityChange);

  float forwardAmount = 0;
  float turnAmount = 0;
  if (aiming) {
    // While aiming, the body faces the camera's way, so it can move sideways or backwards. In the
    // robot's own axes a pure step to its right is (1, 0, 0), giving turn 1 and forward 0.
    const Vector3 local = Math::Normalized(transform()->InverseTransformDirection(moveVector));
    forwardAmount = local.z;
    turnAmount = local.x;
    TurnTowards(forward);
  } else {
    forwardAmount = glm::length(direction);
    if (playerState == State::moving) TurnTowards(Vector3(moveVector.x, 0, moveVector.z));
  }
  if (!anim) return;
  anim->SetBool("aiming", aiming);
  anim->SetFloat("forward", forwardAmount, kAnimationDamp, Time::deltaTime());
  anim->SetFloat("turn", turnAmount, kAnimationDamp, Time::deltaTime());
}

void TPSController::TurnTowards(const Vector3& direction) {
  // A zero vector has no heading to look along, so the present rotation is kept.
  if (glm::length(direction) <= 0) return;
  const Quaternion goal = Math::LookRotation(direction);
  // Covers a share of the remaining angle: turnSpeed 10 at 0.02 s per frame gives 0.2, a fifth of
  // what is left, so the turn slows as it nears the goal.
  transform()->SetRotation(Math::Slerp(transform()->rotation(), goal, turnSpeed * Time::deltaTime()));
}

void TPSController::Aim() {
  if (!playerHolder) return;
  // The hub's flag is the one that is flipped, and the local one copies it; without a hub, Aim
  // does nothing.
  playerHolder->aiming = !playerHolder->aiming;
  aiming = playerHolder->aiming;
  if (LevelManager* level = FindObjectOfType<LevelManager>())
    if (level->Game_Elements.fireButton) level->Game_Elements.fireButton->SetActive(aiming);
  if (playerHolder->crossHiar) playerHolder->crossHiar->gameObject()->SetActive(aiming);
  const std::string id = aiming ? "Aiming" : "Normal";
  if (CameraManager* rig = CameraManager::singelton.get()) rig->ChangeState(id);
  // If charStates holds only the default "Normal" entry, "Aiming" is not found and the normal
  // speeds stay in force while aiming.
  ChangeState(id);
}

void TPSController::ChangeState(const std::string& id) {
  for (const CharStates& state : charStates) {
    if (state.stateId != id) continue;
    currentState = state;
    activeStateID = state.stateId;
    return;
  }
}

void TPSController::Die() {
  if (anim) anim->CrossFade("Death", 0);
  if (LevelManager* level = LevelManager::Instance()) level->level_Failed();
}

void TPSController::Revive() {
  if (anim) anim->CrossFade("Locomotion", 0);
  Health* health = playerHolder ? playerHolder->myHealth.get() : nullptr;
  // Without a hub or its Health, a revive changes only the animation.
  if (!health) return;
  health->SetCurrentHealth(health->StartingHealth());
  health->isDead = false;
}

void CharStates::Describe(Fields<CharStates>& f) {
  f.Field("stateId", &CharStates::stateId);
  f.Field("moveSpeed", &CharStates::moveSpeed).Unit("units/s");
  f.Field("turnSpeed", &CharStates::turnSpeed).Unit("1/s");
  f.Field("jumpPower", &CharStates::jumpPower);
}

void TPSController::Describe(Fields<TPSController>& f) {
  f.Field("moveSpeed", &TPSController::moveSpeed).Unit("units/s");
  f.Field("turnSpeed", &TPSController::turnSpeed).Unit("1/s");
  f.Field("groundOffset", &TPSController::groundOffset).Unit("units");
  f.Field("groundCheckDistance", &TPSController::groundCheckDistance).Min(0).Unit("units");
  f.Field("charStates", &TPSController::charStates);
  f.Field("activeStateID", &TPSController::activeStateID);
  f.Field("horizontal", &TPSController::horizontal);
  f.Field("vertical", &TPSController::vertical);
  f.Field("aiming", &TPSController::aiming);
  f.Field("moveVector", &TPSController::moveVector);
  f.Field("grounded", &TPSController::grounded);
  f.Field("playerState", &TPSController::playerState);
  f.Method("Aim", &TPSController::Aim);
  f.Method("Die", &TPSController::Die);
  f.Method("Revive", &TPSController::Revive);
}

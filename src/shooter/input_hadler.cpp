/*
 * Translates the player's controls into the flags, input record and movement state of a states
 * manager, then ticks it. Update handles the buttons and the aim point, FixedUpdate the move axes
 * and direction; both write their inputs before ticking, so the manager works on current values.
 * Nothing runs until Start has found a states manager, or while time is stopped. The isdeath flag
 * splits the life cycle: Die releases the inputs and drops the gun, Revive undoes this from the
 * record kept in dropped_, and the ticks go on in between.
 */
#include "shooter/input_hadler.h"

#include <algorithm>
#include <cmath>

#include "level/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/fx/mesh_renderer.h"
#include "platform/math/conventions.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"
#include "shooter/animator_hook.h"
#include "shooter/states_manager.h"
#include "shooter/weapon_hook.h"

namespace MTP {

namespace {
constexpr float kAimPointDistance = 30;
constexpr float kAimRayLength = 100;
}  // namespace

// Searches the scene only when no instance is cached, so a caller that comes before Awake still
// gets one. The result is null if the scene has no handler.
InputHadler* InputHadler::Instance() {
  if (!_instance) _instance = FindObjectOfType<InputHadler>();
  return _instance.get();
}

void InputHadler::Awake() {
  if (!_instance) _instance = this;
}

// Clears the cache only if it points at this object, so destroying a second handler does not
// unregister the first.
void InputHadler::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

void InputHadler::Start() {
  isInit = true;
  if (!states) {
    Debug::LogError("InputHadler on " + gameObject()->path() + ": no StatesManager (states) to drive");
    isInit = false;
    return;
  }
  // The states manager is initialised before its object may be hidden below.
  states->Init();
  // The form's object waits until the player transforms into it. A handler riding on that form
  // itself (the player's hub shows the form) leaves it as it is: hiding it would stop the handler.
  GameObject* form = states->gameObject();
  if (!gameObject()->transform()->IsChildOf(*form->transform())) form->SetActive(false);
}

void InputHadler::Update() {
  if (Time::timeScale() <= 0 || !isInit) return;
  delta = Time::deltaTime();

  // Aim and crouch latch; fire and run act while held. A dead robot reads no control and keeps
  // the released ones Die left, so it stands, aims at nothing and fires nothing.
  if (!isdeath) {
    if (Input::GetButtonDown("Fire2")) aimInput = !aimInput;
    fireInput = Input::GetButton("Fire1");
    if (Input::GetButtonDown("Jump")) crouchInput = !crouchInput;
    runInput = Input::GetButton("Fire3");
    UpdateAimPosition();
  }

  ControllerStates& flags = states->states;
  flags.isAiming = aimInput;
  // Shooting requires aiming, so holding fire with the aim released does nothing.
  flags.isShooting = aimInput && fireInput;
  flags.isCrouching = crouchInput;
  flags.isFlying = flyInput;
  flags.isRunning = runInput;
  // Flight overrides normal movement, and the state is rewritten every frame, so a value set
  // elsewhere lasts only until the next Update.
  states->curState = flyInput ? CharStates::flying : CharStates::normal;

  states->Tick(delta);
  // The recoil step comes after the states manager's tick, in the same frame.
  if (states->animHook) states->animHook->Tick();
}

// Sets a default point 30 units along the view first, then replaces it if the 100-unit ray hits
// something. Looking at open sky therefore still yields a direction; without a camera the last
// point stays.
void InputHadler::UpdateAimPosition() {
  if (!camHolder || !camHolder->cameraTrans) return;
  const Vector3 origin = camHolder->cameraTrans->position();
  const Vector3 direction = camHolder->cameraTrans->forward();
  states->inp.aimPosition = origin + direction * kAimPointDistance;
  RaycastHit hit;
  // Like every query, the aim passes through triggers, the robot's own ragdoll parts among them.
  if (Physics::Raycast(origin, direction, hit, kAimRayLength, states->ignoreLayers))
    states->inp.aimPosition = hit.point;
}

void InputHadler::FixedUpdate() {
  if (Time::timeScale() <= 0 || !isInit) return;
  delta = Time::deltaTime();
  // After death the axes are not read, so the zeros written by Die remain.
  if (!isdeath) {
    horizontal = Input::GetAxis("Horizontal");
    vertical = Input::GetAxis("Vertical");
  }

  InputVariables& inp = states->inp;
  inp.horizontal = horizontal;
  inp.vertical = vertical;
  // The two axes add up and are capped: 0.3 and 0.4 give 0.7, while 0.8 and 0.6 give 1.
  inp.moveAmount = std::clamp(std::fabs(horizontal) + std::fabs(vertical), 0.0f, 1.0f);
  Vector3 move(0.0f);
  if (camHolder) {
    const Transform& rig = *camHolder->transform();
    move = rig.forward() * vertical + rig.right() * horizontal;
    // Dropping the vertical part keeps a tilted rig from steering the character into the ground or
    // the air. The direction is normalised afterwards, as the strength of the push travels
    // separately in moveAmount.
    move.y = 0;
    inp.rotateDirection = rig.forward();
  }
  inp.moveDirection = Math::Normalized(move);

  states->FixedTick(delta);
}

void InputHadler::FlyBtnPress() {
  if (!states || isdeath) return;
  if (flyInput) flyInput = false;
  else if (states->OnGround()) flyInput = true;
}

void InputHadler::SwitchMainWeapon() { SwitchTo(true); }
void InputHadler::SwitchSecondaryWeapon() { SwitchTo(false); }

// Refuses an empty slot, the gun already in hand, and any switch while aiming. The old model is
// hidden before the new gun is equipped, so the two are not shown together.
void InputHadler::SwitchTo(bool main) {
  if (!states || isdeath) return;
  WeaponManager& slots = states->weaponManager;
  const std::shared_ptr<RunTimeWeapons>& next = main ? slots.mainWeapon : slots.secondaryWeapon;
  if (!next || next == slots.curWeapon || states->states.isAiming) return;
  if (slots.curWeapon && slots.curWeapon->modelInstance) slots.curWeapon->modelInstance->SetActive(false);
  states->EquipRuntimeWeapon(next);
  if (states->anim) states->anim->CrossFade("Switch", 0);
}

void InputHadler::Die() {
  if (isdeath) return;
  // Set before anything else so that a repeated call returns at once and the level is reported
  // failed only once.
  isdeath = true;
  Debug::Log("Death");
  // Every control lets go: the ticks go on (the body brakes, the death plays) with no input.
  aimInput = fireInput = crouchInput = runInput = flyInput = false;
  horizontal = vertical = 0;
  if (!states) return;
  states->states.isDead = true;
  if (states->animHook) {
    // Disabling both hands makes the animator hook fade their IK weights to zero, freeing the arms
    // for the death clip.
    states->animHook->disable_m_hand = true;
    states->animHook->disable_o_hand = true;
  }

  DropGun();

  if (states->anim && states->anim->runtimeAnimatorController()) {
    // The aim layer is silenced so it cannot cover the death pose; the check avoids addressing a
    // layer the controller does not have.
    if (states->anim->layerCount() > StatesManager::kAimLayer)
      states->anim->SetLayerWeight(StatesManager::kAimLayer, 0);
    states->anim->CrossFade("Death", 0);
  }
  if (LevelManager* level = LevelManager::Instance()) level->level_Failed();
}

// The gun falls where it is.
void InputHadler::DropGun() {
  const std::shared_ptr<RunTimeWeapons>& gun = states->weaponManager.curWeapon;
  if (!gun || !gun->wHook) return;
  GameObject* object = gun->wHook->gameObject();
  Transform* from = object->transform();
  // The holder and local pose are recorded before detaching, because they cannot be read from the
  // gun once it has no parent.
  dropped_ = DroppedGun{object, from->parent(), from->localPosition(), from->localRotation(), nullptr, nullptr};
  from->SetParent(nullptr, true);
  dropped_.body = object->AddComponent<Rigidbody>();
  // The collider goes on the object that carries the mesh, inactive children included in the
  // search. A gun without a mesh gets none.
  if (auto* renderer = object->GetComponentInChildren<MeshRenderer>(true))
    dropped_.collider = renderer->gameObject()->AddComponent<BoxCollider>();
}

void InputHadler::TakeGunBack() {
  if (!dropped_.gun) return;
  // The fall's body and collider go (at the end of the frame); the gun rides the hand again now.
  if (dropped_.body) dropped_.body->SetIsKinematic(true);
  Destroy(dropped_.body);
  Destroy(dropped_.collider);
  Transform* gun = dropped_.gun->transform();
  gun->SetParent(dropped_.holder.get(), false);
  gun->SetLocalPosition(dropped_.localPosition);
  gun->SetLocalRotation(dropped_.localRotation);
  // Emptying the record makes another call return at the first check.
  dropped_ = DroppedGun{};
}

// Undoes Die step by step. The inputs stay released, so the robot comes back standing, not aiming
// and not flying, even if it died doing so.
void InputHadler::Revive() {
  if (!isdeath) return;
  isdeath = false;
  if (!states) return;
  states->states.isDead = false;
  if (states->animHook) {
    states->animHook->disable_m_hand = false;
    states->animHook->disable_o_hand = false;
  }
  TakeGunBack();
  Animator* anim = states->anim.get();
  if (!anim) return;
  if (const auto& controller = anim->runtimeAnimatorController()) {
    // The weight is restored from the controller's own layer data, not from whatever it was at the
    // moment of death.
    if (anim->layerCount() > StatesManager::kAimLayer) anim->SetLayerWeight(StatesManager::kAimLayer, controller->layers[StatesManager::kAimLayer].weight);
    // The death state's behaviour marked the animator dead; the base layer starts over.
    if (anim->HasParameter("dead")) anim->SetBool("dead", false);
    const AnimatorLayer& base = controller->layers.front();
    // A negative defaultState means the layer has no default, so no cross-fade is started.
    if (base.defaultState >= 0) anim->CrossFade(base.states[static_cast<std::size_t>(base.defaultState)].name, 0);
  }
}

void InputHadler::Describe(Fields<InputHadler>& f) {
  f.Field("camHolder", &InputHadler::camHolder);
  f.Field("states", &InputHadler::states);
  f.Field("horizontal", &InputHadler::horizontal);
  f.Field("vertical", &InputHadler::vertical);
  f.Field("runInput", &InputHadler::runInput);
  f.Field("aimInput", &InputHadler::aimInput);
  f.Field("crouchInput", &InputHadler::crouchInput);
  f.Field("flyInput", &InputHadler::flyInput);
  f.Field("fireInput", &InputHadler::fireInput);
  f.Field("isInit", &InputHadler::isInit);
  f.Field("isdeath", &InputHadler::isdeath);
  // Methods listed here can be looked up by name, so renaming a string breaks whatever refers to
  // it.
  f.Method("FlyBtnPress", &InputHadler::FlyBtnPress);
  f.Method("SwitchMainWeapon", &InputHadler::SwitchMainWeapon);
  f.Method("SwitchSecondaryWeapon", &InputHadler::SwitchSecondaryWeapon);
  f.Method("Die", &InputHadler::Die);
  f.Method("Revive", &InputHadler::Revive);
}

}  // namespace MTP

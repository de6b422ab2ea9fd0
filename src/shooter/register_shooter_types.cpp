/*
 * Makes the shooter's types known to the registry, once per process. The platform, health and
 * camera types are registered first, then the shooter's enum and records, its data assets, and
 * finally the components and the state behaviour built on them. The field lists of the two plain
 * input records are also defined here, as their header has no source of its own.
 */
#include "shooter/register_shooter_types.h"

#include "camera/register_camera_types.h"
#include "platform/anim/register_animation_types.h"
#include "platform/anim/state_machine_behaviour.h"
#include "platform/audio/register_audio_types.h"
#include "platform/fx/register_effects_types.h"
#include "platform/physics/register_physics_types.h"
#include "player/health_registration.h"
#include "platform/content/registry.h"
#include "shooter/animator_hook.h"
#include "shooter/camera_hadler.h"
#include "shooter/change_state_bool.h"
#include "shooter/controller_states.h"
#include "shooter/input_hadler.h"
#include "shooter/shooter_assets.h"
#include "shooter/states_manager.h"
#include "shooter/weapon_hook.h"

namespace MTP {

void ControllerStates::Describe(Fields<ControllerStates>& f) {
  f.Field("onGround", &ControllerStates::onGround);
  f.Field("isShooting", &ControllerStates::isShooting);
  f.Field("isAiming", &ControllerStates::isAiming);
  f.Field("isCrouching", &ControllerStates::isCrouching);
  f.Field("isRunning", &ControllerStates::isRunning);
  f.Field("isDead", &ControllerStates::isDead);
  f.Field("isFlying", &ControllerStates::isFlying);
}

void InputVariables::Describe(Fields<InputVariables>& f) {
  // The ranges match what the input handler produces: signed axes, and a move amount clamped to
  // 0..1.
  f.Field("horizontal", &InputVariables::horizontal).Range(-1, 1);
  f.Field("vertical", &InputVariables::vertical).Range(-1, 1);
  f.Field("moveAmount", &InputVariables::moveAmount).Range(0, 1);
  f.Field("moveDirection", &InputVariables::moveDirection);
  f.Field("rotateDirection", &InputVariables::rotateDirection);
  f.Field("aimPosition", &InputVariables::aimPosition);
}

}  // namespace MTP

namespace {

void RegisterShooterTypesOnce() {
  using namespace MTP;
  // A shooter is made of bodies, colliders, animators, effects, sound and hit points.
  RegisterPhysicsTypes();
  RegisterAnimationTypes();
  RegisterEffectsTypes();
  RegisterAudioTypes();
  RegisterHealthTypes();
  RegisterCameraTypes();
  Registry& r = Registry::Global();

  // Each string repeats its enumerator's exact spelling, mixed case included; a new CharStates
  // value needs an entry here to have a name.
  r.Enum<CharStates>("MTP.CharStates", {{"normal", CharStates::normal},
                                        {"onAir", CharStates::onAir},
                                        {"cover", CharStates::cover},
                                        {"Vaulting", CharStates::Vaulting},
                                        {"flying", CharStates::flying}});
  // Both records come ahead of StatesManager, which holds one of each.
  r.Record<ControllerStates>("ControllerStates");
  r.Record<InputVariables>("InputVariables");
  RegisterShooterAssets();
  r.Component<StatesManager>("StatesManager");
  r.Component<AnimatorHook>("AnimatorHook");
  r.Component<WeaponHook>("WeaponHook");
  r.Component<InputHadler>("InputHadler");
  r.Component<CameraHadler>("CameraHadler");
  // State behaviours go into their own table, because they belong to animator states and not to
  // game objects.
  StateBehaviours::Register<ChangeStateBool>("ChangeStateBool");
}

}  // namespace

void RegisterShooterTypes() {
  // The initialiser of a function-local static runs once, on the first call, and C++ makes
  // concurrent first calls wait for it. Later calls only pass over the finished flag.
  static const bool registered = [] {
    RegisterShooterTypesOnce();
    return true;
  }();
  (void)registered;
}

#pragma once
// InputHadler: the player's driver of the robot's states manager. It reads the on-screen
// controls (virtual buttons and axes), aims where the gameplay camera looks, ticks the states
// manager every frame and every physics step while the game runs, switches guns and handles the
// robot form's death (IKillable). From its death on, no control reaches the robot: it keeps
// ticking with every input released, so it brakes and its dropped gun fires nothing. A revive of
// the level (IRevivable, called by the player's hub) gives it its gun and the controls back.

#include "camera/camera_manager.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "player/health_interfaces.h"

class BoxCollider;
class Rigidbody;
template <class T>
class Fields;

namespace MTP {

class StatesManager;

class InputHadler : public Script, public IKillable, public IRevivable {
 public:
  Ref<CameraManager> camHolder;
  Ref<StatesManager> states;
  float horizontal = 0;
  float vertical = 0;
  bool runInput = false;
  bool aimInput = false;
  bool crouchInput = false;
  bool flyInput = false;
  bool fireInput = false;
  bool switchWeaponInput = false;
  bool isInit = false;
  /// Seconds of the current frame or physics step.
  float delta = 0;
  bool isdeath = false;

  /// The input handler of the running scene, found on first use.
  static InputHadler* Instance();

  /// The robot form's death: once; drops the gun and reports the level lost.
  void Die() override;
  /// Back from the death: the dropped gun returns to the hand, the hands take it, the animator
  /// leaves "Death" for its base layer's default state and the controls are read again. Nothing while alive.
  void Revive() override;
  /// Toggles flight: landing any time, take-off only from the ground.
  void FlyBtnPress();
  void SwitchMainWeapon();
  void SwitchSecondaryWeapon();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  static void Describe(Fields<InputHadler>& f);

 private:
  void UpdateAimPosition();
  void SwitchTo(bool main);
  void DropGun();
  void TakeGunBack();
  static inline Ref<InputHadler> _instance;

  /// Where the dropped gun hung, and what dropping it added.
  struct DroppedGun {
    Ref<GameObject> gun;
    Ref<Transform> holder;
    Vector3 localPosition{0.0f};
    Quaternion localRotation{1, 0, 0, 0};
    Ref<Rigidbody> body;
    Ref<BoxCollider> collider;
  };
  DroppedGun dropped_;
};

}  // namespace MTP

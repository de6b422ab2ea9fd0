#pragma once
// Character: the player's transformer hub, on the player's root object in the gameplay scene.
// It holds the form objects (the motorbike at index 0, the robot at index 1, then the unicorn
// and the aircraft), knows which one is active, carries the one Health every form shares and
// transforms from one form to another: it hides the forms, plays a transformation model's clip
// in place and, when the clip has run to its end, shows the new form, points the camera rig at
// the form's SetCamScript anchor and the minimap at the form, and raises OnTransformed("T").
// While the robot is active it switches the camera between "Aiming" and "Normal" from the
// shooter's aiming flag and shows the cross-hair while the shooter robot aims; in every form it
// shows the level's fire button exactly while aiming. During a transformation the camera follows
// the model's SetCamScript anchor (or the model itself, without one).
// Transformations are 3 s apart, counted from each one's start, and refused while the shared
// Health is dead; a revive of the level gives it full points and brings the active form back.
// On-screen buttons call the transformations with the form's number:
//   "onClick": [{"target": {"ref": "/Player", "component": "Character"}, "method": "ChangeToCarTransfomer", "arg": 1}]
//   if (Character* hub = Character::Instance()) target = hub->currentController;

#include <memory>
#include <string>
#include <vector>

#include "level/player_spawn.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"
#include "platform/time/event.h"
#include "platform/time/routine.h"

class Animator;
class AnimatorController;
class CameraManager;
class LevelManager;
namespace MTP {
class InputHadler;
}
class CanvasGroup;
class Health;
class Hook;
class Minimap;
class Slider;
template <class T>
class Fields;

class Character : public Script, public IPlayerForms {
 public:
  using Transformed = Event<const std::string& /*id*/>;
  /// Raised with "T" when a transformation's clip has ended, before the new form is shown.
  static inline Transformed OnTransformed;

  static constexpr float kCoolDownSeconds = 3;
  /// Index of the robot form: transforming to it plays "BikeToRobot" and does not lift the old form.
  static constexpr int kRobotForm = 1;

  // --- settings ---
  /// The form objects by index; index 0 is active at the start of play.
  std::vector<Ref<GameObject>> controllers;
  /// On-screen control groups, one per form index.
  std::vector<Ref<GameObject>> UITypes;
  /// Transformation models (inactive except during a transformation) and their controllers,
  /// each with the states "RobotToBike" and "BikeToRobot".
  Ref<GameObject> CarTransformation;
  Ref<GameObject> UniconTransformation;
  std::shared_ptr<const AnimatorController> carAimator;
  std::shared_ptr<const AnimatorController> uniconAimator;
  Ref<Transform> crossHiar;
  Ref<Minimap> map;
  Ref<Slider> healthSlider;
  Ref<CameraManager> Cam;
  Ref<CanvasGroup> joyStickGroup;
  Ref<Hook> truckHook;

  // --- state ---
  bool aiming = false;
  bool canAttack = false;
  Vector3 direction{0.0f};
  Ref<Health> myHealth;
  /// Flipped by every transformation; true while the robot is (or is becoming) the active form.
  bool change = false;
  int activeControllerIndex = 0;
  /// The active form's object (the coming form's, from the start of a transformation on).
  Ref<GameObject> currentController;
  bool canTransform = false;
  float transformTimer = 0;

  /// The hub of the running scene; the last one created wins.
  static Character* Instance() { return _instance.get(); }

  /// Whether the robot form aims now: the shooter input handler's aim flag (the handler found
  /// before the first frame), or, where the robot is driven by TPSController instead (no shooter
  /// in the scene), the hub's `aiming`.
  bool RobotAiming() const;

  /// Transforms into controllers[no] through the ground-vehicle model (bound to buttons).
  void ChangeToCarTransfomer(int no);
  /// The same through the unicorn model.
  void ChangeToUniconTransfomer(int no);
  /// Waits until layer 0 of the model's clip has run to its end, then shows form `no`.
  Routine WaitToFinishAnimation(Ref<Animator> model, Ref<GameObject> modelObject, int no);

  GameObject* CurrentFormObject() const override { return currentController.get(); }
  /// Adds `amount` to the shared hit points and shows them on the health bar (the forms' healing).
  void MendSharedHealth(float amount);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(Fields<Character>& f);

 private:
  void TransformInto(int no, const Ref<GameObject>& model, const std::shared_ptr<const AnimatorController>& controller);
  void UpdateAimingCamera();
  /// The rig's target: the first SetCamScript on the active form or below it.
  void AimCameraAtForm();
  /// The player steers the rig (not a chase) in `state`.
  void SteerCamera(const std::string& state, bool controller);
  void ShowFireButton(bool shown);
  /// LevelManager::OnRevive: full shared hit points, alive, and the active form out of its death.
  void OnLevelRevived();

  Ref<LevelManager> level_;
  Ref<MTP::InputHadler> shooter_;
  static inline Ref<Character> _instance;
};

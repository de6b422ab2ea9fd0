#pragma once
// StatesManager: the hub of a shooter character (the robot form, the enemy shooters). A driver
// writes `states`, `inp` and `curState` and calls Init once, then Tick every frame and FixedTick
// every physics step; this turns them into movement, facing, animation parameters and shots. Init
// builds the runtime model under the character, the animation hook, the main and secondary guns
// under the right hand, then the frictionless rigid body and the kinematic ragdoll.

#include <memory>
#include <string>
#include <vector>

#include "platform/content/prefab.h"
#include "platform/core/layers.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "shooter/controller_states.h"
#include "shooter/shooter_assets.h"

class Animator;
class AnimatorController;
class Avatar;
class AudioSource;
class Collider;
class LevelManager;
class Rigidbody;
template <class T>
class Fields;

namespace MTP {

class AnimatorHook;

class StatesManager : public Script {
 public:
  /// The animator layer of the aiming upper body (weight 1 while aiming).
  static constexpr int kAimLayer = 1;

  std::shared_ptr<ResourcesManager> r_manager;
  ControllerStates states;
  std::shared_ptr<ControllerStats> stats;
  InputVariables inp;
  WeaponManager weaponManager;
  Ref<Transform> weaponHolder;
  Ref<AnimatorHook> animHook;
  /// The model: a template object to copy, replaced at Init by the copy under the character.
  Ref<GameObject> activeModel;
  /// The model as a prefab (used instead of the activeModel template when set).
  std::shared_ptr<const Prefab> activeModelPrefab;
  Ref<Rigidbody> rigid;
  Ref<Collider> controllerCollider;
  Ref<Animator> anim;
  CharStates curState = CharStates::normal;
  Ref<Transform> referencesParent;
  LayerMask ignoreLayers;
  LayerMask ignoreGroundCheckLayers;
  /// Seconds of the current tick.
  float delta = 0;
  /// Seconds since the last shot.
  float attackTimer = 0;
  std::vector<Ref<Rigidbody>> rag_rigids;
  std::vector<Ref<Collider>> rag_cols;
  bool debugAim = false;
  /// Added to the footstep pitch.
  float soundSync = 0;
  /// Hover height above ground, units.
  float flyingHeight = 5;
  /// Hover acceleration scale.
  float flyingForce = 200;
  bool gotWings = false;
  Ref<GameObject> wings;

  /// Builds the character; once. A missing setting (model, animator, speeds, catalogue, main
  /// weapon, right-hand bone) logs one error and leaves it inert, with nothing of it built left.
  void Init();
  /// Per-frame work; d in seconds.
  void Tick(float d);
  /// Per-physics-step work; d in seconds.
  void FixedTick(float d);
  /// Ground within 0.6 above to 0.1 below the feet: snaps the character onto it and says so.
  bool OnGround();
  /// Turns the ragdoll parts into free bodies.
  void EnableRagdoll();
  /// Makes a created gun the current one.
  void EquipRuntimeWeapon(const std::shared_ptr<RunTimeWeapons>& rw);
  /// Fires the current gun when the fire rate allows; run by Tick.
  void HandleAttacking();
  /// Animation event receivers of the walk cycles.
  void FootStep(std::string step);
  void FootR() {}
  void FootL() {}
  void Revive() {}
  /// Whether Init built the character (false before Init and after a failed one).
  bool initialised() const { return ready_; }

  static void Describe(Fields<StatesManager>& f);

 private:
  bool CreateModel();
  void RemoveModel(const Ref<GameObject>& modelTemplate, const std::shared_ptr<const Avatar>& ownAvatar);
  void AddBody();
  bool CreateRuntimeWeapon(const std::string& id, std::shared_ptr<RunTimeWeapons>& r_m_w);
  void SetUpRagdoll();
  void HandleRotation();
  void HandleAnimations();
  void UseController(const char* name, std::shared_ptr<const AnimatorController>& cache, bool& looked);
  void Hover();
  void MovementNormal();
  void MovementAiming();
  void ApplyDrag();
  void FootStepSound(float speed);
  void TiltWings();
  void Fail(const std::string& what);

  bool isdead = false;
  bool ready_ = false;
  bool initCalled_ = false;
  std::shared_ptr<const AnimatorController> onFootController_;
  std::shared_ptr<const AnimatorController> flyingController_;
  bool onFootLooked_ = false;
  bool flyingLooked_ = false;
  /// Found once at Init: the footstep source on this object and the scene's footstep clips.
  Ref<AudioSource> footsteps_;
  Ref<LevelManager> level_;
};

}  // namespace MTP

#pragma once
// Animator: plays an AnimatorController on the transforms below its object. Game code sets
// parameters (by name or by hash), plays or cross-fades states, reads what each layer plays,
// weights layers, looks humanoid bones up through the avatar and sets IK goals. The
// AnimationSystem advances every enabled animator once per frame after Update:
//   state machines and time -> sampling and layer blending -> the root-motion pass
//   (OnAnimatorMove on the object's scripts) -> OnAnimatorIK(layer) on the object's scripts for
//   each layer with its IK pass on, then the IK solve (look-at, then hands and feet) with the goals
//   as they stand.
// Enabling an animator starts its controller afresh (default states, default parameters).
// Asking for a parameter, state or layer the controller does not have writes one error line
// and changes nothing. Without a controller the animator does nothing and says nothing.

#include <array>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/animator_parameters.h"
#include "platform/anim/animator_state_info.h"
#include "platform/anim/avatar.h"
#include "platform/anim/human_bones.h"
#include "platform/anim/ik_solver.h"
#include "platform/anim/layer_player.h"
#include "platform/anim/pose_binding.h"
#include "platform/anim/pose_sampler.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class Animator : public Behaviour {
 public:
  Animator();
  ~Animator() override;

  /// The hash Animator calls take instead of a name (stable across runs).
  static int StringToHash(std::string_view name) { return AnimatorHash(name); }

  // --- assets ---
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
  /// Swaps the controller: the same one again changes nothing; another starts from its default
  /// states and parameters; nullptr stops animating (bones keep their pose).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const Avatar>& avatar() const { return avatar_; }
  /// Without an avatar, humanoid bones are found by their standard names (HumanBoneName).
  void SetAvatar(std::shared_ptr<const Avatar> avatar);
  /// Finds the bones again (after the model below the animator changed).
  void Rebind();

  // --- parameters ---
  void SetFloat(std::string_view name, float value);
  void SetFloat(int hash, float value);
  /// Moves the value toward `value` as a critically damped spring taking about `dampTime`
  /// seconds; `deltaTime` is the time since the last call.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  void SetFloat(int hash, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  float GetFloat(int hash) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int hash) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int hash, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int hash) const;
  /// Sets a trigger: it stays set until a transition that tests it fires (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int hash);
  /// Whether the controller has a parameter with that name (no error line).
  bool HasParameter(std::string_view name) const;

  // --- states ---
  /// Switches to `state` at once. layer -1: the first layer with that state. With the default
  /// normalizedTime a state that already plays keeps its time; another starts at 0.
  void Play(std::string_view state, int layer = -1, float normalizedTime = std::numeric_limits<float>::quiet_NaN());
  void Play(int stateHash, int layer = -1, float normalizedTime = std::numeric_limits<float>::quiet_NaN());
  /// Fades into `state` over `duration` seconds; 0 switches at once (GetCurrentAnimatorStateInfo
  /// names it right away). The state starts at `normalizedTime`.
  void CrossFade(std::string_view state, float duration, int layer = -1, float normalizedTime = 0);
  void CrossFade(int stateHash, float duration, int layer = -1, float normalizedTime = 0);
  /// What the layer plays (the source state while a transition runs).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The state being faded into, or an empty info when no transition runs.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // --- layers ---
  int layerCount() const;
  /// The layer's index, or -1 (no error line).
  int GetLayerIndex(std::string_view name) const;
  std::string GetLayerName(int layer) const;
  float GetLayerWeight(int layer) const;
  /// 0..1; the base layer (0) always counts fully whatever its weight.
  void SetLayerWeight(int layer, float weight);

  // --- bones and root motion ---
  /// The transform playing a humanoid bone, or nullptr.
  Transform* GetBoneTransform(HumanBodyBones bone) const;
  /// How far the root track moved the object in the last update (world), whether or not applied.
  const Vector3& deltaPosition() const { return deltaPosition_; }
  const Quaternion& deltaRotation() const { return deltaRotation_; }

  // --- IK (read in the IK pass; goals keep their values until set again) ---
  void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const;
  Quaternion GetIKRotation(AvatarIKGoal goal) const;
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  float GetIKRotationWeight(AvatarIKGoal goal) const;
  void SetLookAtPosition(const Vector3& position);
  /// Overall, body (spine and chest), head (neck and head), eyes, and clamp (0 free .. 1 none).
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);

  /// One full update of `deltaTime` seconds (the AnimationSystem calls this every frame).
  void Advance(float deltaTime);

  float speed = 1;  // multiplies the passage of time
  /// Moves the object by its clips' root track when no script on the object takes the
  /// root-motion pass (a script with OnAnimatorMove decides itself, from deltaPosition).
  bool applyRootMotion = false;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Fields<Animator>& f);

 private:
  struct IKGoalState {
    Vector3 position{0.0f};
    Quaternion rotation{1, 0, 0, 0};
    float positionWeight = 0;
    float rotationWeight = 0;
  };

  void StartController();
  void DispatchPending();
  void FireEvents();
  void CallEvent(const AnimationClip& clip, const AnimationEvent& event);
  void RootMotionPass(bool scriptsTakeIt);
  void IKPass();
  void SolveIK();
  bool ScriptsDefine(LifecycleHook hook) const;
  std::string Owner() const;

  int ParameterIndex(int hash, std::string_view name, AnimatorParameterType type, bool triggerOrBool = false) const;
  int StateLayer(int hash, std::string_view name, int layer, const char* call) const;
  bool ValidLayer(int layer, const char* call) const;
  void DoPlay(int hash, std::string_view name, int layer, float normalizedTime);
  void DoCrossFade(int hash, std::string_view name, float duration, int layer, float normalizedTime);

  std::shared_ptr<const AnimatorController> controller_;
  std::shared_ptr<const Avatar> avatar_;
  const AnimatorController* playing_ = nullptr;  // the controller the layers were started with
  AnimatorParameters params_;
  std::vector<LayerPlayer> layers_;
  std::vector<PendingCall> pending_;
  PoseBinding binding_;
  PoseSampler sampler_;
  std::vector<ClipSample> eventSamples_;
  mutable std::array<Ref<Transform>, kHumanBoneCount> humanBones_;
  mutable bool humanBonesFound_ = false;
  std::array<IKGoalState, kIKGoalCount> ikGoals_{};
  Vector3 lookAtPosition_{0.0f};
  LookAtWeights lookAt_{};
  Vector3 deltaPosition_{0.0f};
  Quaternion deltaRotation_{1, 0, 0, 0};
  std::set<std::string> reportedEvents_;  // event names already reported as unreceived
  bool dispatching_ = false;
};

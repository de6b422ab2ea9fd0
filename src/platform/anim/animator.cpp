// Animator: assets, parameters, states, layers and IK goals. The per-frame update is in
// animator_update.cpp.

#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/enabled_list.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/math/conventions.h"

namespace {

// The article is part of the text because it goes straight into ParameterIndex's message, as in:
// parameter "Speed" is a float, not a bool.
const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "a float";
    case AnimatorParameterType::Int: return "an int";
    case AnimatorParameterType::Bool: return "a bool";
    case AnimatorParameterType::Trigger: return "a trigger";
  }
  return "?";
}

// Calls made by hash pass an empty name, so their messages can show only the number.
std::string Named(int hash, std::string_view name) {
  return name.empty() ? "with hash " + std::to_string(hash) : "\"" + std::string(name) + "\"";
}

}  // namespace

Animator::Animator() = default;
// Leaves the list here as well as in OnDisable, because the list holds plain pointers that
// AnimationSystem walks every frame.
Animator::~Animator() { EnabledList<Animator>::Leave(this); }

std::string Animator::Owner() const { return gameObject() ? gameObject()->path() : std::string("(no object)"); }

void Animator::OnEnable() {
  EnabledList<Animator>::Join(this);
  // Objects below may have changed while the animator was disabled, so bones and bindings are
  // looked up afresh.
  humanBonesFound_ = false;
  binding_.Clear();
  if (controller_) StartController();
}

void Animator::OnDisable() { EnabledList<Animator>::Leave(this); }

// Rebuilds all playback state for controller_. Parameters are reset before the layers start
// because Start is given them. Layer weights set earlier are lost, since the layers are built
// anew.
void Animator::StartController() {
  playing_ = controller_.get();
  params_.Reset(playing_);
  layers_.clear();
  // Calls queued by the previous layers are dropped, not delivered.
  pending_.clear();
  binding_.Clear();
  deltaPosition_ = Vector3(0.0f);
  deltaRotation_ = Quat::identity;
  // Placed after the clearing, so removing the controller also empties layers, parameters and root
  // motion deltas.
  if (!playing_) return;
  layers_.resize(playing_->layers.size());
  for (std::size_t i = 0; i < layers_.size(); ++i) layers_[i].Start(*playing_, static_cast<int>(i), params_, pending_);
  // Waits until every layer has started, so a callback that asks about another layer finds it
  // running.
  DispatchPending();
}

// Runs the queued state enter and exit callbacks in order until the queue stays empty. Callbacks
// may call Play or CrossFade, which queue more and come back in here.
void Animator::DispatchPending() {
  if (dispatching_) return;  // the outer dispatch picks up what callbacks queue
  dispatching_ = true;
  // A callback may call SetController; this reference keeps the current controller alive until the
  // loop is done.
  const std::shared_ptr<const AnimatorController> keep = controller_;
  while (!pending_.empty()) {
    std::vector<PendingCall> calls;
    // Takes the batch out first, so callbacks can append to pending_ without disturbing the loop.
    // If OnStateEnter calls Play, the new calls run in the next round, after the rest of this
    // batch.
    calls.swap(pending_);
    for (const PendingCall& c : calls) {
      if (c.enter) c.behaviour->OnStateEnter(*this, c.info, c.layer);
      else c.behaviour->OnStateExit(*this, c.info, c.layer);
    }
  }
  dispatching_ = false;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // Compares pointers, so setting the current controller again does not restart its states.
  if (controller == controller_) return;
  controller_ = std::move(controller);
  if (isActiveAndEnabled()) {
    StartController();
  } else {
    // Started when enabled; parameters can be set meanwhile.
    playing_ = nullptr;
    // Layers stay empty until OnEnable, or until Play, CrossFade or SetLayerWeight notices that
    // playing_ differs from controller_ and starts it.
    layers_.clear();
    binding_.Clear();
    params_.Reset(controller_.get());
  }
}

void Animator::SetAvatar(std::shared_ptr<const Avatar> avatar) {
  avatar_ = std::move(avatar);
  // Bone paths come from the avatar, so the cached transforms no longer apply.
  humanBonesFound_ = false;
}

// Drops only the lookups; states, times and parameters carry on. Humanoid bones are found again at
// the next GetBoneTransform.
void Animator::Rebind() {
  binding_.Clear();
  humanBonesFound_ = false;
}

// --- parameters ---

int Animator::ParameterIndex(int hash, std::string_view name, AnimatorParameterType type, bool boolOrTrigger) const {
  // Without a controller the call fails silently; the other failures below log an error. Callers
  // take any -1 as "do nothing" or return a zero value.
  if (!controller_) return -1;
  // The index found below is used on params_, so both must describe the same controller. The cast
  // is needed because the const getters come through here too.
  if (params_.controller() != controller_.get()) const_cast<AnimatorParameters&>(params_).Reset(controller_.get());
  const int index = controller_->FindParameter(hash);
  if (index < 0) {
    Debug::LogError("Animator on " + Owner() + ": no parameter " + Named(hash, name) + " in controller " +
                    controller_->name);
    return -1;
  }
  const AnimatorParameterType actual = controller_->parameters[static_cast<std::size_t>(index)].type;
  // Types must match exactly, with one exception: GetBool passes boolOrTrigger and may read a
  // trigger, while SetBool on a trigger is an error.
  const bool fits = actual == type || (boolOrTrigger && (actual == AnimatorParameterType::Bool ||
                                                         actual == AnimatorParameterType::Trigger));
  if (!fits) {
    Debug::LogError("Animator on " + Owner() + ": parameter " + Named(hash, name) + " is " + TypeName(actual) +
                    ", not " + TypeName(type));
    return -1;
  }
  return index;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = ParameterIndex(AnimatorHash(name), name, AnimatorParameterType::Float);
  if (i < 0) return;
  params_.at(i).number = value;
  // Clears the speed left by a damped call, so the next one starts from rest.
  params_.at(i).velocity = 0;
}
void Animator::SetFloat(int hash, float value) {
  const int i = ParameterIndex(hash, {}, AnimatorParameterType::Float);
  if (i < 0) return;
  params_.at(i).number = value;
  params_.at(i).velocity = 0;
}
// Damped form, meant to be called repeatedly. The parameter keeps its own velocity between calls,
// so each call continues the motion of the last.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  const int i = ParameterIndex(AnimatorHash(name), name, AnimatorParameterType::Float);
  if (i < 0) return;
  ParameterValue& v = params_.at(i);
  // Zero or less means no damping: the value jumps to the target.
  if (dampTime <= 0) {
    v.number = value;
    v.velocity = 0;
    return;
  }
  v.number = Math::SmoothDamp(v.number, value, v.velocity, dampTime, deltaTime);
}
void Animator::SetFloat(int hash, float value, float dampTime, float deltaTime) {
  const int i = ParameterIndex(hash, {}, AnimatorParameterType::Float);
  if (i < 0) return;
  ParameterValue& v = params_.at(i);
  if (dampTime <= 0) {
    v.number = value;
    v.velocity = 0;
    return;
  }
  v.number = Math::SmoothDamp(v.number, value, v.velocity, dampTime, deltaTime);
}
float Animator::GetFloat(std::string_view name) const {
  const int i = ParameterIndex(AnimatorHash(name), name, AnimatorParameterType::Float);
  // A missing or mistyped parameter reads as 0 after its error line.
  return i < 0 ? 0.0f : params_.at(i).number;
}
float Animator::GetFloat(int hash) const {
  const int i = ParameterIndex(hash, {}, AnimatorParameterType::Float);
  return i < 0 ? 0.0f : params_.at(i).number;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = ParameterIndex(AnimatorHash(name), name, AnimatorParameterType::Bool);
  if (i >= 0) params_.at(i).flag = value;
}
void Animator::SetBool(int hash, bool value) {
  const int i = ParameterIndex(hash, {}, AnimatorParameterType::Bool);
  if (i >= 0) params_.at(i).flag = value;
}
bool Animator::GetBool(std::string_view name) const {
  // The last argument lets triggers through, so a script can see whether one is still set.
  const int i = ParameterIndex(AnimatorHash(name), name, AnimatorParameterType::Bool, true);
  return i >= 0 && params_.at(i).flag;
}
bool Animator::GetBool(int hash) const {
  const int i = ParameterIndex(hash, {}, AnimatorParameterType::Bool, true);
  return i >= 0 && params_.at(i).flag;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int i = ParameterIndex(AnimatorHash(name), name, AnimatorParameterType::Int);
  if (i >= 0) params_.at(i).integer = value;
}
void Animator::SetInteger(int hash, int value) {
  const int i = ParameterIndex(hash, {}, AnimatorParameterType::Int);
  if (i >= 0) params_.at(i).integer = value;
}
// No conversion takes place: asking for a float parameter as an integer logs an error and gives 0.
int Animator::GetInteger(std::string_view name) const {
  const int i = ParameterIndex(AnimatorHash(name), name, AnimatorParameterType::Int);
  return i < 0 ? 0 : params_.at(i).integer;
}
int Animator::GetInteger(int hash) const {
  const int i = ParameterIndex(hash, {}, AnimatorParameterType::Int);
  return i < 0 ? 0 : params_.at(i).integer;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = ParameterIndex(AnimatorHash(name), name, AnimatorParameterType::Trigger);
  // Triggers share the flag field with bools; only the declared type tells them apart.
  if (i >= 0) params_.at(i).flag = true;
}
void Animator::SetTrigger(int hash) {
  const int i = ParameterIndex(hash, {}, AnimatorParameterType::Trigger);
  if (i >= 0) params_.at(i).flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
  const int i = ParameterIndex(AnimatorHash(name), name, AnimatorParameterType::Trigger);
  if (i >= 0) params_.at(i).flag = false;
}
void Animator::ResetTrigger(int hash) {
  const int i = ParameterIndex(hash, {}, AnimatorParameterType::Trigger);
  if (i >= 0) params_.at(i).flag = false;
}

bool Animator::HasParameter(std::string_view name) const {
  // Asks the controller directly because ParameterIndex would log a miss. The type is not checked,
  // so true does not mean that SetFloat, say, will accept the name.
  return controller_ && controller_->FindParameter(AnimatorHash(name)) >= 0;
}

// --- states ---

bool Animator::ValidLayer(int layer, const char* call) const {
  // Tested against the started layers because callers go on to index layers_. The sign is checked
  // first, since a negative number cast to size_t would become huge.
  if (layer >= 0 && static_cast<std::size_t>(layer) < layers_.size()) return true;
  if (controller_)
    Debug::LogError("Animator on " + Owner() + ": " + call + ": no layer " + std::to_string(layer) + " (the controller has " +
                    std::to_string(controller_->layers.size()) + ")");
  return false;
}

// Finds the layer that holds the state, or -1 after an error line. A negative layer searches from
// layer 0 up and the first match wins; a given layer is the only one searched. Callers make sure
// that controller_ is set and started.
int Animator::StateLayer(int hash, std::string_view name, int layer, const char* call) const {
  if (layer >= 0) {
    // ValidLayer has already logged the error.
    if (!ValidLayer(layer, call)) return -1;
    if (controller_->layers[static_cast<std::size_t>(layer)].FindState(hash) >= 0) return layer;
  } else {
    for (std::size_t l = 0; l < controller_->layers.size(); ++l)
      if (controller_->layers[l].FindState(hash) >= 0) return static_cast<int>(l);
  }
  Debug::LogError("Animator on " + Owner() + ": " + call + ": no state " + Named(hash, name) +
                  (layer >= 0 ? " in layer " + std::to_string(layer) : std::string(" in any layer")) + " of controller " +
                  controller_->name);
  return -1;
}

// Shared by both forms of Play; the name serves only the error message.
void Animator::DoPlay(int hash, std::string_view name, int layer, float normalizedTime) {
  if (!controller_) return;
  // The controller may have been set while the animator was disabled, and layers_ would then still
  // be empty.
  if (playing_ != controller_.get()) StartController();
  const int l = StateLayer(hash, name, layer, "Play");
  if (l < 0) return;
  LayerPlayer& player = layers_[static_cast<std::size_t>(l)];
  // StateLayer has confirmed that this layer has the state. A NaN time, the default of Play, is
  // passed on as it is.
  player.Play(player.layer().FindState(hash), normalizedTime, params_, pending_);
  // Enter and exit callbacks have run by the time Play returns, unless Play was itself called from
  // such a callback; then the outer dispatch runs them.
  DispatchPending();
}

void Animator::DoCrossFade(int hash, std::string_view name, float duration, int layer, float normalizedTime) {
  if (!controller_) return;
  if (playing_ != controller_.get()) StartController();
  const int l = StateLayer(hash, name, layer, "CrossFade");
  if (l < 0) return;
  LayerPlayer& player = layers_[static_cast<std::size_t>(l)];
  // A negative duration counts as 0, which switches at once.
  player.CrossFade(player.layer().FindState(hash), std::max(duration, 0.0f), normalizedTime, params_, pending_);
  DispatchPending();
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  DoPlay(AnimatorHash(state), state, layer, normalizedTime);
}
void Animator::Play(int stateHash, int layer, float normalizedTime) { DoPlay(stateHash, {}, layer, normalizedTime); }
void Animator::CrossFade(std::string_view state, float duration, int layer, float normalizedTime) {
  DoCrossFade(AnimatorHash(state), state, duration, layer, normalizedTime);
}
void Animator::CrossFade(int stateHash, float duration, int layer, float normalizedTime) {
  DoCrossFade(stateHash, {}, duration, layer, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!controller_ || !ValidLayer(layer, "GetCurrentAnimatorStateInfo")) return {};
  const LayerPlayer& p = layers_[static_cast<std::size_t>(layer)];
  // During a transition current() is still the state being left; GetNextAnimatorStateInfo gives
  // the one being entered.
  return p.Info(p.current(), params_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!controller_ || !ValidLayer(layer, "GetNextAnimatorStateInfo")) return {};
  const LayerPlayer& p = layers_[static_cast<std::size_t>(layer)];
  return p.inTransition() ? p.Info(p.next(), params_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  if (!controller_ || !ValidLayer(layer, "IsInTransition")) return false;
  return layers_[static_cast<std::size_t>(layer)].inTransition();
}

// --- layers ---

int Animator::layerCount() const { return controller_ ? static_cast<int>(controller_->layers.size()) : 0; }

int Animator::GetLayerIndex(std::string_view name) const {
  return controller_ ? controller_->FindLayer(AnimatorHash(name)) : -1;
}

std::string Animator::GetLayerName(int layer) const {
  // Reads the controller's own list, so names are available before the layers start. A bad index
  // gives an empty string and no error line.
  if (!controller_ || layer < 0 || static_cast<std::size_t>(layer) >= controller_->layers.size()) return {};
  return controller_->layers[static_cast<std::size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) const {
  if (!controller_ || !ValidLayer(layer, "GetLayerWeight")) return 0;
  return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!controller_) return;
  // Starting rebuilds the layers, so it has to come before the weight is stored.
  if (playing_ != controller_.get()) StartController();
  if (!ValidLayer(layer, "SetLayerWeight")) return;
  // Out of range weights are limited, so 1.5 is stored as 1.
  layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// --- bones ---

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  const int index = static_cast<int>(bone);
  if (index < 0 || index >= kHumanBoneCount || !gameObject()) return nullptr;
  // The first call looks up all the bones and later calls read the cache. A bone that was not
  // found stays null until OnEnable, SetAvatar or Rebind clears the flag.
  if (!humanBonesFound_) {
    Transform& root = *transform();
    for (int b = 0; b < kHumanBoneCount; ++b) {
      const auto which = static_cast<HumanBodyBones>(b);
      // With an avatar, only its paths count: a bone it leaves empty is null, with no fallback to
      // the standard name.
      const std::string path = avatar_ ? avatar_->path(which) : std::string(HumanBoneName(which));
      humanBones_[static_cast<std::size_t>(b)] = path.empty() ? nullptr : FindBone(root, path);
    }
    humanBonesFound_ = true;
  }
  return humanBones_[static_cast<std::size_t>(index)].get();
}

// --- IK goals ---

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
  ikGoals_[static_cast<std::size_t>(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
  // Stored normalized, so GetIKRotation may return other components than were passed in.
  ikGoals_[static_cast<std::size_t>(goal)].rotation = Math::Normalized(rotation);
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  ikGoals_[static_cast<std::size_t>(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  ikGoals_[static_cast<std::size_t>(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
// Returns the goal as last set, not where the hand or foot is; it is the zero vector until a
// position is set.
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const { return ikGoals_[static_cast<std::size_t>(goal)].position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const { return ikGoals_[static_cast<std::size_t>(goal)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
  return ikGoals_[static_cast<std::size_t>(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
  return ikGoals_[static_cast<std::size_t>(goal)].rotationWeight;
}

void Animator::SetLookAtPosition(const Vector3& position) { lookAtPosition_ = position; }

// Each call replaces all five weights, so arguments left out go back to their defaults:
// SetLookAtWeight(1) gives body 0, head 1, eyes 0 and clamp 0.5, whatever was set before.
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
  lookAt_.weight = std::clamp(weight, 0.0f, 1.0f);
  lookAt_.body = std::clamp(bodyWeight, 0.0f, 1.0f);
  lookAt_.head = std::clamp(headWeight, 0.0f, 1.0f);
  lookAt_.eyes = std::clamp(eyesWeight, 0.0f, 1.0f);
  lookAt_.clamp = std::clamp(clampWeight, 0.0f, 1.0f);
}

void Animator::Describe(Fields<Animator>& f) {
  // Bound to the member itself, not to SetController. The checks of playing_ and params_ against
  // controller_ elsewhere notice a controller that arrived without the setter.
  f.Field("controller", &Animator::controller_).Help("the animator controller it plays");
  f.Field("avatar", &Animator::avatar_).Help("humanoid bone map; without one, bones are found by their standard names");
  f.Field("speed", &Animator::speed).Help("multiplies the passage of time");
  f.Field("applyRootMotion", &Animator::applyRootMotion);
}

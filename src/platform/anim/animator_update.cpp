// Animator: the per-frame update (state machines, events, sampling, root motion, IK).

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"

namespace {

// The argument a bound method takes, made from an event's argument; nullopt when it does not fit.
std::optional<MethodArgument> ArgumentFor(const MethodInfo& method, const MethodArgument& given) {
  switch (method.arg) {
    case MethodInfo::Arg::None: return MethodArgument{};
    case MethodInfo::Arg::Int:
      if (const int* i = std::get_if<int>(&given)) return *i;
      // The cast drops the fraction: an event carrying 2.9 calls an int method with 2.
      if (const float* f = std::get_if<float>(&given)) return static_cast<int>(*f);
      // An event without an argument still fits: the method gets the zero value of its type.
      if (std::holds_alternative<std::monostate>(given)) return 0;
      return std::nullopt;
    case MethodInfo::Arg::Float:
      if (const float* f = std::get_if<float>(&given)) return *f;
      if (const int* i = std::get_if<int>(&given)) return static_cast<float>(*i);
      if (std::holds_alternative<std::monostate>(given)) return 0.0f;
      return std::nullopt;
    case MethodInfo::Arg::Bool:
      // Numbers are not turned into bools; an event carrying 1 does not fit a bool method.
      if (const bool* b = std::get_if<bool>(&given)) return *b;
      if (std::holds_alternative<std::monostate>(given)) return false;
      return std::nullopt;
    case MethodInfo::Arg::String:
      if (const std::string* s = std::get_if<std::string>(&given)) return *s;
      if (std::holds_alternative<std::monostate>(given)) return std::string();
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

bool Animator::ScriptsDefine(LifecycleHook hook) const {
  bool found = false;
  World::ForEachWithHook(*gameObject(), hook, [&](Component&) { found = true; });
  return found;
}

// Runs one frame in a fixed order: step the state machines, dispatch callbacks and events, sample
// the pose, move the object, then solve IK on the animated pose.
void Animator::Advance(float deltaTime) {
  if (!controller_ || !gameObject()) return;
  if (playing_ != controller_.get()) StartController();

  // State machines and time.
  const float step = deltaTime * speed;
  // Each layer adds to pending_ while stepping; nothing is dispatched until all have stepped,
  // since a callback may change the controller.
  for (LayerPlayer& layer : layers_) layer.Step(step, params_, pending_);
  DispatchPending();
  FireEvents();
  // A behaviour or an event may have swapped the controller; the new one starts now.
  if (!controller_) return;
  if (playing_ != controller_.get()) StartController();

  // Sampling and layer blending.
  if (!binding_.boundTo(playing_)) binding_.Bind(*transform(), *playing_, Owner());
  // Asked before sampling because Apply needs to know whether anyone wants the root motion, be it
  // the object itself or a script.
  const bool scriptsTakeRootMotion = ScriptsDefine(LifecycleHook::OnAnimatorMove);
  RootMotionDelta delta;
  sampler_.Apply(binding_, layers_, params_, applyRootMotion || scriptsTakeRootMotion, delta);
  const Quaternion facing = transform()->rotation();
  deltaPosition_ = facing * delta.position;
  // The sampled delta is relative to the object's facing F. Turning it into F * d * inverse(F)
  // lets it be multiplied on the left of the rotation: F * d * inverse(F) * F = F * d.
  deltaRotation_ = Math::Normalized(facing * delta.rotation * Math::Inverse(facing));

  RootMotionPass(scriptsTakeRootMotion);
  IKPass();
}

// Works in two passes: first collect what is due from every counting layer, then call. The calls
// run game code that may swap the controller, so the layers are not walked while calling.
void Animator::FireEvents() {
  struct Due {
    const AnimationClip* clip;
    const AnimationEvent* event;
  };
  std::vector<Due> due;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    // Layer 0 counts even at weight 0; higher layers fire events only while they have weight.
    if (l > 0 && layers_[l].weight <= 0) continue;
    layers_[l].Samples(params_, eventSamples_);
    // Events come from the clip that weighs most in the layer.
    auto top = std::max_element(eventSamples_.begin(), eventSamples_.end(),
                                [](const ClipSample& a, const ClipSample& b) { return a.weight < b.weight; });
    if (top == eventSamples_.end()) continue;
    const ClipSample& s = *top;
    for (const AnimationEvent& e : s.clip->events) {
      bool fires;
      // After a loop the played span runs over the clip's end and on from its start. With
      // previousTime 0.9 and time 0.1, events at 0.95 and 0.05 fire and one at 0.5 does not.
      if (s.wraps > 0) fires = e.time > s.previousTime || e.time <= s.time;
      else fires = (e.time > s.previousTime || (s.includesStart && e.time == s.previousTime)) && e.time <= s.time;
      if (fires) due.push_back({s.clip, &e});
    }
  }
  if (due.empty()) return;
  const std::shared_ptr<const AnimatorController> keep = controller_;  // keeps the clips alive
  for (const Due& d : due) CallEvent(*d.clip, *d.event);
}

void Animator::CallEvent(const AnimationClip& clip, const AnimationEvent& event) {
  GameObject& object = *gameObject();
  bool received = false;
  // Walks by index and reads the count again each time, because a called method may add
  // components. Every component with a matching method is called, not just the first.
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component* c = object.componentAt(i);
    const TypeDescription* d = c->type().description;
    const MethodInfo* method = d ? d->FindMethod(event.function) : nullptr;
    if (!method) continue;
    // Set before the argument check, so an unfit argument is not reported as a missing receiver as
    // well.
    received = true;
    std::optional<MethodArgument> arg = ArgumentFor(*method, event.argument);
    if (!arg) {
      // insert tells whether the key is new, which limits the message to one per function name on
      // this animator instead of one per frame. The suffix keeps this report apart from the one
      // for a missing receiver.
      if (reportedEvents_.insert(event.function + "/argument").second)
        Debug::LogError("Animator on " + Owner() + ": the event " + event.function + " of clip " + clip.name +
                        " carries an argument that " + d->name + "." + event.function + " does not take");
      continue;
    }
    method->call(d->self(*c), *arg);
  }
  if (!received && reportedEvents_.insert(event.function).second)
    Debug::LogError("Animator on " + Owner() + ": the event " + event.function + " of clip " + clip.name +
                    " has no receiver (no component on the object has a method of that name)");
}

// When scripts handle OnAnimatorMove, the object is not moved here, even with applyRootMotion on;
// the callbacks decide what to do with the deltas.
void Animator::RootMotionPass(bool scriptsTakeIt) {
  if (scriptsTakeIt) {
    World::ForEachWithHook(*gameObject(), LifecycleHook::OnAnimatorMove, [](Component& c) { c.OnAnimatorMove(); });
    return;
  }
  if (!applyRootMotion) return;
  Transform& t = *transform();
  t.SetPositionAndRotation(t.position() + deltaPosition_, Math::Normalized(deltaRotation_ * t.rotation()));
}

void Animator::IKPass() {
  // Every layer with its IK pass on hands its OnAnimatorIK to the scripts; the goals are kept,
  // so one solve from the animated pose afterwards gives what solving after each would.
  bool any = false;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    // The layer's weight is not looked at, so a layer at weight 0 with its IK pass on still gets
    // the callback.
    if (!layers_[l].layer().ikPass) continue;
    const int layer = static_cast<int>(l);
    World::ForEachWithHook(*gameObject(), LifecycleHook::OnAnimatorIK, [layer](Component& c) { c.OnAnimatorIK(layer); });
    any = true;
  }
  if (any) SolveIK();
}

// Look-at goes before the limbs: turning the spine or chest afterwards would carry the hands away
// from goals already solved.
void Animator::SolveIK() {
  if (lookAt_.weight > 0) {
    LookAtChain chain;
    chain.spine = GetBoneTransform(HumanBodyBones::Spine);
    chain.chest = GetBoneTransform(HumanBodyBones::Chest);
    chain.neck = GetBoneTransform(HumanBodyBones::Neck);
    chain.head = GetBoneTransform(HumanBodyBones::Head);
    chain.leftEye = GetBoneTransform(HumanBodyBones::LeftEye);
    chain.rightEye = GetBoneTransform(HumanBodyBones::RightEye);
    SolveLookAt(chain, lookAtPosition_, lookAt_);
  }
  // Rows follow the index order of ikGoals_: left foot, right foot, left hand, right hand. The
  // hint below relies on the feet being rows 0 and 1.
  static constexpr HumanBodyBones kLimbs[kIKGoalCount][3] = {
      {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
      {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
      {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
      {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand},
  };
  const Vector3 forward = transform()->forward();
  for (int g = 0; g < kIKGoalCount; ++g) {
    const IKGoalState& goal = ikGoals_[static_cast<std::size_t>(g)];
    // With both weights at zero the limb keeps its animated pose.
    if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
    const TwoBoneChain chain{GetBoneTransform(kLimbs[g][0]), GetBoneTransform(kLimbs[g][1]), GetBoneTransform(kLimbs[g][2])};
    // Knees bend forward, elbows back.
    const Vector3 hint = g < 2 ? forward : -forward;
    SolveTwoBoneIK(chain, goal.position, goal.positionWeight, goal.rotation, goal.rotationWeight, hint);
  }
}

/*
 * Plays one layer of an animator controller: a current state and, during a crossfade, a next one.
 * Step advances their times, completes a fade that has run out and then looks for a transition to
 * fire; Samples turns the result into weighted clip samples. State changes queue enter and exit
 * calls for the caller instead of running them here. Start has to come first, as it sets the layer
 * and clones the behaviours that the other methods use.
 */
#include "platform/anim/layer_player.h"

#include <algorithm>

void LayerPlayer::Start(const AnimatorController& controller, int layerIndex, const AnimatorParameters& params,
                        std::vector<PendingCall>& calls) {
  // Only pointers are kept, so the controller must outlive the player and its layers must not be
  // reallocated while it plays.
  controller_ = &controller;
  layer_ = &controller.layers[static_cast<std::size_t>(layerIndex)];
  index_ = layerIndex;
  // The base layer has full weight whatever its asset says.
  weight = layerIndex == 0 ? 1.0f : layer_->weight;
  inTransition_ = false;
  transitionElapsed_ = transitionDuration_ = 0;
  next_ = StatePlay{};
  // Cloning the prototypes gives this player its own behaviour instances, indexed by state. This
  // precedes the QueueCalls below, which reads the list.
  behaviours_.assign(layer_->states.size(), {});
  for (std::size_t s = 0; s < layer_->states.size(); ++s)
    for (const StateBehaviourSlot& slot : layer_->states[s].behaviours)
      behaviours_[s].push_back(std::shared_ptr<StateMachineBehaviour>(slot.type->clone(*slot.prototype)));
  current_ = StatePlay{layer_->defaultState, 0, 0, true, false};
  QueueCalls(current_, true, params, calls);
}

float LayerPlayer::blend() const {
  if (!inTransition_) return 0;
  // A zero duration counts as fully blended, which also avoids dividing by zero.
  return transitionDuration_ > 0 ? std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f) : 1.0f;
}

AnimatorStateInfo LayerPlayer::Info(const StatePlay& play, const AnimatorParameters& params) const {
  AnimatorStateInfo info;
  if (!layer_ || play.state < 0) return info;
  const AnimatorState& s = layer_->states[static_cast<std::size_t>(play.state)];
  StateMotionParts(s, params, scratch_);
  info.fullPathHash = s.fullPathHash;
  info.shortNameHash = s.nameHash;
  info.tagHash = s.tagHash;
  info.normalizedTime = play.normalizedTime;
  info.length = MotionLength(scratch_);
  info.speed = s.speed;
  info.loop = StateLoops(s);
  return info;
}

// Time is counted in passes of the motion: 0.5 seconds at speed 1 in a motion of length 2 adds
// 0.25. The old time is saved first so that Samples can report the interval covered. A fresh state
// marks its first interval as including the start, and only that one.
void LayerPlayer::Advance(StatePlay& play, float dt, const AnimatorParameters& params) {
  play.previousNormalizedTime = play.normalizedTime;
  play.includesStart = play.fresh;
  play.fresh = false;
  if (play.state < 0) return;
  const AnimatorState& s = layer_->states[static_cast<std::size_t>(play.state)];
  StateMotionParts(s, params, scratch_);
  play.normalizedTime += dt * s.speed / MotionLength(scratch_);
}

void LayerPlayer::Step(float dt, AnimatorParameters& params, std::vector<PendingCall>& calls) {
  if (!layer_) return;
  // Advance the playing states.
  Advance(current_, dt, params);
  if (inTransition_) {
    Advance(next_, dt, params);
    // When the fade finishes, the new current state keeps the interval just advanced, and the
    // checks below can fire one of its transitions in this same step.
    transitionElapsed_ += dt;
    // A tolerance keeps float frame times from adding up to a hair under the duration.
    if (transitionElapsed_ + 1e-5f >= transitionDuration_) FinishTransition(params, calls);
  }
  // Fire at most one transition per step; a running one is not interrupted.
  if (inTransition_ || current_.state < 0) return;
  // Any-state transitions take precedence over the current state's own.
  if (TryTransitions(layer_->anyStateTransitions, true, params, calls)) return;
  TryTransitions(layer_->states[static_cast<std::size_t>(current_.state)].transitions, false, params, calls);
}

bool LayerPlayer::CanFire(const StateTransition& t, bool anyState, const AnimatorParameters& params) const {
  if (t.destination < 0) return false;
  if (anyState && t.destination == current_.state && !t.canTransitionToSelf) return false;
  if (t.exitTime) {
    const AnimatorState& s = layer_->states[static_cast<std::size_t>(current_.state)];
    // With exit time 0.75 on a looping state, a time of 2.8 passes (0.8 into the pass) and 3.1
    // does not. An exit time of 1.5 is compared with the total time, so it stays reached once
    // passed.
    const float nt = current_.normalizedTime;
    // Below 1 on a looping state the exit time comes round in every pass.
    const bool reached = (*t.exitTime < 1 && StateLoops(s)) ? nt - std::floor(nt) >= *t.exitTime : nt >= *t.exitTime;
    if (!reached) return false;
  }
  // All conditions must hold; with none, the exit time alone decides, if there is one.
  for (const TransitionCondition& c : t.conditions)
    if (!params.Holds(c)) return false;
  return true;
}

bool LayerPlayer::TryTransitions(const std::vector<StateTransition>& list, bool anyState, AnimatorParameters& params,
                                 std::vector<PendingCall>& calls) {
  // List order is priority: the first transition able to fire ends the search.
  for (const StateTransition& t : list) {
    if (!CanFire(t, anyState, params)) continue;
    Fire(t, params, calls);
    return true;
  }
  return false;
}

void LayerPlayer::Fire(const StateTransition& t, AnimatorParameters& params, std::vector<PendingCall>& calls) {
  // Firing consumes the triggers it tested, so one set trigger does not fire another transition
  // later. Other parameter types keep their values.
  for (const TransitionCondition& c : t.conditions)
    if (controller_->parameters[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      params.at(c.parameter).flag = false;
  CrossFade(t.destination, t.duration, t.offset, params, calls);
}

void LayerPlayer::FinishTransition(const AnimatorParameters& params, std::vector<PendingCall>& calls) {
  // The exit call must be queued before current_ is overwritten. The next state gets no enter call
  // here because CrossFade queued it when the fade began.
  QueueCalls(current_, false, params, calls);
  current_ = next_;
  next_ = StatePlay{};
  inTransition_ = false;
  transitionElapsed_ = transitionDuration_ = 0;
}

void LayerPlayer::QueueCalls(const StatePlay& play, bool enter, const AnimatorParameters& params,
                             std::vector<PendingCall>& calls) {
  if (play.state < 0) return;
  const auto& list = behaviours_[static_cast<std::size_t>(play.state)];
  if (list.empty()) return;
  // The info is captured now, so a call handled later still describes the state as it was at the
  // change.
  const AnimatorStateInfo info = Info(play, params);
  for (const auto& b : list) calls.push_back({b, enter, info, index_});
}

void LayerPlayer::CancelTransition(const AnimatorParameters& params, std::vector<PendingCall>& calls) {
  if (!inTransition_) return;
  // Balances the enter call queued when the fade began; the current state simply plays on.
  QueueCalls(next_, false, params, calls);
  next_ = StatePlay{};
  inTransition_ = false;
  transitionElapsed_ = transitionDuration_ = 0;
}

void LayerPlayer::SwitchTo(int state, float normalizedTime, const AnimatorParameters& params,
                           std::vector<PendingCall>& calls) {
  // The state being faded in was entered; it leaves with the one it replaced.
  CancelTransition(params, calls);
  QueueCalls(current_, false, params, calls);
  // Previous and current time start equal, so nothing is covered until the next Advance.
  current_ = StatePlay{state, normalizedTime, normalizedTime, true, false};
  QueueCalls(current_, true, params, calls);
}

void LayerPlayer::Play(int state, float normalizedTime, const AnimatorParameters& params,
                       std::vector<PendingCall>& calls) {
  // NaN means no time was given: the state already playing continues undisturbed apart from losing
  // any fade, while another state starts at 0.
  if (std::isnan(normalizedTime)) {
    if (state == current_.state) {
      CancelTransition(params, calls);
      return;
    }
    normalizedTime = 0;
  }
  SwitchTo(state, normalizedTime, params, calls);
}

void LayerPlayer::CrossFade(int state, float duration, float normalizedTime, const AnimatorParameters& params,
                            std::vector<PendingCall>& calls) {
  if (duration <= 0) return SwitchTo(state, normalizedTime, params, calls);
  // A fade already running is completed at once, so its target becomes the state to fade from and
  // at most two states ever blend.
  if (inTransition_) FinishTransition(params, calls);
  next_ = StatePlay{state, normalizedTime, normalizedTime, true, false};
  inTransition_ = true;
  transitionElapsed_ = 0;
  transitionDuration_ = duration;
  QueueCalls(next_, true, params, calls);
}

void LayerPlayer::AddSamples(const StatePlay& play, float weight, const AnimatorParameters& params,
                             std::vector<ClipSample>& out) const {
  if (play.state < 0 || weight <= 0) return;
  const AnimatorState& s = layer_->states[static_cast<std::size_t>(play.state)];
  const bool loops = StateLoops(s);
  StateMotionParts(s, params, scratch_);
  // scratch_ is shared with Info and Advance, so nothing in this loop may call them.
  for (const MotionPart& part : scratch_) {
    if (!part.clip || part.weight <= 0) continue;
    ClipSample sample;
    sample.clip = part.clip;
    sample.weight = part.weight * weight;
    sample.time = ClipTimeAt(*part.clip, play.normalizedTime, loops);
    sample.previousTime = ClipTimeAt(*part.clip, play.previousNormalizedTime, loops);
    // Counts loop boundaries crossed: going from 0.9 to 1.1 gives 1, and from 0.9 to 2.1 gives 2.
    sample.wraps = loops ? static_cast<int>(std::floor(play.normalizedTime) - std::floor(play.previousNormalizedTime)) : 0;
    sample.includesStart = play.includesStart;
    sample.loops = loops;
    out.push_back(sample);
  }
}

void LayerPlayer::Samples(const AnimatorParameters& params, std::vector<ClipSample>& out) const {
  out.clear();
  if (!layer_) return;
  const float b = blend();
  // The two weights sum to 1: a quarter of the way through a fade they are 0.75 and 0.25.
  AddSamples(current_, inTransition_ ? 1 - b : 1, params, out);
  if (inTransition_) AddSamples(next_, b, params, out);
}

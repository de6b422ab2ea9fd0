#pragma once
// One layer of an animator's state machine at run time: the state playing, the one it is
// fading into, their normalised times, and the layer's weight. Behaviour callbacks are queued,
// not run, so the animator can run them once the layer is in a consistent state.
//
// Order within one step: times advance; a running transition that has reached its duration
// ends (the source state's OnStateExit); if no transition runs, the first transition whose
// conditions and exit time hold fires (any-state transitions first, then the state's own, in
// file order), consuming its triggers. A cross-fade calls the destination's OnStateEnter when it
// starts and the source's OnStateExit when it ends; an instant switch calls exit, then enter.

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/animator_parameters.h"
#include "platform/anim/animator_state_info.h"
#include "platform/anim/state_motion.h"

struct StatePlay {
  int state = -1;
  float normalizedTime = 0;
  float previousNormalizedTime = 0;  // before the last step (root motion, events)
  bool fresh = true;           // entered since the last step
  bool includesStart = false;  // the last step began where the state was entered (events there fire)
};

/// One clip as the layer plays it this frame.
struct ClipSample {
  const AnimationClip* clip = nullptr;
  float weight = 0;        // of this clip within the layer
  float time = 0;          // seconds into the clip now
  float previousTime = 0;  // and before the last step
  int wraps = 0;           // passes completed during the last step (looping clips)
  bool includesStart = false;
  bool loops = false;
};

struct PendingCall {
  std::shared_ptr<StateMachineBehaviour> behaviour;
  bool enter = true;
  AnimatorStateInfo info;
  int layer = 0;
};

class LayerPlayer {
 public:
  /// Starts the layer in its default state, with fresh behaviour copies.
  void Start(const AnimatorController& controller, int layerIndex, const AnimatorParameters& params,
             std::vector<PendingCall>& calls);
  /// One step of `dt` seconds (already scaled by the animator's speed).
  void Step(float dt, AnimatorParameters& params, std::vector<PendingCall>& calls);

  /// Switches at once; NaN keeps the time when `state` already plays (and starts at 0 otherwise).
  void Play(int state, float normalizedTime, const AnimatorParameters& params, std::vector<PendingCall>& calls);
  /// Fades into `state` over `duration` seconds (0: at once), starting it at `normalizedTime`.
  void CrossFade(int state, float duration, float normalizedTime, const AnimatorParameters& params,
                 std::vector<PendingCall>& calls);

  AnimatorStateInfo Info(const StatePlay& play, const AnimatorParameters& params) const;
  /// Replaces `out` with the clips playing now (both states while a transition runs).
  void Samples(const AnimatorParameters& params, std::vector<ClipSample>& out) const;
  const StatePlay& current() const { return current_; }
  const StatePlay& next() const { return next_; }
  bool inTransition() const { return inTransition_; }
  /// 0 at the start of a transition, 1 at its end (0 when none runs).
  float blend() const;
  const AnimatorLayer& layer() const { return *layer_; }
  int index() const { return index_; }

  float weight = 1;

 private:
  void Advance(StatePlay& play, float dt, const AnimatorParameters& params);
  bool TryTransitions(const std::vector<StateTransition>& list, bool anyState, AnimatorParameters& params,
                      std::vector<PendingCall>& calls);
  bool CanFire(const StateTransition& t, bool anyState, const AnimatorParameters& params) const;
  void Fire(const StateTransition& t, AnimatorParameters& params, std::vector<PendingCall>& calls);
  void FinishTransition(const AnimatorParameters& params, std::vector<PendingCall>& calls);
  /// Drops a running transition: the state being faded in was entered, so it gets its exit call.
  void CancelTransition(const AnimatorParameters& params, std::vector<PendingCall>& calls);
  void QueueCalls(const StatePlay& play, bool enter, const AnimatorParameters& params, std::vector<PendingCall>& calls);
  void AddSamples(const StatePlay& play, float weight, const AnimatorParameters& params,
                  std::vector<ClipSample>& out) const;
  void SwitchTo(int state, float normalizedTime, const AnimatorParameters& params, std::vector<PendingCall>& calls);

  const AnimatorController* controller_ = nullptr;
  const AnimatorLayer* layer_ = nullptr;
  int index_ = 0;
  StatePlay current_, next_;
  bool inTransition_ = false;
  float transitionElapsed_ = 0;
  float transitionDuration_ = 0;
  std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>> behaviours_;  // per state
  mutable std::vector<MotionPart> scratch_;
};

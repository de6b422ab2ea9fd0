#pragma once
// What a state plays at the current parameter values: its clips with their weights (one clip, or
// the children of a blend tree), how long one pass lasts, and whether it loops.

#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/animator_parameters.h"

struct MotionPart {
  const AnimationClip* clip = nullptr;
  float weight = 0;
  float timeScale = 1;
};

/// Replaces `out` with the weighted clips of the state (weights add up to 1; empty for a state
/// without motion).
void StateMotionParts(const AnimatorState& state, const AnimatorParameters& params, std::vector<MotionPart>& out);
/// Seconds of one pass: the weighted length of the parts (a clip shorter than a 30th of a
/// second counts as that long, so normalised time always moves).
float MotionLength(const std::vector<MotionPart>& parts);
/// The state's loop setting, or its (first) clip's.
bool StateLoops(const AnimatorState& state);
/// Seconds into `clip` at a normalised time of its state.
float ClipTimeAt(const AnimationClip& clip, float normalizedTime, bool loops);

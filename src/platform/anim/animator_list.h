#pragma once
// The animators that are active and enabled, in the order they were enabled. Animators add and
// remove themselves (OnEnable / OnDisable); the AnimationSystem walks the list every frame.

#include <vector>

class Animator;

namespace AnimatorList {
void Add(Animator* animator);
void Remove(Animator* animator);
/// The current list; copy it before running game callbacks that may change it.
const std::vector<Animator*>& All();
}  // namespace AnimatorList

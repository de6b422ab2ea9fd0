#include "platform/anim/animation_system.h"

#include "platform/anim/animator.h"
#include "platform/core/enabled_list.h"

void AnimationSystem::AfterUpdate(float dt) {
  // Scripts called from the passes may enable, disable or destroy animators; walk a copy.
  std::vector<Ref<Animator>> animators;
  animators.reserve(EnabledList<Animator>::All().size());
  for (Animator* a : EnabledList<Animator>::All()) animators.emplace_back(a);
  for (const Ref<Animator>& a : animators)
    if (a && a->isActiveAndEnabled()) a->Advance(dt);
}

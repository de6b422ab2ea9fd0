/*
 * Combines the canvas groups on an object and its ancestors into one GroupState. GroupStateOf
 * collects the parent chain from the object upwards, then walks it backwards from the root,
 * passing the state through Under at each object.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
  f.Field("alpha", &CanvasGroup::alpha).Range(0, 1);
  f.Field("interactable", &CanvasGroup::interactable);
  f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

GroupState GroupState::Under(const GameObject& object) const {
  GroupState out = *this;
  for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    // Clamped before multiplying, so an alpha of 3 counts as 1 and cannot brighten a faded parent;
    // 0.5 inside 0.5 gives 0.25.
    out.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    out.interactable = out.interactable && group->interactable;
    out.blocksRaycasts = out.blocksRaycasts && group->blocksRaycasts;
  }
  return out;
}

GroupState GroupStateOf(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
  GroupState state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = state.Under(**it);
  return state;
}

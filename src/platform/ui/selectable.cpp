/*
 * Decides whether a control takes presses now and keeps the ids of the pointers holding it.
 * LookPad and Slider test IsInteractable before they call NotePress, then drop the id with
 * NoteRelease or, when disabled, ClearPresses.
 */
#include "platform/ui/selectable.h"

#include <algorithm>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // The walk starts at the control's own object, so a disabled canvas there or on any ancestor
  // refuses the press.
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && !canvas->enabled()) return false;
  return IsInteractable(GroupStateOf(*gameObject()));
}

bool Selectable::IsInteractable(const GroupState& groups) const {
  return interactable && isActiveAndEnabled() && groups.interactable;
}

bool Selectable::NotePress(int pointerId) {
  if (std::find(pressingPointers_.begin(), pressingPointers_.end(), pointerId) != pressingPointers_.end()) return false;
  // Ids stay in press order, so the front is the earliest pointer still holding; Slider::OnDrag
  // follows that one.
  pressingPointers_.push_back(pointerId);
  return true;
}

bool Selectable::NoteRelease(int pointerId) { return std::erase(pressingPointers_, pointerId) > 0; }

void Selectable::Describe(Fields<Selectable>& f) {
  f.Field("interactable", &Selectable::interactable);
  f.Field("pressedTint", &Selectable::pressedTint).Help("multiplies the colours of the control and what is under it while held");
  f.Field("disabledTint", &Selectable::disabledTint)
      .Help("multiplies the colours of the control and what is under it while it takes no presses; white keeps them");
}

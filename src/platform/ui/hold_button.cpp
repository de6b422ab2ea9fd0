/*
 * Turns presses by one or more pointers into a single hold of a virtual button, acting only on the
 * first press and the last release.
 */
#include "platform/ui/hold_button.h"

#include "platform/content/registry.h"
#include "platform/ui/on_screen_input.h"

void HoldButton::OnPointerDown(const PointerEvent& event) {
  if (!IsInteractable()) return;
  // Read before NotePress, which would make held() true. A second finger is still noted, so
  // lifting the first one does not end the hold.
  const bool first = !held();
  if (!NotePress(event.pointerId) || !first) return;
  OnScreenInput::SetButton(virtualButton, true);
  onPointerDown.Invoke();
}

void HoldButton::OnPointerUp(const PointerEvent& event) {
  if (!NoteRelease(event.pointerId) || held()) return;
  OnScreenInput::SetButton(virtualButton, false);
  onPointerUp.Invoke();
}

void HoldButton::OnDisable() {
  if (!held()) return;
  // Cleared before the event runs, so listeners already see held() as false.
  ClearPresses();
  OnScreenInput::SetButton(virtualButton, false);
  onPointerUp.Invoke();  // whoever started on the press hears it end
}

void HoldButton::Describe(Fields<HoldButton>& f) {
  f.Inherit<Selectable>();
  f.Field("virtualButton", &HoldButton::virtualButton).Help("\"Fire1\", \"Fire2\", \"Fire3\", \"Jump\", or empty");
  f.Field("onPointerDown", &HoldButton::onPointerDown);
  f.Field("onPointerUp", &HoldButton::onPointerUp);
  f.Field("key", &HoldButton::key).Help("a desktop key that holds the button where a finger could, while it is down");
}

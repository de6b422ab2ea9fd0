/*
 * Turns a pointer click into the onClick calls and keeps track of which pointers are pressing the
 * button, taking new presses only while it is interactable.
 */
#include "platform/ui/button.h"

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

void Button::OnPointerClick() {
  if (!IsInteractable()) {
    // Input scripts click by path; saying why nothing happened saves a long hunt.
    Debug::LogWarning("click: " + gameObject()->path() + " is not interactable now");
    return;
  }
  onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent& event) {
  if (IsInteractable()) NotePress(event.pointerId);
}

// Not guarded by IsInteractable: a press noted earlier must end even if the button has since
// stopped being interactable.
void Button::OnPointerUp(const PointerEvent& event) { NoteRelease(event.pointerId); }

void Button::OnDisable() { ClearPresses(); }

void Button::Describe(Fields<Button>& f) {
  f.Inherit<Selectable>();
  f.Field("onClick", &Button::onClick);
  f.Field("key", &Button::key).Help("a desktop key that clicks the button where a finger could");
}

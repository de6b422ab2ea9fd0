#pragma once
// Button: runs its onClick calls when a pointer goes down and comes up on it; an input script or
// a test clicking it by path (Engine::Click) does so with a pointer at its centre. The calls
// bound in the scene file run first, then listeners added in code. A button that is not
// interactable ignores both.

#include "platform/app/engine.h"
#include "platform/content/bound_event.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

class Button : public Selectable, public IPointerClickHandler, public IPointerHandler {
 public:
  BoundEvent onClick;
  /// A key that clicks the button as a finger at its centre would, so it does nothing while the
  /// button is hidden or covered (the desktop's shortcut for an on-screen button); None: no key.
  KeyCode key = KeyCode::None;

  void OnPointerClick() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

  static void Describe(Fields<Button>& f);
};

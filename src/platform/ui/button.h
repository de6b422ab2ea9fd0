#pragma once
// Button: runs its onClick calls when a pointer goes down and comes up on it; an input script or
// a test clicking it by path (Engine::Click) does so with a pointer at its centre. The calls
// bound in the scene file run first, then listeners added in code. A button that is not
// interactable ignores both.

#include "platform/app/engine.h"
#include "platform/content/bound_event.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

class Button : public Selectable, public IPointerClickHandler, public IPointerHandler {
 public:
  BoundEvent onClick;

  void OnPointerClick() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

  static void Describe(Fields<Button>& f);
};

/*
 * One pointer at a time owns the pad: a press stores its id, drags carrying that id become axis
 * deltas, and its release or a disable frees the pad for the next press.
 */
#include "platform/ui/look_pad.h"

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/on_screen_input.h"
#include "platform/ui/rect_transform.h"

void LookPad::OnPointerDown(const PointerEvent& event) {
  if (pointer_ || !IsInteractable()) return;
  pointer_ = event.pointerId;
  NotePress(event.pointerId);
}

void LookPad::OnDrag(const PointerEvent& event) {
  if (pointer_ != event.pointerId || !IsInteractable()) return;
  // With sensitivity 0.1 and a look sensitivity of 1, a local drag of 30 units adds 3 to the axis.
  const Vector2 delta = FrameOf(*gameObject()).DeltaToLocal(event.delta) * sensitivity * OnScreenInput::LookSensitivity();
  OnScreenInput::AddAxisDelta(horizontalAxis, delta.x);
  OnScreenInput::AddAxisDelta(verticalAxis, delta.y);
}

void LookPad::OnPointerUp(const PointerEvent& event) {
  if (pointer_ != event.pointerId) return;
  pointer_.reset();
  NoteRelease(event.pointerId);
}

// A release arriving after this matches no stored id and returns early.
void LookPad::OnDisable() {
  pointer_.reset();
  ClearPresses();
}

void LookPad::Describe(Fields<LookPad>& f) {
  f.Inherit<Selectable>();
  f.Field("horizontalAxis", &LookPad::horizontalAxis);
  f.Field("verticalAxis", &LookPad::verticalAxis);
  f.Field("sensitivity", &LookPad::sensitivity).Unit("axis units per canvas unit");
}

#include "platform/ui/joystick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/on_screen_input.h"
#include "platform/ui/rect_transform.h"

// The stick works in its own units (canvas units when it is not scaled itself), which are the
// same across and up the screen in a window of any shape, so a 45 degree drag reads 45 degrees.
float Joystick::Travel() const {
  if (radius > 0) return radius;
  const UiRect rect = FrameOf(*gameObject()).local;
  return std::max(0.5f * std::min(rect.size.x, rect.size.y), 1.0f);
}

void Joystick::OnPointerDown(const PointerEvent& event) {
  if (pointer_ || !IsInteractable()) return;
  pointer_ = event.pointerId;
  NotePress(event.pointerId);
  const LayoutFrame frame = FrameOf(*gameObject());
  centre_ = floating ? frame.ToLocal(event.position) : frame.local.center();
  Follow(event.position);
}

void Joystick::OnDrag(const PointerEvent& event) {
  if (pointer_ != event.pointerId) return;
  if (!IsInteractable()) return Recentre();
  Follow(event.position);
}

void Joystick::OnPointerUp(const PointerEvent& event) {
  if (pointer_ == event.pointerId) Recentre();
}

void Joystick::OnDisable() { Recentre(); }

void Joystick::Follow(Vector2 position) {
  const float travel = Travel();
  Vector2 offset = FrameOf(*gameObject()).ToLocal(position) - centre_;
  const float length = glm::length(offset);
  if (length > travel) offset *= travel / length;
  knobOffset_ = offset;

  // The dead zone is cut off and the rest stretched, so the value still reaches 1 at the rim.
  const float reach = std::min(length / travel, 1.0f);
  const float zone = std::clamp(deadZone, 0.0f, 0.99f);
  value_ = reach <= zone ? Vector2{0.0f} : offset / travel * ((reach - zone) / (1.0f - zone) / reach);

  OnScreenInput::SetAxis(horizontalAxis, value_.x);
  OnScreenInput::SetAxis(verticalAxis, value_.y);
  if (knob) knob->anchoredPosition = knobOffset_;
}

void Joystick::Recentre() {
  const bool wasHeld = pointer_.has_value();
  pointer_.reset();
  ClearPresses();
  value_ = Vector2{0.0f};
  knobOffset_ = Vector2{0.0f};
  if (knob) knob->anchoredPosition = Vector2{0.0f};
  // Only a stick that was held lets go, so an idle one never zeroes what another control wrote.
  if (!wasHeld) return;
  OnScreenInput::SetAxis(horizontalAxis, 0.0f);
  OnScreenInput::SetAxis(verticalAxis, 0.0f);
}

void Joystick::Describe(Fields<Joystick>& f) {
  f.Inherit<Selectable>();
  f.Field("horizontalAxis", &Joystick::horizontalAxis);
  f.Field("verticalAxis", &Joystick::verticalAxis);
  f.Field("radius", &Joystick::radius).Min(0).Unit("canvas units").Help("0: half the smaller side");
  f.Field("deadZone", &Joystick::deadZone).Range(0, 0.99);
  f.Field("floating", &Joystick::floating).Help("centre where the finger lands");
  f.Field("knob", &Joystick::knob);
}

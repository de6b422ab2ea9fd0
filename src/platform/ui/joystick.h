#pragma once
// Joystick: an on-screen stick. The pointer that presses it drags the knob; the knob's offset
// from the centre, divided by the radius (length at most 1, nothing inside the dead zone),
// feeds the horizontal and vertical virtual axes. Letting go re-centres it. A floating
// joystick centres itself where the finger lands, a fixed one on its rectangle's centre.
// Offsets and the radius are in the stick's own units (canvas units), alike in both directions.

#include <optional>
#include <string>

#include "platform/core/ref.h"
#include "platform/math/types.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

class RectTransform;

class Joystick : public Selectable, public IPointerHandler {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  /// Knob travel in canvas units; 0 means half the smaller side of the rectangle.
  float radius = 0.0f;
  /// Fraction of the travel (0..1) that counts as centred.
  float deadZone = 0.1f;
  bool floating = false;
  /// Moved to show the knob (its anchoredPosition is set to the knob offset); optional.
  Ref<RectTransform> knob;

  /// The stick's value, each axis -1..1.
  Vector2 value() const { return value_; }
  /// The knob's offset from the centre in canvas units.
  Vector2 knobOffset() const { return knobOffset_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

  static void Describe(Fields<Joystick>& f);

 private:
  void Follow(Vector2 position);
  void Recentre();
  float Travel() const;

  std::optional<int> pointer_;
  Vector2 centre_{0.0f};
  Vector2 value_{0.0f};
  Vector2 knobOffset_{0.0f};
};

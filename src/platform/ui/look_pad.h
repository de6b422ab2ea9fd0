#pragma once
// LookPad: an area of the screen that turns a finger's drag into look input. Each move of the
// pointer that pressed it adds delta x sensitivity x the player's look sensitivity to the
// "Mouse X" and "Mouse Y" axes for that frame, the way a mouse moves them on the desktop. The
// delta is measured in canvas units, so the same drag across the same share of the window turns
// the view as far at any window size, and alike sideways and up.

#include <optional>
#include <string>

#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"

class LookPad : public Selectable, public IPointerHandler {
 public:
  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";
  /// Axis units per canvas unit dragged, before the player's look sensitivity.
  float sensitivity = 0.1f;

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

  static void Describe(Fields<LookPad>& f);

 private:
  std::optional<int> pointer_;
};

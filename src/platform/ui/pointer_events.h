#pragma once
// What the UI tells a control about a pointer (a mouse button or one finger). A control that
// receives a press keeps receiving that pointer's moves and its release, wherever they happen.
// A click (press and release on the same control) goes to its IPointerClickHandler, a value set
// by path (an input script's slide) to its IValueControl.

#include "platform/math/types.h"

struct PointerEvent {
  int pointerId = 0;
  Vector2 position{0.0f};       // reference pixels, origin bottom left
  Vector2 pressPosition{0.0f};  // where this pointer went down
  Vector2 delta{0.0f};          // movement since the last event of this pointer
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  /// A pressed pointer moved.
  virtual void OnDrag(const PointerEvent& /*event*/) {}
  /// The pressed pointer was lifted (over this control or not), or the press was cancelled.
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
};

/// Something a UI click can press (UI buttons implement it).
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick() = 0;
};

/// Something the player sets a value on by dragging (UI sliders implement it).
class IValueControl {
 public:
  virtual ~IValueControl() = default;
  /// Takes `value` as the player's drag would: the control clamps it and runs its change calls.
  virtual void SetValueFromInput(float value) = 0;
};

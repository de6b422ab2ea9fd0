#pragma once
// What the UI tells a control about a pointer (a mouse button or one finger). A control that
// receives a press keeps receiving that pointer's moves and its release, wherever they happen.
// Clicks go through IPointerClickHandler (platform/app/engine.h), so input scripts press the
// same controls by path.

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

#pragma once
// The UI's screen space: a 1280x720 reference rectangle (origin bottom left, y up) stretched over
// whatever window it is shown in. Pointer positions reach the UI in these reference pixels, and
// the renderer draws from them. Canvases lay their elements out in their own units, scaled by
// one factor for the window's shape (canvas.h), so nothing is drawn stretched.

#include "platform/math/types.h"

namespace ReferenceCanvas {

inline constexpr float kWidth = 1280.0f;
inline constexpr float kHeight = 720.0f;

/// A window pixel (origin top left, y down) as a reference-canvas position.
inline Vector2 FromWindow(Vector2 windowPixel, Vector2 windowSize) {
  if (windowSize.x <= 0 || windowSize.y <= 0) return Vector2{0.0f};
  return {windowPixel.x / windowSize.x * kWidth, (1.0f - windowPixel.y / windowSize.y) * kHeight};
}

/// A reference-canvas position as a window pixel (origin top left, y down).
inline Vector2 ToWindow(Vector2 reference, Vector2 windowSize) {
  return {reference.x / kWidth * windowSize.x, (1.0f - reference.y / kHeight) * windowSize.y};
}

}  // namespace ReferenceCanvas

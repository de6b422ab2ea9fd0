/*
 * Builds the reference canvas's rectangle and root frame, and maps rectangles, points and
 * movements between a frame's local space and the screen.
 */
#include "platform/ui/ui_rect.h"

#include <glm/common.hpp>

#include "platform/ui/reference_canvas.h"

UiRect ReferenceRect() { return UiRect{{0.0f, 0.0f}, {ReferenceCanvas::kWidth, ReferenceCanvas::kHeight}}; }

LayoutFrame CanvasFrame() { return LayoutFrame{ReferenceRect(), Vector2{1.0f}, Vector2{0.0f}}; }

UiRect LayoutFrame::screen() const {
  const Vector2 a = ToScreen(local.min);
  const Vector2 b = ToScreen(local.max());
  // With scale -1 and offset 0, corners 10 and 30 map to -10 and -30, giving min -30 and size 20.
  return UiRect{glm::min(a, b), glm::abs(b - a)};
}

Vector2 LayoutFrame::DeltaToLocal(Vector2 screenDelta) const {
  return {scale.x != 0 ? screenDelta.x / scale.x : 0.0f, scale.y != 0 ? screenDelta.y / scale.y : 0.0f};
}

Vector2 LayoutFrame::ToLocal(Vector2 screen) const { return DeltaToLocal(screen - offset); }

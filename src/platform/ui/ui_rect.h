#pragma once
// Rectangles of the UI in reference-canvas pixels (origin bottom left, y up), and the frame a
// parent hands down to its children: the parent's rectangle in its own local space plus the
// scale-and-offset map from that space to the screen.

#include "platform/math/types.h"

struct UiRect {
  Vector2 min{0.0f};   // bottom-left corner
  Vector2 size{0.0f};  // width and height, never negative

  Vector2 max() const { return min + size; }
  Vector2 center() const { return min + size * 0.5f; }
  /// Inside, counting the bottom and left edges but not the top and right ones (so two
  /// rectangles that touch never both hold a point).
  bool Contains(Vector2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x < min.x + size.x && point.y < min.y + size.y;
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

/// The reference canvas as a rectangle.
UiRect ReferenceRect();

struct LayoutFrame {
  UiRect local;             // the rectangle in its own (unscaled) space
  Vector2 scale{1.0f};      // local -> screen: offset + scale * p
  Vector2 offset{0.0f};

  Vector2 ToScreen(Vector2 p) const { return offset + scale * p; }
  /// A screen point in this frame's local space (a zero scale leaves that axis at 0).
  Vector2 ToLocal(Vector2 screen) const;
  /// A screen-space movement as a movement in local space.
  Vector2 DeltaToLocal(Vector2 screenDelta) const;
  /// The rectangle on the screen (a negative scale flips it, the result is still min/size).
  UiRect screen() const;
};

/// The frame of the reference canvas itself.
LayoutFrame CanvasFrame();

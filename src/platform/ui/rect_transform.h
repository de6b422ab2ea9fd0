#pragma once
// RectTransform: where a UI element sits inside its parent's rectangle. The anchors are fractions
// of the parent's rectangle (0..1 each axis); when they differ the element stretches with the
// parent. anchoredPosition moves the pivot from the anchors' reference point, sizeDelta is what
// the element is larger than the anchor box (its size when both anchors are equal). All in
// canvas units (reference pixels in a 16:9 window; see canvas.h). The object's Transform scale scales the element about its pivot.
// An element without a RectTransform fills its parent.

#include "platform/core/component.h"
#include "platform/math/types.h"
#include "platform/ui/ui_rect.h"

class GameObject;
template <class T>
class Fields;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  static void Describe(Fields<RectTransform>& f);
};

/// The frame of `object` given its parent's frame (its RectTransform, or a stretch to fill).
LayoutFrame ChildFrame(const LayoutFrame& parent, const GameObject& object);

/// The frame of a UI object: its rectangle in its own units and the map to the screen, laid out
/// from its top-most canvas down (or from the reference canvas when it is under none).
LayoutFrame FrameOf(const GameObject& object);

/// Screen rectangle of a UI object in reference pixels, laid out from its top-most canvas down
/// (or from the reference canvas when it is under none).
UiRect ScreenRectOf(const GameObject& object);

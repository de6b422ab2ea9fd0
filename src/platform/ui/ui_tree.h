#pragma once
// The UI as the pointer and the renderer see it: every active object under the enabled
// canvases, in draw order (canvases by ascending sortingOrder, then depth first in child
// order, so later siblings are on top), with its screen rectangle, its groups' state and the
// state tint of the control it belongs to (a control's pressed or disabled tint colours its own
// graphics and everything drawn under it: a button's label, a joystick's knob).
// Hit-testing walks the same list from the top, so a window and a headless run agree.

#include <vector>

#include "platform/math/types.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_rect.h"

class GameObject;

struct UiElement {
  GameObject* object = nullptr;
  UiRect rect;
  GroupState groups;
  Color tint = Color::white();  // of the controls on it and above it, multiplied
  Vector2 canvasScale{1.0f};    // screen (reference) pixels per unit of its canvas
  int sortingOrder = 0;        // of the canvas it is drawn in
  bool raycastTarget = false;  // an enabled graphic that catches pointers, or a control
};

/// Every element, bottom first.
std::vector<UiElement> CollectUiElements();

/// The top-most element at `position` that takes pointers (a raycast target whose groups all
/// block raycasts), or nullptr when the pointer misses the UI.
const UiElement* HitTest(const std::vector<UiElement>& elements, Vector2 position);

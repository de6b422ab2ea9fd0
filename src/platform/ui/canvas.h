#pragma once
// Canvas: the root of a UI tree. Canvases draw in ascending sortingOrder (ties in creation
// order), so a higher order is on top for drawing and pointers. Disabling the component hides
// its whole tree (nested canvases included) and takes it out of pointer hit-testing. A canvas
// under another canvas draws within its parent's order (its own sortingOrder counts only for a
// top-most canvas).
//
// A top-most canvas scales its layout by one factor, so a round joystick stays round and a
// corner-anchored button stays in its corner in a window of any shape. The factor matches the
// window's width to 1280, its height to 720, or takes the smaller of the two (the default: the
// whole 1280x720 layout always fits). The canvas's own rectangle is then the window in canvas
// units: 1280x720 in a 16:9 window, 1280x960 in a 4:3 one when matching the smaller.

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_rect.h"

template <class T>
class Fields;

enum class CanvasScaling { MatchSmaller, MatchWidth, MatchHeight };

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;
  CanvasScaling scaling = CanvasScaling::MatchSmaller;

  ~Canvas() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The canvas laid over the screen: its rectangle in canvas units and the map from those to
  /// the UI's screen space (reference pixels of the stretched 1280x720 rectangle).
  LayoutFrame frame() const;

  /// The window's width over its height, set by the window each frame; 0 or a bad value means
  /// the reference shape (headless runs, tests).
  static void SetScreenAspect(float widthOverHeight);
  static float screenAspect();

  /// The canvases that are active and enabled now, in no particular order (the UI sorts them).
  static std::vector<Canvas*> Enabled();

  static void Describe(Fields<Canvas>& f);
};

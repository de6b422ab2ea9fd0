#pragma once
// Canvas: the root of a UI tree, filling the reference canvas. Canvases draw in ascending
// sortingOrder (ties in creation order), so a higher order is on top for drawing and pointers.
// Disabling the component hides its whole tree (nested canvases included) and takes it out of
// pointer hit-testing. A canvas under another canvas draws within its parent's order (its own
// sortingOrder counts only for a top-most canvas).

#include <vector>

#include "platform/core/component.h"

template <class T>
class Fields;

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;

  ~Canvas() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The canvases that are active and enabled now, in no particular order (the UI sorts them).
  static std::vector<Canvas*> Enabled();

  static void Describe(Fields<Canvas>& f);
};

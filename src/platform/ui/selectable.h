#pragma once
// Selectable: the base of every control a pointer can work (buttons, sliders, the joystick, the
// look pad). A control takes part only while it is interactable, active and enabled, under
// enabled canvases, and under groups that are interactable. Its look follows its state: the
// pressed tint while a pointer holds it, the disabled tint while it takes no presses, each
// multiplied into the colours of its own graphics and of everything under it. A display-only
// bar (a health slider the player cannot drag) keeps its colours with a white disabled tint.

#include <vector>

#include "platform/core/component.h"
#include "platform/math/types.h"

template <class T>
class Fields;
struct GroupState;

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Color pressedTint{0.7f, 0.7f, 0.7f, 1.0f};
  Color disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

  /// Whether a press would work on this control now.
  bool IsInteractable() const;
  /// The same, for a walk of the UI that has gathered `groups` down to this control and only
  /// enters enabled canvases.
  bool IsInteractable(const GroupState& groups) const;
  /// Held by a pointer now (for drawing a pressed look).
  bool pressed() const { return !pressingPointers_.empty(); }

  static void Describe(Fields<Selectable>& f);

 protected:
  /// Returns false when that pointer already holds this control.
  bool NotePress(int pointerId);
  /// Returns false when that pointer did not hold this control.
  bool NoteRelease(int pointerId);
  void ClearPresses() { pressingPointers_.clear(); }
  const std::vector<int>& pressingPointers() const { return pressingPointers_; }

 private:
  std::vector<int> pressingPointers_;
};

#pragma once
// HoldButton: an on-screen button that is held for as long as a pointer presses it (fire, jump).
// It holds its virtual button ("Fire1", "Jump", ...) while pressed and runs onPointerDown and
// onPointerUp at the edges. Several fingers on it count as one hold, released by the last one.

#include <string>

#include "platform/content/bound_event.h"
#include "platform/ui/pointer_events.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/selectable.h"

class HoldButton : public Selectable, public IPointerHandler {
 public:
  /// The virtual button held while pressed; empty for none.
  std::string virtualButton;
  /// A key that holds the button as a finger at its centre would, for as long as the key is down
  /// (so not while the button is hidden or covered); None: no key.
  KeyCode key = KeyCode::None;
  BoundEvent onPointerDown;
  BoundEvent onPointerUp;

  /// Pressed by at least one pointer.
  bool held() const { return pressed(); }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  /// A button taken away mid-press lets go of its virtual button and runs onPointerUp.
  void OnDisable() override;

  static void Describe(Fields<HoldButton>& f);
};

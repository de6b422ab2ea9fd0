#pragma once
// Whether a finger can reach a control by its scene path: it presses at the centre of the
// control's screen rectangle, and reaches it when the top-most pointer target there is the
// control or something inside it (its label). Input scripts and Engine::Click press controls
// this way, so a button hidden or covered by a dialog is not pressed by a script either.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"
#include "platform/ui/ui_tree.h"

class GameObject;

struct PointerReach {
  Vector2 centre{0.0f};     // where the finger goes down
  GameObject* hit = nullptr; // what it lands on there, when it reached the control
  std::string blocked;      // why it cannot reach the control (what covers it); empty when it can

  bool reached() const { return blocked.empty(); }
};

/// How a finger fares pressing the control at `path` among `elements` (CollectUiElements()).
PointerReach ReachByPointer(std::string_view path, const std::vector<UiElement>& elements);

#pragma once
// CanvasGroup: settings shared by everything under an object. alpha multiplies the colours of
// the whole subtree; interactable false makes its controls ignore presses (they still block
// pointers); blocksRaycasts false lets pointers through to whatever lies below. Nested groups
// combine: alphas multiply, the flags must hold in every group. A disabled group has no effect.

#include "platform/core/component.h"

class GameObject;
template <class T>
class Fields;

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  static void Describe(Fields<CanvasGroup>& f);
};

/// What the groups on an object and above it say, combined.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  /// This state with the enabled groups on `object` applied.
  GroupState Under(const GameObject& object) const;
};

/// The combined groups from the scene root down to `object` (inclusive).
GroupState GroupStateOf(const GameObject& object);

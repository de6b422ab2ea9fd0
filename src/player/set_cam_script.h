#pragma once
// SetCamScript: marks the point of a player form that the gameplay camera follows. Every form
// object carries one (on itself or on a child); the hub points the camera rig at the first one
// it finds, depth-first, when the form becomes active. It has no fields and no behaviour.

#include "platform/core/component.h"

template <class T>
class Fields;

class SetCamScript : public Behaviour {
 public:
  static void Describe(Fields<SetCamScript>&) {}
};

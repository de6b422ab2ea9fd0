#pragma once
// TrainVariables: the input channel between a Turret and whoever drives it (the unicorn's fire
// input, an enemy turret's aim). The driver writes it before each Tick; the gun reads it.

#include "platform/math/types.h"

template <class T>
class Fields;

struct TrainVariables {
  /// Horizontal and vertical aim input; no driver writes them yet, so they stay 0.
  float x = 0;
  float y = 0;
  /// The driver wants the gun to fire.
  bool fireInput = false;
  /// The driver is aiming; written by drivers, not read by the gun.
  bool aiming = false;
  /// Look and tilt directions wanted by the driver; a zero vector stands for the turret's forward.
  Vector3 lookRoation{0.0f};
  Vector3 tiltRotation{0.0f};

  static void Describe(Fields<TrainVariables>& f);
};

#pragma once
// Rotate: spins its object about a world-space axis through its own position (turning plinths,
// fans, signs).

#include "platform/core/script.h"
#include "platform/math/types.h"

template <class T>
class Fields;

class Rotate : public Script {
 public:
  /// Degrees per second.
  float speed = 0;
  /// The axis, in world space.
  Vector3 direction{0, 1, 0};

  void Update() override;

  static void Describe(Fields<Rotate>& f);
};

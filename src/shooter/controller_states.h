#pragma once
// The plain records a driver (the player's input handler or the enemy AI) fills and the states
// manager reads: state flags, the input of this tick, and the movement state.

#include <cstdint>

#include "platform/math/types.h"

template <class T>
class Fields;

namespace MTP {

struct ControllerStates {
  bool onGround = false;
  bool isShooting = false;
  bool isAiming = false;
  bool isCrouching = false;
  bool isRunning = false;
  bool isDead = false;
  bool isFlying = false;

  static void Describe(Fields<ControllerStates>& f);
};

struct InputVariables {
  float horizontal = 0;       // -1..1
  float vertical = 0;         // -1..1
  float moveAmount = 0;       // 0..1
  Vector3 moveDirection{0.0f};    // world space, unit or zero
  Vector3 rotateDirection{0.0f};  // world space; the facing while aiming
  Vector3 aimPosition{0.0f};      // world point the character aims at

  static void Describe(Fields<InputVariables>& f);
};

/// Movement state; the ticks act only in normal and flying.
enum class CharStates : std::int32_t { normal = 0, onAir = 1, cover = 2, Vaulting = 3, flying = 4 };

}  // namespace MTP

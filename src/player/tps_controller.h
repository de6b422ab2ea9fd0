#pragma once
// TPSController: a simple third-person driver for the robot form, the one a form may carry
// instead of the shooter framework. It moves the robot's body relative to the camera from the
// stick, keeps it on the ground, turns it toward its movement (or the camera's view while
// aiming), feeds the animator ("onGround", "aiming", "forward", "turn"), toggles aiming with
// "Fire2" (camera state, movement state, fire button, cross-hair) and is the robot's IKillable:
// its death loses the level, and a revive brings it back.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/core/transform.h"
#include "platform/math/types.h"
#include "player/health_interfaces.h"

class Animator;
class Camera;
class Character;
class Rigidbody;
template <class T>
class Fields;

/// One movement state ("Normal", "Aiming").
struct CharStates {
  std::string stateId;
  /// Velocity change per frame at full stick, units per second.
  float moveSpeed = 0;
  /// Turn rate factor (spherical blend factor per second).
  float turnSpeed = 0;
  /// Kept for the scene; nothing jumps.
  float jumpPower = 0;

  static void Describe(Fields<CharStates>& f);
};

class TPSController : public Script, public IKillable, public IRevivable {
 public:
  enum class State : std::int32_t { idle = 0, moving = 1 };

  float moveSpeed = 0;
  float turnSpeed = 0;
  float groundOffset = 0;
  /// Length of the ground ray, cast down from 1 unit above the robot's origin.
  float groundCheckDistance = 1;
  std::vector<CharStates> charStates;
  std::string activeStateID;
  float horizontal = 0;
  float vertical = 0;
  bool aiming = false;
  /// This frame's camera-relative movement, not normalised.
  Vector3 moveVector{0.0f};
  Ref<Rigidbody> playerRigidbody;
  Ref<Character> playerHolder;
  Ref<Animator> anim;
  Ref<Camera> cam;
  Ref<Transform> camHolder;
  CharStates currentState;
  bool grounded = false;
  State playerState = State::idle;

  /// The controller created last.
  static TPSController* TPS() { return tps.get(); }

  /// Toggles aiming: the hub's flag, the fire button, the cross-hair, the camera and movement state.
  void Aim();
  /// Makes the first state with that id current; an unknown id keeps the current one.
  void ChangeState(const std::string& id);
  /// Plays "Death" and loses the level; every call does so again.
  void Die() override;
  /// Plays "Locomotion" and gives the hub's Health its starting points back, alive.
  void Revive() override;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  static void Describe(Fields<TPSController>& f);

 private:
  void GroundTest();
  void ReadInput();
  void Move();
  void TurnTowards(const Vector3& direction);
  static inline Ref<TPSController> tps;
};

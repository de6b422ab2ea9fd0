#pragma once
// DeerControllers: the player's unicorn form. On the ground it walks relative to the camera rig
// and snaps onto the surface under it; the fly button takes off (only from the ground), and a
// lift that grows as the ground comes nearer holds it up while the stick steers; the button
// again drops it back into the ground state. Its two turrets fire while the fire button is held.
// While hurt it heals the shared Health by 2 a second; its death loses the level.

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/math/types.h"
#include "player/health_interfaces.h"

class Animator;
class CameraManager;
class Rigidbody;
struct RaycastHit;
class Turret;
template <class T>
class Fields;

/// Flags of the unicorn; only onGround is used.
struct DeerStates {
  bool onGround = false;
  bool isShooting = false;
  bool isAiming = false;
  bool isCrouching = false;
  bool isRunning = false;
  bool onOverride = false;
  bool isFlying = false;

  static void Describe(Fields<DeerStates>& f);
};

enum class DeerState : int { normal = 0, onAir = 1, vualting = 2, flying = 3 };

class DeerControllers : public Script, public IKillable, public IRevivable {
 public:
  /// The ground probe starts this far above the unicorn and reaches this far (0.8 below it).
  static constexpr float kProbeLift = 2.5f;
  static constexpr float kProbeLength = 3.3f;
  /// The lift ray starts 0.6 above the unicorn; lift fades from 500 at the ground to 0 at 20.
  static constexpr float kLiftRayLift = 0.6f;
  static constexpr float kLiftReach = 20;
  static constexpr float kLiftAtGround = 500;
  static constexpr float kHealPerSecond = 2;
  static constexpr float kRevivedSpeed = 33;

  // --- settings ---
  float moveSpeed = 33;
  float rotateSpeed = 5;
  Ref<CameraManager> camHolder;
  DeerStates states;
  DeerState curState = DeerState::normal;
  Ref<Turret> turret;
  Ref<Turret> turret1;

  // --- state ---
  Ref<Animator> anim;
  Ref<Rigidbody> rigid;
  Vector3 move{0.0f};
  float vertical = 0;
  float horizontal = 0;
  float moveAmount = 0;
  float delta = 0;
  float airTime = 0;
  bool isDead = false;
  bool fireInput = false;
  bool flyInput = false;

  /// The fly button: lands when flying, takes off when the ground probe finds ground.
  void FlyBtnPress();
  /// The fire button: true on press, false on release.
  void Shoot(bool isShoot);
  /// Stops the unicorn where it is and loses the level.
  void Die() override;
  /// Alive again where it died, at full speed; health is the hub's to restore. The hub calls it
  /// on the active form when the level is revived.
  void Revive() override;

  /// Casts down from above the unicorn; on a hit it snaps the unicorn onto the surface.
  bool OnGround();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  static void Describe(Fields<DeerControllers>& f);

 private:
  void DeerMovement();
  void DeerRotation();
  void ChangeInput(Turret& gun);
  void HandleFlying();
  void HandleAirtime(float dt);
  bool CastDown(float lift, float length, RaycastHit& hit) const;
  void TickTurrets();
  void Heal();
};

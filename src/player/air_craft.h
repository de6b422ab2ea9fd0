#pragma once
// AirCraft: the player's aircraft form. A rigid body pushed along its nose every physics step,
// climbing by an accumulated pitch and banking into turns from the stick, with the camera rig
// turned smoothly after it. While enabled it plays its engine, holds the rig's own rotation,
// hides the cross-hair and slowly refills the shared Health; its death loses the level.

#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/time/routine.h"
#include "player/health_interfaces.h"

class Rigidbody;
template <class T>
class Fields;

class AirCraft : public Script, public IKillable, public IRevivable {
 public:
  static constexpr float kMaxTilt = 60;
  static constexpr float kHealStep = 3;
  static constexpr float kHealSeconds = 0.5f;

  /// Velocity added along the nose every physics step; the body's drag sets the top speed.
  float speed = 2;
  /// Climb-angle change per frame at full stick (degrees, not scaled by time).
  float pitch = 1;
  /// Bank angle at full sideways stick (degrees).
  float yaw = 30;
  /// Heading change per frame at full sideways stick (degrees).
  float roll = 1;
  float horizontal = 0;
  float vertical = 0;
  Ref<Rigidbody> m_Rigibody;
  /// Accumulated climb angle, within [-60, 60]; it stays where the stick left it.
  float tilt = 0;

  /// Refills the shared Health by 3 every half second while it is below its starting value.
  Routine RestoreHealth();
  /// The aircraft's death: it stops flying and the level is lost.
  void Die() override;
  /// After a revive the aircraft flies again where it died: it enables itself while its form
  /// is active (a death disabled it). The hub calls it on the active form.
  void Revive() override;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

  static void Describe(Fields<AirCraft>& f);
};

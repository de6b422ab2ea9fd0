#pragma once
// BreakableTarget: a shooting target in the town (a post with a round board) that breaks when its
// Health runs out. Breaking swaps the intact model for its pieces, which the physics throws apart
// and which are cleared away after a while; the hit collider stops blocking shots, the sound
// manager plays its blast, and a target that counts as an objective reports one objective to
// the level manager. It breaks once: later deaths change nothing.
// It needs a Health on the same object (Health hands it the death).

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "player/health_interfaces.h"

class Collider;
class ParticleSystem;
template <class T>
class Fields;

class BreakableTarget : public Script, public IKillable {
 public:
  // --- settings ---
  /// Breaking it is one of the level's objective reports.
  bool countsAsObjective = false;
  /// Shown until it breaks.
  Ref<GameObject> intactModel;
  /// Inactive until it breaks: the pieces, each with its own body, on a layer shots ignore.
  Ref<GameObject> brokenModel;
  /// The collider shots hit; switched off when it breaks.
  Ref<Collider> hitCollider;
  /// Played, with its child effects, when it breaks (splinters and blast); optional.
  Ref<ParticleSystem> breakEffect;
  /// Speed (units per second) the blast gives a piece at its centre, falling off to 0 at
  /// breakRadius; the same for light and heavy pieces. The centre is `breakOffset` in front of
  /// the hit collider, so the pieces fly away from the side that faces the shooter.
  float breakSpeed = 5;
  float breakRadius = 2;
  float breakOffset = 0.5f;
  /// Lift added to the blast (the explosion's upwards modifier, units).
  float breakLift = 0.5f;
  /// Seconds the pieces stay after breaking; 0 keeps them.
  float debrisSeconds = 6;

  // --- state ---
  bool broken = false;

  void Awake() override;
  /// The Health ran out: breaks the target.
  void Die() override;
  /// Breaks the target once (also bound by name).
  void Break();

  static void Describe(Fields<BreakableTarget>& f);

 private:
  void ThrowPieces();
};

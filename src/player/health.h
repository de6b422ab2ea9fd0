#pragma once
// Health: the hit points of anything that can be shot, rammed or killed (the player has one,
// on the transformer hub, shared by every form). At 0 or below it marks itself dead and hands
// the death to the first IKillable on its own object or, failing that, on an active object
// below it, so the player's death reaches the controller of the form that is active. Damage and a
// kill are bound methods, so a button, an animation event or Invoke-by-name can hurt or kill.

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "player/health_interfaces.h"

template <class T>
class Fields;

class Health : public Script, public IDamageable {
 public:
  /// Full hit points; any value, also 0 or less.
  float startingHealth = 100;
  /// A blast effect object the scene gives; nothing here uses it.
  Ref<GameObject> blast;
  /// Hit points now; set to startingHealth before the first frame, then only by damage and
  /// outside writers (healing, revive). May fall below 0 and rise above startingHealth.
  float currentHealth = 0;
  /// Set at death; cleared only by an outside writer (a form's revive).
  bool isDead = false;

  float StartingHealth() const override { return startingHealth; }
  void SetStartingHealth(float value) override { startingHealth = value; }
  float CurrentHealth() const override { return currentHealth; }
  void SetCurrentHealth(float value) override { currentHealth = value; }

  void Start() override;
  /// No effect while dead; exactly 0 left kills.
  void TakeDamage(float damageAmount) override;
  /// Takes whatever hit points are left, through TakeDamage: dead at once, with the same death.
  void Kill();
  /// Marks the component dead, then calls Die on the first active IKillable on this object or
  /// below it (depth-first in child order). Only TakeDamage calls it.
  void Die();

  static void Describe(Fields<Health>& f);
};

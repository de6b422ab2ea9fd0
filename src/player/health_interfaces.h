#pragma once
// The interfaces of damage, death and revival. Weapons find an IDamageable on what they hit (the
// struck collider's object or its parents) and call TakeDamage; Health hands a death to the
// IKillable of its object tree, and that component decides what dying means for it. When a lost
// level is revived, the player's hub calls Revive on the IRevivable of the active form.

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  /// Full hit points.
  virtual float StartingHealth() const = 0;
  virtual void SetStartingHealth(float value) = 0;
  /// Hit points now; not clamped.
  virtual float CurrentHealth() const = 0;
  virtual void SetCurrentHealth(float value) = 0;
  /// Subtracts the raw damage of a weapon (a negative amount heals).
  virtual void TakeDamage(float damageAmount) = 0;
};

class IKillable {
 public:
  virtual ~IKillable() = default;
  /// The owner's hit points ran out.
  virtual void Die() = 0;
};

class IRevivable {
 public:
  virtual ~IRevivable() = default;
  /// The level was revived: leave the death state and take the controls again.
  virtual void Revive() = 0;
};

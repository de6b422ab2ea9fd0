#include "player/health.h"

#include "platform/content/registry.h"

void Health::Describe(Fields<Health>& f) {
  f.Field("startingHealth", &Health::startingHealth).Help("full hit points");
  f.Field("blast", &Health::blast);
  f.Field("currentHealth", &Health::currentHealth).Help("hit points now; set to startingHealth at start");
  f.Field("isDead", &Health::isDead);
}

void Health::Start() { currentHealth = startingHealth; }

void Health::TakeDamage(float damageAmount) {
  if (isDead) return;
  currentHealth -= damageAmount;
  if (currentHealth <= 0) Die();
}

void Health::Die() {
  // Dead first, so damage that arrives while the death is handled is ignored.
  isDead = true;
  if (IKillable* killable = gameObject()->GetComponentInChildren<IKillable>()) killable->Die();
}

#include "player/health.h"

#include <algorithm>

#include "platform/content/registry.h"

void Health::Describe(Fields<Health>& f) {
  f.Field("startingHealth", &Health::startingHealth).Help("full hit points");
  f.Field("blast", &Health::blast);
  f.Field("currentHealth", &Health::currentHealth).Help("hit points now; set to startingHealth at start");
  f.Field("isDead", &Health::isDead);
  f.Method("TakeDamage", &Health::TakeDamage);
  f.Method("Kill", &Health::Kill);
}

void Health::Start() { currentHealth = startingHealth; }

void Health::TakeDamage(float damageAmount) {
  if (isDead) return;
  currentHealth -= damageAmount;
  if (currentHealth <= 0) Die();
}

// Points already at or below 0 (a Health that started there) are taken as they stand: a hit of
// 0 kills them.
void Health::Kill() { TakeDamage(std::max(currentHealth, 0.0f)); }

void Health::Die() {
  // Dead first, so damage that arrives while the death is handled is ignored.
  isDead = true;
  if (IKillable* killable = gameObject()->GetComponentInChildren<IKillable>()) killable->Die();
}

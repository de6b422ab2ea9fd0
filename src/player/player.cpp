/*
 * Publishes the counters, flags, sounds and references as named fields, and at start looks up the
 * Health and schedules one delayed call by name.
 */
#include "player/player.h"

#include "platform/content/registry.h"
#include "player/health.h"

void Player::Describe(Fields<Player>& f) {
  f.Field("appleCount", &Player::appleCount).Min(0);
  f.Field("stoneCount", &Player::stoneCount).Min(0);
  f.Field("woodCount", &Player::woodCount).Min(0);
  f.Field("hasHammer", &Player::hasHammer);
  f.Field("hasHome", &Player::hasHome);
  f.Field("footStepSound", &Player::footStepSound);
  f.Field("hitSound", &Player::hitSound);
  f.Field("playerDeath", &Player::playerDeath);
  f.Field("Axe", &Player::Axe);
  f.Field("playerHealth", &Player::playerHealth);
}

void Player::Start() {
  // Replaces a playerHealth set through its field with the one on this object.
  playerHealth = GetComponent<Health>();
  Invoke("GetHammerAndHome", kHammerAndHomeDelay);
}

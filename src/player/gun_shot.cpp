/*
 * Helpers that restart a muzzle effect and trace a ray hit to its damage receiver.
 */
#include "player/gun_shot.h"

#include "platform/core/game_object.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "player/health_interfaces.h"

void RestartEffect(ParticleSystem* effect) {
  if (!effect) return;
  if (effect->isPlaying()) effect->Stop();
  effect->Play();
}

IDamageable* DamageableStruck(const RaycastHit& hit) {
  // A hit without a collider finds nothing.
  return hit.collider ? hit.collider->gameObject()->GetComponentInParent<IDamageable>() : nullptr;
}

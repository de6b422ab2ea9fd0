/*
 * Turns one trigger pull into effects, sound and damage. Awake gathers the gun's particle systems
 * into particels, which Shoot replays from the laser point's direction, so Awake must run first
 * for a shot to show. A single ray then decides what is hurt, and its result also sets the
 * tracer's lifetime. Shoot has no rate limit or ammunition check of its own;
 * StatesManager::HandleAttacking does the timing.
 */
#include "shooter/weapon_hook.h"

#include "core/sound_manager.h"
#include "platform/content/instantiate.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/fx/line_renderer.h"
#include "platform/fx/particle_system.h"
#include "platform/math/conventions.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "player/health_interfaces.h"

namespace MTP {

namespace {
constexpr float kMissLifetime = 2;
}

void WeaponHook::Awake() {
  particels.clear();
  for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) particels.emplace_back(p);
}

void WeaponHook::Shoot() {
  if (!laserPoint) return;
  for (const Ref<ParticleSystem>& p : particels) {
    if (!p) continue;
    p->transform()->SetRotation(laserPoint->rotation());
    p->Play();
  }
  if (SoundManager* sounds = SoundManager::Instance()) SoundManager::PlayEffect(sounds->fireSound);

  RaycastHit hit;
  // On a hit its lifetime is distance over start speed: 15 units at speed 60 gives 0.25.
  ParticleSystem* tracer = particels.empty() ? nullptr : particels[0].get();
  if (Physics::Raycast(laserPoint->position(), laserPoint->forward(), hit, kRange)) {
    // Searching upwards lets a collider on a limb reach the damage receiver on its owner.
    IDamageable* target = hit.collider ? hit.collider->gameObject()->GetComponentInParent<IDamageable>() : nullptr;
    // The tracer ends where the shot hit.
    if (tracer && tracer->main.startSpeed > 0)
      tracer->main.startLifetimeMultiplier = glm::length(hit.point - transform()->position()) / tracer->main.startSpeed;
    if (target) target->TakeDamage(power);
    if (GameObject* impact = Instantiate(impactEffect, hit.point, Math::LookRotation(hit.normal)))
      Destroy(impact, kImpactSeconds);
  } else if (tracer) {
    // Undoes the shorter lifetime an earlier hit may have left.
    tracer->main.startLifetimeMultiplier = kMissLifetime;
  }
}

void WeaponHook::Describe(Fields<WeaponHook>& f) {
  f.Field("power", &WeaponHook::power);
  f.Field("leftHandIk", &WeaponHook::leftHandIk);
  f.Field("laserPoint", &WeaponHook::laserPoint);
  f.Field("laserLine", &WeaponHook::laserLine);
  f.Field("impactEffect", &WeaponHook::impactEffect).Help("optional effect copied where a shot hits");
}

}  // namespace MTP

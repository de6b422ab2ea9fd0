/*
 * Turns an owner's repeated Shoot() calls into timed ray shots at the hub's current form. Each
 * call refreshes the direction first; once the interval has passed it restarts the flash, casts
 * the ray and lets the struck object's tag choose the outcome. NextTimeToFire carries the timing
 * from one shot to the next.
 */
#include "player/gun_script.h"

#include "platform/content/instantiate.h"
#include "platform/content/registry.h"
#include "platform/core/world.h"
#include "platform/fx/particle_system.h"
#include "platform/math/conventions.h"
#include "platform/math/random.h"
#include "platform/physics/physics.h"
#include "platform/time/time.h"
#include "player/character.h"
#include "player/gun_shot.h"
#include "player/health_interfaces.h"

void GunScript::Describe(Fields<GunScript>& f) {
  f.Field("Damage", &GunScript::Damage).Help("damage per hit on the player");
  f.Field("Range", &GunScript::Range).Min(0);
  f.Field("MuzzleFlash", &GunScript::MuzzleFlash).Help("its position is the muzzle");
  f.Field("Impact", &GunScript::Impact).Help("effect copied at each hit on the player or a car");
  f.Field("temporaryImpact", &GunScript::temporaryImpact);
  f.Field("FireRate", &GunScript::FireRate).Min(0).Help("shots per second");
  f.Field("NextTimeToFire", &GunScript::NextTimeToFire).Unit("s").Help("game time of the earliest next shot");
  f.Field("FireSound", &GunScript::FireSound);
  f.Field("GunPlay", &GunScript::GunPlay);
  f.Field("fwd", &GunScript::fwd);
}

void GunScript::Start() { GunPlay = GetComponent<AudioSource>(); }

Vector3 GunScript::MuzzlePosition() const {
  return MuzzleFlash ? MuzzleFlash->transform()->position() : transform()->position();
}

void GunScript::Shoot() {
  Character* hub = Character::Instance();
  GameObject* form = hub ? hub->currentController.get() : nullptr;
  if (!form) return;
  fwd = form->transform()->position() - MuzzlePosition();

  const float now = Time::time();
  if (now <= NextTimeToFire) return;
  // Counted from this shot, so late calls do not build up a burst: a shot at 0.52 with FireRate 1
  // allows the next after 1.52. A rate of 0 gives infinity, and no further shot follows.
  NextTimeToFire = now + 1 / FireRate;
  RestartEffect(MuzzleFlash.get());

  // Aimed at a point two units above the form, shifted by 0 or -1 unit on each axis.
  Vector3 spread;
  for (int axis = 0; axis < 3; ++axis) spread[axis] = static_cast<float>(Random::Range(-1, 1));
  RaycastHit hit;
  // A muzzle at height 1 and a form 10 ahead at height 0 give fwd (0, -1, 10): without spread the
  // ray starts at height 2 and passes 2 above the form.
  if (!Physics::Raycast(MuzzlePosition() + Vec3::up, Vec3::up + fwd + spread, hit, Range)) return;

  // The struck body's object (or the collider's, when it has no body) carries the tag.
  GameObject* struck = hit.gameObject();
  if (!struck) return;
  if (struck->CompareTag("Player")) {
    if (IDamageable* target = DamageableStruck(hit)) target->TakeDamage(Damage);
    ShowImpact(hit);
  } else if (struck->CompareTag("Car")) {
    ShowImpact(hit);
  }
}

void GunScript::ShowImpact(const RaycastHit& hit) {
  // The copy faces along the struck transform's forward, not the surface normal.
  const Quaternion facing = Math::LookRotation(hit.transform ? hit.transform->forward() : Vec3::forward);
  temporaryImpact = Instantiate(Impact, hit.point, facing);
  if (temporaryImpact) Destroy(temporaryImpact, kImpactSeconds);
}

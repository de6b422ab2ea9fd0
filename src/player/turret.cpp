/*
 * Runs the gun from its driver's channel, tv. Init finds the laser line and the muzzle effect;
 * after that each Tick stores the frame time in delta, advances two timers, works the aim input
 * into tiltAngle, cools the gun and then fires at most one shot. A shot is a ray, so damage lands
 * in the same tick. Heat rises in Shoot and falls in CoolDown, which share coolDown and totaled.
 */
#include "player/turret.h"

#include <algorithm>

#include "core/sound_manager.h"
#include "platform/content/registry.h"
#include "platform/core/log.h"
#include "platform/fx/line_renderer.h"
#include "platform/fx/particle_system.h"
#include "platform/math/conventions.h"
#include "platform/math/random.h"
#include "platform/physics/physics.h"
#include "platform/time/time.h"
#include "player/gun_shot.h"
#include "player/health_interfaces.h"

void TrainVariables::Describe(Fields<TrainVariables>& f) {
  f.Field("x", &TrainVariables::x);
  f.Field("y", &TrainVariables::y);
  f.Field("fireInput", &TrainVariables::fireInput);
  f.Field("aiming", &TrainVariables::aiming);
  f.Field("lookRoation", &TrainVariables::lookRoation);
  f.Field("tiltRotation", &TrainVariables::tiltRotation);
}

void Turret::Describe(Fields<Turret>& f) {
  f.Field("gun", &Turret::gun);
  f.Field("gunBase", &Turret::gunBase);
  f.Field("firePoint", &Turret::firePoint).Help("muzzle: shots go along its forward; carries the laser line");
  f.Field("gunPower", &Turret::gunPower).Help("damage per hit");
  f.Field("bulletPos", &Turret::bulletPos);
  f.Field("bullet", &Turret::bullet);
  f.Field("tv", &Turret::tv);
  f.Field("isActive", &Turret::isActive);
  f.Field("isAI", &Turret::isAI).Help("an enemy's gun: no fire sound");
  f.Field("turnSpeed", &Turret::turnSpeed);
  f.Field("turnSmooth", &Turret::turnSmooth).Min(0).Unit("s");
  f.Field("coolDownTime", &Turret::coolDownTime).Help("heat at which the gun counts as overheated");
  f.Field("minTilt", &Turret::minTilt).Unit("deg");
  f.Field("maxTilt", &Turret::maxTilt).Unit("deg");
  f.Field("smoothX", &Turret::smoothX);
  f.Field("smoothY", &Turret::smoothY);
  f.Field("smoothVelocity", &Turret::smoothVelocity);
  f.Field("lookAngle", &Turret::lookAngle).Unit("deg");
  f.Field("tiltAngle", &Turret::tiltAngle).Unit("deg");
  f.Field("delta", &Turret::delta).Unit("s");
  f.Field("laserLine", &Turret::laserLine);
  f.Field("fireRate", &Turret::fireRate).Min(0).Unit("s").Help("seconds between shots");
  f.Field("totaled", &Turret::totaled);
  f.Field("coolDown", &Turret::coolDown).Help("heat now");
  f.Field("muzzleEffect", &Turret::muzzleEffect);
  f.Field("shootTimer", &Turret::shootTimer).Unit("s");
  f.Field("shootingLayer", &Turret::shootingLayer);
  f.Field("enemyHealthTimer", &Turret::enemyHealthTimer).Unit("s");
}

namespace {
// The body parts of robots and the hit boards of targets.
LayerMask TurretShotLayers() { return Physics::GetMask({"Ragdoll"}); }
}  // namespace

void Turret::Init() {
  if (!firePoint) Debug::LogError("Turret on '" + gameObject()->name() + "' has no firePoint: its shots hit nothing");
  // Stays null without a firePoint, which is why Tick tests it.
  laserLine = firePoint ? firePoint->GetComponent<LineRenderer>() : nullptr;
  muzzleEffect = GetComponentInChildren<ParticleSystem>();
}

void Turret::Tick() {
  isActive = true;
  if (laserLine) laserLine->SetEnabled(true);

  // Must be set before the aim and cooling steps, which read delta instead of the clock.
  delta = Time::deltaTime();
  shootTimer += delta;
  enemyHealthTimer += delta;

  FollowAimInput();
  CoolDown();
  // Time beyond fireRate is not carried over: a 0.25 s tick at fireRate 0.1 still fires once, and
  // Shoot restarts the timer from zero.
  if (tv.fireInput && shootTimer >= fireRate) Shoot();
}

void Turret::FollowAimInput() {
  if (turnSmooth > 0.05f) {
    smoothX = Math::SmoothDamp(smoothX, tv.x, smoothVelocity, turnSmooth, delta);
    smoothY = Math::SmoothDamp(smoothY, tv.y, smoothVelocity, turnSmooth, delta);
  } else {
    smoothX = tv.x;
    smoothY = tv.y;
  }
  // The limits below win over the input: with both at their default of 10 the angle is always 10,
  // and with minTilt 30 and maxTilt 10 it also ends at 10.
  tiltAngle -= smoothY * turnSpeed;
  // Not std::clamp: limits set the wrong way round in a scene must not be undefined behaviour.
  tiltAngle = std::min(std::max(tiltAngle, minTilt), maxTilt);
  // The fallback is written back into tv, so it stays there until the driver sets another
  // direction.
  if (tv.lookRoation == Vec3::zero) tv.lookRoation = transform()->forward();
  if (tv.tiltRotation == Vec3::zero) tv.tiltRotation = transform()->forward();
}

void Turret::CoolDown() {
  if (coolDown > kColdHeat) coolDown -= kCoolingRate * delta;
  // The flag clears only once the gun is cold, not when heat drops back under coolDownTime. From
  // heat 1 that takes about 3.3 s without firing: 0.99 / 0.3.
  if (totaled && coolDown <= kColdHeat) totaled = false;
}

void Turret::Shoot() {
  if (!isAI)
    if (SoundManager* sounds = SoundManager::Instance()) SoundManager::PlayEffect(sounds->fireSound);
  RestartEffect(muzzleEffect.get());

  if (firePoint) {
    // Only the start point is scattered, not the direction, so shots run parallel and do not
    // spread with distance.
    const Vector3 origin = firePoint->position() + Random::insideUnitSphere() * kShotScatter;
    RaycastHit hit;
    if (Physics::Raycast(origin, firePoint->forward(), hit, kShotRange, TurretShotLayers())) {
      if (IDamageable* target = DamageableStruck(hit)) {
        target->TakeDamage(gunPower);
        // Restarts only on a hit that found something to damage.
        enemyHealthTimer = 0;
      }
    }
  }

  // Misses heat the gun too. Firing every 0.1 s adds 0.08 and cools 0.03 between shots, a net
  // 0.05, so a cold gun reaches the default limit of 1 at about the twentieth shot.
  coolDown += kHeatPerShot;
  if (coolDownTime <= coolDown) totaled = true;
  shootTimer = 0;
}

#pragma once
// GunScript: the gun of enemy robots and vehicle-mounted enemy turrets. Its owner calls Shoot()
// every frame it attacks; the gun fires at most FireRate shots a second, each one ray aimed from
// a unit above the muzzle at a point above the player's active form, shifted by a whole-unit
// spread. A hit on an object tagged "Player" damages it and shows the impact effect; a hit on a
// vehicle tagged "Car" shows the impact only; anything else is missed quietly.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/content/asset.h"
#include "platform/content/prefab.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/math/types.h"

class ParticleSystem;
struct RaycastHit;
template <class T>
class Fields;

class GunScript : public Script {
 public:
  /// Seconds an impact copy stays before it is destroyed.
  static constexpr float kImpactSeconds = 2;

  // --- settings ---
  /// Damage per hit on the player.
  float Damage = 1;
  /// Length of the shot's ray.
  float Range = 100;
  /// The muzzle flash; its position is the muzzle. Without one the gun's own position is.
  Ref<ParticleSystem> MuzzleFlash;
  /// The impact effect copied at each hit on the player or a car.
  Asset<const Prefab> Impact;
  /// Shots per second.
  float FireRate = 1;
  /// Kept for the scene; the gun plays no sound of its own.
  std::shared_ptr<AudioClip> FireSound;

  // --- state ---
  /// Game time (seconds since start) before which, and at which, no shot is fired.
  float NextTimeToFire = 0.5f;
  /// The last impact copy.
  Ref<GameObject> temporaryImpact;
  /// The audio source on this object, found before the first frame; nothing plays it.
  Ref<AudioSource> GunPlay;
  /// Last vector from the muzzle to the player's active form (not normalised).
  Vector3 fwd{0.0f};

  void Start() override;
  /// Fires one shot at the player's active form once the fire interval has passed; otherwise,
  /// and while the player has no active form, nothing.
  void Shoot();

  static void Describe(Fields<GunScript>& f);

 private:
  Vector3 MuzzlePosition() const;
  void ShowImpact(const RaycastHit& hit);
};

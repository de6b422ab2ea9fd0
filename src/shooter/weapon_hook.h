#pragma once
// WeaponHook: on the root of a gun model. Shoot() plays the muzzle effects, plays the gun sound
// and fires a 30-unit hitscan ray from the laser point that damages the first thing it hits;
// the tracer (particle system 0) is sized to end where the ray hit, and a gun given an impact
// effect leaves a copy of it at the hit, facing back along the struck surface's normal.

#include <vector>

#include "platform/content/asset.h"
#include "platform/content/prefab.h"
#include "platform/core/ref.h"
#include "platform/core/script.h"
#include "platform/core/transform.h"

class LineRenderer;
class ParticleSystem;
template <class T>
class Fields;

namespace MTP {

class WeaponHook : public Script {
 public:
  /// Damage of one hit.
  float power = 10;
  Ref<Transform> leftHandIk;
  Ref<Transform> laserPoint;
  Ref<LineRenderer> laserLine;
  /// Optional: copied where a shot hits (an effect that plays on its own), removed after
  /// kImpactSeconds. Gun models made before it simply show no hit.
  Asset<const Prefab> impactEffect;
  /// Every particle system of the gun, its root first; [0] is the tracer.
  std::vector<Ref<ParticleSystem>> particels;

  /// Reach of the shot, units.
  static constexpr float kRange = 30;
  /// Seconds an impact copy stays.
  static constexpr float kImpactSeconds = 1.2f;

  void Awake() override;
  /// Fires one shot.
  void Shoot();

  static void Describe(Fields<WeaponHook>& f);
};

}  // namespace MTP

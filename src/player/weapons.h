#pragma once
// Weapons: the gun settings a robot form carries beside its shooter. Nothing fires it; it keeps
// its settings for the scene and finds the hub it belongs to.

#include "platform/core/ref.h"
#include "platform/core/script.h"

class Character;
class LineRenderer;
class ParticleSystem;
template <class T>
class Fields;

class Weapons : public Script {
 public:
  float power = 0;
  /// Seconds between shots.
  float fireRate = 0;
  /// Seconds a bullet lives.
  float bulletLife = 0;
  Ref<ParticleSystem> shootEffect;
  float timer = 0;
  /// The hub among the parents, found at creation.
  Ref<Character> playerHolder;
  Ref<LineRenderer> laserLine;

  void Awake() override;

  static void Describe(Fields<Weapons>& f);
};

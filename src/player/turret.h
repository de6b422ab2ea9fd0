#pragma once
// Turret: a mounted gun that fires a rapid stream of instant-hit shots along its fire point while
// its driver holds the fire input. It is driven, not a controller: the unicorn fires its two
// turrets from the player's fire input, enemy turret handlers fire theirs at the player.
//   turret->Init();                        // once, before the first tick
//   turret->tv.fireInput = wantsToFire;    // every frame (or physics step) while it is live
//   turret->Tick();
// A shot hits only colliders on the "Ragdoll" layer (the body parts of robots and the hit boards
// of targets) and damages the IDamageable it finds there. Each shot heats the gun; overheating is
// a flag for the driver's display and does not stop the gun.

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/layers.h"
#include "platform/core/script.h"
#include "platform/core/transform.h"
#include "player/train_variables.h"

class LineRenderer;
class ParticleSystem;
template <class T>
class Fields;

class Turret : public Script {
 public:
  static constexpr float kShotRange = 100;
  /// Radius of the ball around the fire point that each shot starts from.
  static constexpr float kShotScatter = 0.1f;
  static constexpr float kHeatPerShot = 0.08f;
  /// Heat lost per second of ticking.
  static constexpr float kCoolingRate = 0.3f;
  /// Heat at or below which the gun counts as cold.
  static constexpr float kColdHeat = 0.01f;

  // --- settings ---
  /// The gun's moving part and its base; drivers turn them and read gunBase's forward.
  Ref<Transform> gun;
  Ref<Transform> gunBase;
  /// The muzzle: shots start here and go along its forward; it carries the laser line.
  Ref<Transform> firePoint;
  /// Damage of one hit.
  float gunPower = 0;
  /// Kept for the scene; the gun fires rays, not bullets.
  Ref<Transform> bulletPos;
  Ref<GameObject> bullet;
  /// Kept for the scene; the shot always uses the "Ragdoll" layer.
  LayerMask shootingLayer;

  // --- driver's channel ---
  TrainVariables tv;
  /// Set by enemy drivers after Init: an enemy gun fires without the player's fire sound.
  bool isAI = false;

  // --- aim ---
  float turnSpeed = 5;
  /// Above 0.05 the aim input is smoothed with this smoothing time (seconds).
  float turnSmooth = 0.5f;
  float minTilt = 10;
  float maxTilt = 10;
  float smoothX = 0;
  float smoothY = 0;
  float smoothVelocity = 0;
  float lookAngle = 0;
  float tiltAngle = 0;

  // --- firing and heat ---
  /// Seconds between shots (not shots per second).
  float fireRate = 0.1f;
  /// Heat at which the gun counts as overheated.
  float coolDownTime = 1;
  float coolDown = 0;
  bool totaled = false;
  /// Seconds since the last shot, and since this gun last damaged something.
  float shootTimer = 0;
  float enemyHealthTimer = 0;
  /// Frame time of the last tick.
  float delta = 0;
  /// True once the gun has been ticked.
  bool isActive = false;

  // --- found by Init ---
  Ref<LineRenderer> laserLine;
  Ref<ParticleSystem> muzzleEffect;

  /// Finds the laser line on firePoint and the first particle system on this object or below.
  void Init();
  /// One frame (or physics step) of the live gun: laser on, timers, aim, heat, and a shot when
  /// the driver holds fire and fireRate seconds have passed since the last one.
  void Tick();

  static void Describe(Fields<Turret>& f);

 private:
  void FollowAimInput();
  void CoolDown();
  void Shoot();
};

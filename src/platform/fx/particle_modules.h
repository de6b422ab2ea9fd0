#pragma once
// The settings of a particle system, in the groups a designer finds them in a scene file:
//   {"type": "ParticleSystem", "main": {"duration": 1, "looping": false, "startSpeed": [40, 60]},
//    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 20}]},
//    "shape": {"shapeType": "Cone", "angle": 10, "radius": 0.1},
//    "colorOverLifetime": [{"time": 0, "color": [1, 1, 0.8, 1]}, {"time": 1, "color": [1, 0.3, 0, 0]}],
//    "sizeOverLifetime": [{"time": 0, "value": 0.5}, {"time": 1, "value": 2}],
//    "renderer": {"blendMode": "Additive", "renderMode": "StretchedBillboard", "velocityScale": 0.05},
//    "flash": {"enabled": true, "intensity": 4, "range": 8, "duration": 0.1}}

#include <vector>

#include "platform/fx/particle_range.h"
#include "platform/math/types.h"

template <class T>
class Fields;

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeType { Cone, Sphere };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
/// Billboard: a square facing the camera, turned by the particle's rotation. StretchedBillboard:
/// a strip along the particle's velocity, its head at the particle (sparks, tracers).
enum class ParticleRenderMode { Billboard, StretchedBillboard };
/// Alpha: covers what is behind by the particle's alpha (smoke, dust). Additive: adds its light
/// to what is behind (fire, flashes, sparks), so the order does not matter and overlaps glow.
enum class ParticleBlendMode { Alpha, Additive };
/// The picture on each particle: Disc (a round dot with a soft rim), Soft (a blob fading from the
/// middle), Star (a hot core with rays), Smoke (a lumpy puff), Spark (a streak brightest at its
/// head, for stretched particles).
enum class ParticleSprite { Disc, Soft, Star, Smoke, Spark };
/// ByDistance draws the farthest particles of the system first (only alpha-blended ones need it).
enum class ParticleSortMode { None, ByDistance };

struct ParticleMainModule {
  /// Seconds of one emission cycle.
  float duration = 5;
  /// Starts the cycle again when it ends.
  bool looping = true;
  /// Seconds a new particle lives, before the multiplier.
  ParticleRange startLifetime = 5;
  /// Scales the lifetime of new particles (a tracer sized to the distance it flies).
  float startLifetimeMultiplier = 1;
  /// Units per second a new particle leaves at.
  ParticleRange startSpeed = 5;
  /// Units across a new particle is drawn.
  ParticleRange startSize = 1;
  /// Degrees a new billboard is turned on screen, and degrees per second it keeps turning.
  ParticleRange startRotation = 0;
  ParticleRange rotationSpeed = 0;
  Color startColor = Color::white();
  /// Scales the scene's gravity on the particles (0: none; negative: they rise, as hot smoke).
  float gravityModifier = 0;
  /// Slows the particles as air does, each step v *= 1 / (1 + dt * drag) (0: none).
  float drag = 0;
  /// Particles alive at once; more are not emitted.
  int maxParticles = 1000;
  /// Local: particles move with the object; World: they stay where they were emitted.
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  /// Play when the system is enabled.
  bool playOnAwake = true;

  static void Describe(Fields<ParticleMainModule>& f);
};

/// A number of particles at once, at `time` seconds into the cycle, repeated `cycles` times
/// `interval` seconds apart (cycles 0: for the rest of the cycle).
struct ParticleBurst {
  float time = 0;
  int count = 30;
  int cycles = 1;
  float interval = 0.01f;

  static void Describe(Fields<ParticleBurst>& f);
};

struct ParticleEmissionModule {
  bool enabled = true;
  /// Particles per second, spread evenly.
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;

  static void Describe(Fields<ParticleEmissionModule>& f);
};

struct ParticleShapeModule {
  /// Off: every particle starts at the object's origin heading along its forward (+z).
  bool enabled = true;
  /// Cone: from a disc of `radius` facing forward, spreading up to `angle` degrees at its rim.
  /// Sphere: from inside a ball of `radius`, heading outward.
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float angle = 25;
  float radius = 1;

  static void Describe(Fields<ParticleShapeModule>& f);
};

/// How the particles are drawn.
struct ParticleRendererModule {
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  ParticleBlendMode blendMode = ParticleBlendMode::Alpha;
  ParticleSprite sprite = ParticleSprite::Disc;
  ParticleSortMode sortMode = ParticleSortMode::ByDistance;
  /// Stretched: a particle is size x lengthScale + speed x velocityScale long (and size wide).
  float lengthScale = 1;
  float velocityScale = 0;
  /// Fractions of each particle's life over which its alpha rises from 0 at its birth and falls
  /// to 0 at its death.
  float fadeIn = 0;
  float fadeOut = 0.25f;
  /// Units this system counts as nearer the camera when the see-through things of the frame are
  /// put in order: positive draws it over other effects at the same place (fire over its smoke).
  float sortOffset = 0;

  static void Describe(Fields<ParticleRendererModule>& f);
};

/// A light that flares up with each cycle (a muzzle flash, a blast): a point light at the
/// system's object, `intensity` when the cycle starts, fading out over `duration` seconds as
/// (1 - age / duration)^2, then dark until the next cycle.
struct ParticleFlashModule {
  bool enabled = false;
  Color color = {1, 0.8f, 0.5f, 1};
  float intensity = 3;
  float range = 8;
  float duration = 0.1f;

  static void Describe(Fields<ParticleFlashModule>& f);
};

/// One live particle, in the system's simulation space.
struct Particle {
  Vector3 position{0.0f};
  Vector3 velocity{0.0f};
  float remainingLifetime = 0;
  float startLifetime = 0;
  float startSize = 1;
  /// Degrees on screen, and degrees per second.
  float rotation = 0;
  float rotationSpeed = 0;
  Color startColor = Color::white();

  /// 0 at birth, 1 at death.
  float normalizedAge() const { return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

#pragma once
// The settings of a particle system, in the groups a designer finds them in a scene file:
//   {"type": "ParticleSystem", "main": {"duration": 1, "looping": false, "startSpeed": 60},
//    "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 20}]},
//    "shape": {"shapeType": "Cone", "angle": 10, "radius": 0.1}}

#include <vector>

#include "platform/math/types.h"

template <class T>
class Fields;

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShapeType { Cone, Sphere };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleMainModule {
  /// Seconds of one emission cycle.
  float duration = 5;
  /// Starts the cycle again when it ends.
  bool looping = true;
  /// Seconds a new particle lives, before the multiplier.
  float startLifetime = 5;
  /// Scales the lifetime of new particles (a tracer sized to the distance it flies).
  float startLifetimeMultiplier = 1;
  /// Units per second a new particle leaves at.
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::white();
  /// Scales the scene's gravity on the particles (0: none).
  float gravityModifier = 0;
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

/// One live particle, in the system's simulation space.
struct Particle {
  Vector3 position{0.0f};
  Vector3 velocity{0.0f};
  float remainingLifetime = 0;
  float startLifetime = 0;
  float size = 1;
  Color color = Color::white();
};

#include "platform/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/enabled_list.h"
#include "platform/math/conventions.h"
#include "platform/math/random.h"

namespace {

// A particle this close to the end of its life has lived it (frame times are floats).
constexpr float kLifeTolerance = 1e-5f;
// Shortest cycle simulated, so a zero duration cannot spin a step forever.
constexpr float kShortestCycle = 0.01f;
// Emission due this close after a frame's end happens in that frame (frame times are floats).
constexpr double kTimeTolerance = 1e-4;

struct Launch {
  Vector3 position;
  Vector3 direction;
};

// Where a new particle starts and where it heads, in the system's own frame.
Launch FromShape(const ParticleShapeModule& shape) {
  if (!shape.enabled) return {Vec3::zero, Vec3::forward};
  if (shape.shapeType == ParticleShapeType::Sphere) {
    const Vector3 position = Random::insideUnitSphere() * shape.radius;
    const float length = glm::length(position);
    return {position, length > 1e-5f ? position / length : Random::onUnitSphere()};
  }
  // Cone: the further from the axis a particle starts, the wider it heads out.
  const Vector2 across = Random::insideUnitCircle();
  const float spread = std::tan(Math::Clamp(shape.angle, 0.0f, 89.9f) * Math::Deg2Rad);
  return {Vector3(across * shape.radius, 0.0f), Math::Normalized(Vector3(across * spread, 1.0f))};
}

}  // namespace

ParticleSystem::~ParticleSystem() { EnabledList<ParticleSystem>::Leave(this); }

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
  f.Field("main", &ParticleSystem::main);
  f.Field("emission", &ParticleSystem::emission);
  f.Field("shape", &ParticleSystem::shape);
  f.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  f.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime).Help("a curve over the particle's life, 0..1");
  f.Field("renderer", &ParticleSystem::renderer);
  f.Field("flash", &ParticleSystem::flash);
}

void ParticleSystem::OnEnable() {
  EnabledList<ParticleSystem>::Join(this);
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  EnabledList<ParticleSystem>::Leave(this);
  Stop(false, ParticleStopBehavior::StopEmittingAndClear);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  return gameObject()->GetComponentsInChildren<ParticleSystem>();
}

bool ParticleSystem::isEmitting() const { return state_ == State::Playing && !cycleDone_; }

void ParticleSystem::StartCycle() {
  state_ = State::Playing;
  time_ = 0;
  rateCredit_ = 0;
  cycleDone_ = false;
  burstCycles_.assign(emission.bursts.size(), 0);
  Flare();
}

void ParticleSystem::Flare() {
  if (!flash.enabled) return;
  flashAge_ = 0;
  flashFresh_ = true;
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren)) {
    if (system->state_ == State::Paused) system->state_ = State::Playing;
    else if (system->state_ == State::Stopped || system->cycleDone_) system->StartCycle();
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleSystem* system : Family(withChildren)) {
    system->state_ = State::Stopped;
    system->time_ = 0;
    system->cycleDone_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
      system->particles_.clear();
      system->flashAge_ = -1;
    }
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren))
    if (system->state_ == State::Playing) system->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* system : Family(withChildren)) system->particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  if (particles_.size() >= static_cast<std::size_t>(std::max(main.maxParticles, 0))) return;
  const float lifetime = main.startLifetime.Draw() * main.startLifetimeMultiplier;
  if (lifetime <= 0) return;
  const Launch launch = FromShape(shape);
  const float speed = main.startSpeed.Draw();
  Particle p;
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    p.position = transform()->TransformPoint(launch.position);
    p.velocity = transform()->TransformDirection(launch.direction) * speed;
  } else {
    p.position = launch.position;
    p.velocity = launch.direction * speed;
  }
  p.remainingLifetime = p.startLifetime = lifetime;
  p.startSize = main.startSize.Draw();
  p.rotation = main.startRotation.Draw();
  p.rotationSpeed = main.rotationSpeed.Draw();
  p.startColor = main.startColor;
  particles_.push_back(p);
}

void ParticleSystem::EmitUntil(double to, double step) {
  if (!emission.enabled) return;
  // The rate owes particles step by step, so a rate the game changes while the system plays (a
  // wheel's slip) takes effect from then on; the fraction left over carries to the next step.
  rateCredit_ += static_cast<double>(std::max(emission.rateOverTime, 0.0f)) * step;
  const int byRate = static_cast<int>(std::floor(rateCredit_ + kTimeTolerance));
  Emit(byRate);
  rateCredit_ -= byRate;

  burstCycles_.resize(emission.bursts.size(), 0);
  const double duration = std::max(main.duration, kShortestCycle);
  for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
    const ParticleBurst& burst = emission.bursts[i];
    int& done = burstCycles_[i];
    while (burst.cycles == 0 || done < burst.cycles) {
      const double at = burst.time + static_cast<double>(done) * std::max(burst.interval, 0.001f);
      if (at >= duration || at > to + kTimeTolerance) break;
      Emit(burst.count);
      ++done;
    }
  }
}

void ParticleSystem::MoveParticles(float dt, const Vector3& gravity) {
  const Vector3 pull = (main.simulationSpace == ParticleSimulationSpace::World
                            ? gravity
                            : transform()->InverseTransformDirection(gravity)) *
                       main.gravityModifier;
  const float slowing = 1.0f / (1.0f + dt * std::max(main.drag, 0.0f));
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    p.velocity = (p.velocity + pull * dt) * slowing;
    p.position += p.velocity * dt;
    p.rotation += p.rotationSpeed * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= kLifeTolerance; });
}

void ParticleSystem::Simulate(float dt, const Vector3& gravity) {
  if (state_ == State::Paused || dt <= 0) return;
  // 1. The particles already out age and move; a lit flash fades.
  MoveParticles(dt, gravity);
  if (flashFresh_) flashFresh_ = false;
  else if (flashAge_ >= 0) flashAge_ = flashAge_ + dt < flash.duration ? flashAge_ + dt : -1.0f;
  if (state_ != State::Playing) return;

  // 2. The cycle runs on, emitting; a step may cross the end of one cycle into the next.
  const double duration = std::max(main.duration, kShortestCycle);
  double remaining = dt;
  while (remaining > 0 && !cycleDone_) {
    const double step = std::min(remaining, duration - time_);
    time_ += step;
    remaining -= step;
    EmitUntil(time_, step);
    if (time_ + kTimeTolerance < duration) break;
    if (main.looping) {
      time_ = 0;
      burstCycles_.assign(emission.bursts.size(), 0);
      Flare();
    } else {
      time_ = duration;
      cycleDone_ = true;
    }
  }

  // 3. A finished one-shot cycle stops playing with its last particle.
  if (cycleDone_ && particles_.empty()) {
    state_ = State::Stopped;
    cycleDone_ = false;
    time_ = 0;
  }
}

float ParticleSystem::flashIntensity() const {
  if (!flash.enabled || flashAge_ < 0 || flash.duration <= 0) return 0;
  const float left = 1.0f - flashAge_ / flash.duration;
  return flash.intensity * left * left;
}

#pragma once
// ParticleSystem: sparks, smoke, muzzle flashes and tracers, simulated on the CPU on game time
// (they stand still while the game is paused). The FxSystem steps every enabled system after
// Update; the renderer draws particles().
//   muzzle->Play();                                    // this system and those below it
//   smoke->Stop(true, ParticleStopBehavior::StopEmitting);   // live particles finish
// A cycle lasts main.duration: emission runs (rate and bursts), then a looping system starts the
// next cycle and a one-shot one stops emitting and stops playing once its last particle is gone.
// Each particle's size and colour follow its age (sizeOverLifetime, colorOverLifetime and the
// renderer's fades); a flash light, when enabled, flares at the start of every cycle.

#include <algorithm>
#include <span>
#include <vector>

#include "platform/anim/animation_curve.h"
#include "platform/core/component.h"
#include "platform/fx/color_gradient.h"
#include "platform/fx/particle_modules.h"

template <class T>
class Fields;

class ParticleSystem : public Behaviour {
 public:
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  /// Multiplies each particle's start colour over its life (0 birth, 1 death); empty: white.
  ColorGradient colorOverLifetime;
  /// Multiplies each particle's start size over its life (0 birth, 1 death); no keys: 1.
  AnimationCurve sizeOverLifetime;
  ParticleRendererModule renderer;
  ParticleFlashModule flash;

  ~ParticleSystem() override;

  /// Starts a cycle, or resumes a paused one. A system still emitting goes on as it was; a
  /// one-shot system finishing its last particles starts a new cycle beside them. With
  /// children, every active system below this object too.
  void Play(bool withChildren = true);
  /// Stops emitting; StopEmittingAndClear also removes the live particles at once.
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  /// Holds a playing system where it is until Play.
  void Pause(bool withChildren = true);
  /// Removes the live particles (emission goes on if playing).
  void Clear(bool withChildren = true);
  /// Emits `count` particles now, playing or not (they live and move either way).
  void Emit(int count);

  /// In a cycle, or finishing a one-shot cycle's last particles.
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  /// Playing and still in the emitting part of its cycle.
  bool isEmitting() const;
  std::size_t particleCount() const { return particles_.size(); }
  /// Seconds into the current cycle.
  float time() const { return static_cast<float>(time_); }
  /// The live particles, in simulation space (see main.simulationSpace).
  std::span<const Particle> particles() const { return particles_; }
  /// Units across `p` is drawn now: its start size times sizeOverLifetime at its age.
  float SizeOf(const Particle& p) const {
    if (sizeOverLifetime.length() == 0) return p.startSize;
    const float scale = sizeOverLifetime.Evaluate(p.normalizedAge());
    return scale > 0 ? p.startSize * scale : 0.0f;
  }
  /// Its colour now: start colour times colorOverLifetime at its age, the alpha also faded in
  /// and out as the renderer module says. (In the header: the renderer asks it of every particle
  /// every frame.)
  Color ColorOf(const Particle& p) const {
    const float age = p.normalizedAge();
    Color c = p.startColor;
    if (!colorOverLifetime.empty()) {
      const Color over = colorOverLifetime.Evaluate(age);
      c = {c.r * over.r, c.g * over.g, c.b * over.b, c.a * over.a};
    }
    if (renderer.fadeIn > 0 && age < renderer.fadeIn) c.a *= age / renderer.fadeIn;
    if (renderer.fadeOut > 0 && 1.0f - age < renderer.fadeOut) c.a *= std::max(1.0f - age, 0.0f) / renderer.fadeOut;
    return c;
  }
  /// The flash light's intensity now (0 when off, over, or never flared).
  float flashIntensity() const;

  /// Moves the system on by `dt` seconds of game time under `gravity` (world space).
  void Simulate(float dt, const Vector3& gravity);

  static void Describe(Fields<ParticleSystem>& f);
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };

  /// This system, or with children every system below this object (active ones).
  std::vector<ParticleSystem*> Family(bool withChildren);
  void StartCycle();
  /// Lights the flash from full, when the system has one.
  void Flare();
  void EmitUntil(double to, double step);
  void Spawn();
  void MoveParticles(float dt, const Vector3& gravity);

  State state_ = State::Stopped;
  double time_ = 0;
  double rateCredit_ = 0;           // particles owed by the rate, carried between steps
  std::vector<int> burstCycles_;    // cycles of each burst done in this cycle
  bool cycleDone_ = false;          // a one-shot cycle has finished emitting
  std::vector<Particle> particles_;
  // Seconds since the flash flared; negative while none is lit. `flashFresh_`: flared since the
  // last step, which shows it at full strength as the particles of the same moment are shown new.
  float flashAge_ = -1;
  bool flashFresh_ = false;
};

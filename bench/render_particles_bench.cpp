// What 10,000 live particles cost the CPU each frame: simulating them one 60 Hz step (aging,
// moving, emitting the new ones and dropping the dead), and building the triangles the renderer
// uploads for them. Unsorted: camera-facing dots of one size and colour, as particles were drawn
// before sorting. Plain: the same, sorted back to front. Dressed: what the game's
// effects use, colour and size over life, fades, turning sprites, sorted back to front; and
// sparks stretched along their velocity. No window is needed.

#include <benchmark/benchmark.h>

#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/particle_system.h"
#include "platform/math/random.h"
#include "platform/render/effect_geometry.h"

namespace {

constexpr int kParticles = 10000;
constexpr float kStep = 1.0f / 60.0f;
const Vector3 kGravity{0, -9.81f, 0};

// Plain and Unsorted differ only in the back-to-front sort (the default for alpha blending).
enum class Look { Unsorted, Plain, Dressed, Stretched };

// One system that holds kParticles once warmed up: as many are born each second as die.
ParticleSystem* MakeSystem(Engine& engine, Look look) {
  Random::InitState(1);
  GameObject* object = engine.world().CreateGameObject("Effect");
  object->SetActive(false);
  auto* system = object->AddComponent<ParticleSystem>();
  system->main.maxParticles = kParticles;
  system->main.startLifetime = 2;
  system->main.startSpeed = 3;
  system->main.gravityModifier = 0.1f;
  system->emission.rateOverTime = kParticles / 2.0f;
  system->shape.shapeType = ParticleShapeType::Sphere;
  if (look == Look::Unsorted) system->renderer.sortMode = ParticleSortMode::None;
  if (look == Look::Dressed || look == Look::Stretched) {
    system->main.startLifetime = {1.8f, 2.2f};
    system->main.startSize = {0.2f, 0.6f};
    system->main.startRotation = {0, 360};
    system->main.rotationSpeed = {-90, 90};
    system->main.drag = 0.5f;
    system->colorOverLifetime = ColorGradient({{0, {1, 1, 0.8f, 1}}, {0.3f, {1, 0.5f, 0.1f, 0.9f}}, {1, {0.2f, 0.2f, 0.2f, 0}}});
    system->sizeOverLifetime = AnimationCurve::Linear(0, 0.5f, 1, 2);
    system->renderer.fadeIn = 0.1f;
    system->renderer.sprite = ParticleSprite::Smoke;
  }
  if (look == Look::Stretched) {
    system->renderer.renderMode = ParticleRenderMode::StretchedBillboard;
    system->renderer.blendMode = ParticleBlendMode::Additive;
    system->renderer.velocityScale = 0.05f;
  }
  object->SetActive(true);
  for (int i = 0; i < 240; ++i) system->Simulate(kStep, kGravity);
  return system;
}

EffectView Camera() { return {.position = {0, 2, -10}, .right = {1, 0, 0}, .up = {0, 1, 0}}; }

void BM_Particles_Simulate(benchmark::State& state) {
  Engine engine{EngineConfig{}};
  ParticleSystem* system = MakeSystem(engine, static_cast<Look>(state.range(0)));
  for (auto _ : state) system->Simulate(kStep, kGravity);
  state.counters["particles"] = static_cast<double>(system->particleCount());
}
BENCHMARK(BM_Particles_Simulate)->ArgName("look")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_Particles_Geometry(benchmark::State& state) {
  Engine engine{EngineConfig{}};
  ParticleSystem* system = MakeSystem(engine, static_cast<Look>(state.range(0)));
  EffectMesh mesh;
  for (auto _ : state) {
    mesh.Clear();
    AppendParticleQuads(*system, Camera(), mesh);
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
  state.counters["particles"] = static_cast<double>(system->particleCount());
}
BENCHMARK(BM_Particles_Geometry)->ArgName("look")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

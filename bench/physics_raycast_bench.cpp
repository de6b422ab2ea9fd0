// Ray casts in a level-sized scene: 1,000 static colliders (boxes, balls and capsules, some on a
// layer the rays ignore) over a 100 x 100 m ground, and batches of 10,000 rays 40 m long from
// many places in many directions, most of them hitting. The budget is 2 microseconds per ray.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/sphere_collider.h"

namespace {

constexpr int kColliders = 1000;
constexpr int kRays = 10000;

struct RayScene {
  Engine engine{EngineConfig{}};
  PhysicsSystem physics;
  std::vector<Vector3> origins, directions;

  RayScene() {
    engine.AddSystem(physics);
    World& world = engine.world();
    auto* ground = world.CreateGameObject("Ground")->AddComponent<BoxCollider>();
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->SetSize({100, 1, 100});
    // 999 more on a jittered 32 x 32 grid, 3 m apart, of three kinds and heights.
    for (int i = 1; i < kColliders; ++i) {
      const float x = -46.5f + 3.0f * static_cast<float>(i % 32) + std::sin(static_cast<float>(i) * 1.3f);
      const float z = -46.5f + 3.0f * static_cast<float>(i / 32) + std::cos(static_cast<float>(i) * 0.7f);
      const float y = 0.5f + static_cast<float>(i % 5);
      GameObject* object = world.CreateGameObject("Prop");
      object->transform()->SetPosition({x, y, z});
      object->transform()->SetRotation(Math::Euler(0, static_cast<float>(i * 37 % 360), 0));
      switch (i % 3) {
        case 0: object->AddComponent<BoxCollider>()->SetSize({1, 1, 1.5f}); break;
        case 1: object->AddComponent<SphereCollider>()->SetRadius(0.6f); break;
        default: object->AddComponent<CapsuleCollider>()->SetHeight(2.0f); break;
      }
      if (i % 10 == 0) object->SetLayer(2);  // "Ignore Raycast"
    }
    for (int frame = 0; frame < 100; ++frame) engine.Tick(0.02f);  // the level has been running a while
    // Rays from head height in every direction, 40 m long.
    for (int r = 0; r < kRays; ++r) {
      const float angle = static_cast<float>(r) * 2.399963f;  // golden angle: evenly spread
      origins.push_back({45.0f * std::sin(static_cast<float>(r) * 0.37f), 1.6f, 45.0f * std::cos(static_cast<float>(r) * 0.23f)});
      directions.push_back(glm::normalize(Vector3(std::cos(angle), -0.05f * static_cast<float>(r % 7), std::sin(angle))));
    }
  }
};

void BM_Raycast_10000RaysAmong1000Colliders(benchmark::State& state) {
  RayScene scene;
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    RaycastHit hit;
    for (int r = 0; r < kRays; ++r) hits += Physics::Raycast(scene.origins[static_cast<std::size_t>(r)],
                                                             scene.directions[static_cast<std::size_t>(r)], hit, 40.0f);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / kRays;
  state.counters["per_ray"] =
      benchmark::Counter(kRays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Raycast_10000RaysAmong1000Colliders)->Unit(benchmark::kMillisecond);

void BM_RaycastAll_10000RaysAmong1000Colliders(benchmark::State& state) {
  RayScene scene;
  std::size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (int r = 0; r < kRays; ++r)
      hits += Physics::RaycastAll(scene.origins[static_cast<std::size_t>(r)], scene.directions[static_cast<std::size_t>(r)],
                                  40.0f)
                  .size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits_per_ray"] = static_cast<double>(hits) / kRays;
  state.counters["per_ray"] =
      benchmark::Counter(kRays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaycastAll_10000RaysAmong1000Colliders)->Unit(benchmark::kMillisecond);

}  // namespace

// One physics step with 500 dynamic capsules standing on a ground plane (20 x 25 of them, 1.5 m
// apart), after they have settled. Kept awake, every step does the full work of contacts and
// solving; allowed to sleep, a resting crowd should cost next to nothing. The budget is 2 ms.

#include <benchmark/benchmark.h>

#include "platform/app/engine.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace {

void BM_PhysicsStep_500RestingCapsules(benchmark::State& state) {
  const bool sleepingAllowed = state.range(0) != 0;
  Engine engine{EngineConfig{}};
  PhysicsSystem physics;
  engine.AddSystem(physics);
  World& world = engine.world();
  auto* ground = world.CreateGameObject("Ground")->AddComponent<BoxCollider>();
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->SetSize({200, 1, 200});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 500; ++i) {
    GameObject* object = world.CreateGameObject("Capsule");
    object->transform()->SetPosition({1.5f * static_cast<float>(i % 20) - 15, 1.0f, 1.5f * static_cast<float>(i / 20) - 18});
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    auto* body = object->AddComponent<Rigidbody>();
    body->SetMass(70);
    body->SetSleepingAllowed(sleepingAllowed);
    bodies.push_back(body);
  }
  for (int i = 0; i < 200; ++i) engine.Tick(0.02f);  // land and settle
  for (auto _ : state) physics.FixedStep(0.02f);
  int awake = 0;
  for (Rigidbody* body : bodies) awake += !body->IsSleeping();
  state.counters["awake"] = awake;
  state.counters["standing"] = static_cast<double>(bodies.front()->transform()->position().y);
}
BENCHMARK(BM_PhysicsStep_500RestingCapsules)->ArgName("sleeping_allowed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

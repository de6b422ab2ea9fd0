// One physics step with 500 dynamic capsules standing on a ground plane (20 x 25 of them, 1.5 m
// apart), after they have settled. Kept awake, every step does the full work of contacts and
// solving; allowed to sleep, a resting crowd should cost next to nothing. The budget is 2 ms.
// And one step with 1 or 20 cars on four wheel colliders each, driving round wide circles
// (motor, steering and the tyres' slip solve at work on every wheel).

#include <benchmark/benchmark.h>

#include "platform/app/engine.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace {

/// An engine with physics and a flat ground, `size` metres square, whose top is at y = 0.
struct GroundWorld {
  explicit GroundWorld(float size) {
    engine.AddSystem(physics);
    auto* ground = engine.world().CreateGameObject("Ground")->AddComponent<BoxCollider>();
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->SetSize({size, 1, size});
  }
  Engine engine{EngineConfig{}};
  PhysicsSystem physics;  // after the engine, so it goes first
};

void BM_PhysicsStep_500RestingCapsules(benchmark::State& state) {
  const bool sleepingAllowed = state.range(0) != 0;
  GroundWorld scene(200);
  Engine& engine = scene.engine;
  PhysicsSystem& physics = scene.physics;
  World& world = engine.world();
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


/// A 1200 kg car on four wheels, rear wheels driven, front wheels turned a little; its drag holds
/// it near 15 m/s on a circle of about 50 m.
void AddDrivingCar(World& world, const Vector3& position) {
  GameObject* car = world.CreateGameObject("Car");
  car->transform()->SetPosition(position);
  auto* body = car->AddComponent<Rigidbody>();
  body->SetMass(1200);
  body->SetDrag(0.1f);
  body->SetCenterOfMass({0, 0.05f, 0.1f});
  GameObject* chassis = world.CreateGameObject("Chassis");
  chassis->transform()->SetParent(car->transform(), false);
  chassis->transform()->SetLocalPosition({0, 0.3f, 0});
  chassis->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4.2f});
  for (int i = 0; i < 4; ++i) {
    GameObject* mount = world.CreateGameObject("Wheel");
    mount->transform()->SetParent(car->transform(), false);
    mount->transform()->SetLocalPosition({i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.4f : -1.4f});
    auto* wheel = mount->AddComponent<WheelCollider>();
    wheel->SetRadius(0.35f);
    wheel->SetSuspensionSpring({30000, 4200, 0.2f});
    wheel->SetMotorTorque(i < 2 ? 0 : 300);
    wheel->SetSteerAngle(i < 2 ? 3 : 0);
  }
}

void BM_PhysicsStep_DrivingCars(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  GroundWorld scene(4000);
  Engine& engine = scene.engine;
  PhysicsSystem& physics = scene.physics;
  World& world = engine.world();
  for (int i = 0; i < cars; ++i)
    AddDrivingCar(world, {150.0f * static_cast<float>(i % 5) - 300, 0.6f, 150.0f * static_cast<float>(i / 5) - 300});
  for (int i = 0; i < 500; ++i) engine.Tick(0.02f);  // up to speed and into the circle
  for (auto _ : state) physics.FixedStep(0.02f);
  state.counters["cars"] = cars;
}
BENCHMARK(BM_PhysicsStep_DrivingCars)->ArgName("cars")->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

// Navigation: 50 and 200 crowd agents chasing a target that circles a 100 x 100 yard with
// obstacles (every agent gets the new destination every frame, as the enemy AI does), and
// building the mesh of a 500 x 500 level with 200 obstacles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_system.h"
#include "platform/nav/register_navigation_types.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene.h"

namespace {

// Both benchmarks lay a ground box whose top is at y = 0, scatter obstacle boxes over it and have
// the navigation system build a mesh from the active scene. The chase builds once, before its
// agents are made, and times a SetDestination per agent plus the system's AfterUpdate; the level
// benchmark times Build itself. Boxes get their size through the collider, leaving the transform's
// scale alone.
GameObject* Box(World& world, const Vector3& center, const Vector3& size) {
  GameObject* o = world.CreateGameObject("Box");
  o->transform()->SetPosition(center);
  o->AddComponent<BoxCollider>()->SetSize(size);
  return o;
}

// A fixed scatter of obstacles over a square: a jittered grid, the same every run.
void Obstacles(World& world, float half, int count) {
  // The smallest square grid that holds them all: 30 obstacles give 6 x 6 cells, the last six
  // empty, and with half = 40 each cell is about 13.3 wide.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  const float step = 2 * half / static_cast<float>(side);
  for (int i = 0; i < count; ++i) {
    // The fractional part of a multiple of i stands in for a random number in [-0.5, 0.5). Scaled
    // by 0.4 below, it moves a box at most a fifth of a cell off centre.
    const float jx = std::fmod(static_cast<float>(i) * 0.618f, 1.0f) - 0.5f;
    const float jz = std::fmod(static_cast<float>(i) * 0.414f, 1.0f) - 0.5f;
    const float x = -half + step * (static_cast<float>(i % side) + 0.5f + 0.4f * jx);
    const float z = -half + step * (static_cast<float>(i / side) + 0.5f + 0.4f * jz);
    // Width runs from 2 to 6 and depth is 8 minus width, so a box 3 wide is 5 deep.
    const float w = 2 + 4 * std::fmod(static_cast<float>(i) * 0.371f, 1.0f);
    Box(world, {x, 1, z}, {w, 2, 2 + 6 - w});
  }
}

void BM_CrowdChase(benchmark::State& state) {
  Debug::SetConsoleOutput(false);
  RegisterNavigationTypes();
  NavigationSystem navigation;
  Engine engine{EngineConfig{}};
  engine.AddSystem(navigation);
  World& world = engine.world();
  Box(world, {0, -0.5f, 0}, {100, 1, 100});
  Obstacles(world, 40, 30);
  if (!navigation.Build(world.activeScene())) {
    state.SkipWithError("no navigation mesh");
    return;
  }
  std::vector<NavMeshAgent*> agents;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    GameObject* o = world.CreateGameObject("Enemy " + std::to_string(i));
    // Rows of 15 from one corner: agent 199 starts at (-39, 0, -25.5).
    o->transform()->SetPosition({-45 + static_cast<float>(i % 15) * 1.5f, 0, -45 + static_cast<float>(i / 15) * 1.5f});
    NavMeshAgent* a = o->AddComponent<NavMeshAgent>();
    a->stoppingDistance = 2;
    agents.push_back(a);
  }
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60;
    // Radius 30 at 0.3 radians a second, so a lap takes about 21 simulated seconds, or 1257
    // frames.
    const Vector3 target(30 * std::cos(t * 0.3f), 0, 30 * std::sin(t * 0.3f));
    for (NavMeshAgent* a : agents) a->SetDestination(target);
    navigation.AfterUpdate(1.0f / 60);
  }
  state.counters["agents"] = static_cast<double>(navigation.agentCount());
}
BENCHMARK(BM_CrowdChase)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_BuildLevelMesh(benchmark::State& state) {
  Debug::SetConsoleOutput(false);
  RegisterNavigationTypes();
  NavigationSystem navigation;
  Engine engine{EngineConfig{}};
  engine.AddSystem(navigation);
  World& world = engine.world();
  Box(world, {0, -0.5f, 0}, {500, 1, 500});
  Obstacles(world, 240, 200);
  int polygons = 0;
  for (auto _ : state) {
    // The scene does not change between iterations, so each build starts from the same input.
    if (!navigation.Build(world.activeScene())) {
      state.SkipWithError("no navigation mesh");
      return;
    }
    polygons = navigation.mesh()->polygonCount();
  }
  state.counters["polygons"] = polygons;
  state.counters["tiles"] = navigation.mesh()->tileCount();
}
BENCHMARK(BM_BuildLevelMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

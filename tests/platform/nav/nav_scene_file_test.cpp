// A scene file with colliders, an obstacle and an agent: loading it builds the mesh and places the agent.

#include "nav_fixture.h"
#include "platform/content/test_content_folder.h"
#include "platform/physics/register_physics_types.h"
#include "platform/scene/scene_manager.h"

namespace {

// Puts a one-scene build list and its scene into a test content folder, starts an engine with a
// navigation system on it and loads the scene by name. After one tick the mesh must exist and the
// guard must stand on it. The guard is then sent to the far side of the crates, which block the
// straight way from x = -10 to x = 10.
TEST(NavSceneFile, LoadingASceneBuildsItsMeshAndPlacesItsAgents) {
  RegisterPhysicsTypes();
  RegisterNavigationTypes();
  TestContentFolder folder;
  folder.Write("build.json", R"({"scenes": ["scenes/Yard.json"]})");
  folder.Write("scenes/Yard.json", R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "Crates", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [6, 2, 6]}, {"type": "NavMeshObstacle"}]},
    {"name": "Guard", "position": [-10, 0, 0], "components": [{"type": "NavMeshAgent", "speed": 4, "stoppingDistance": 0.5}]}]})");
  NavigationSystem navigation;
  EngineConfig config;
  config.contentDir = folder.root();
  Engine engine(config);
  engine.AddSystem(navigation);
  SceneManager::LoadScene("Yard");
  engine.Tick(0.02f);
  ASSERT_TRUE(navigation.mesh());
  NavMeshAgent* guard = GameObject::Find("/Guard")->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(guard->isOnNavMesh());
  EXPECT_FLOAT_EQ(guard->speed, 4);
  ASSERT_TRUE(guard->SetDestination({10, 0, 0}));
  // 400 ticks of 0.02 s are 8 s, enough for 32 units at speed 4, while the straight line is 20;
  // the rest is room for the detour.
  for (int frame = 0; frame < 400; ++frame) engine.Tick(0.02f);
  // The tolerance is wider than the stopping distance of 0.5, because the agent may halt that far
  // short.
  EXPECT_LT(glm::length(guard->transform()->position() - Vector3(10, 0, 0)), 0.8f);
}

}  // namespace

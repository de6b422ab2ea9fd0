// The town of the shipped gameplay scene as the player and the enemies meet it: the navigation
// mesh reaches the depot, the alleys between buildings and the top of a ramp; every building is
// solid and has no walkable floor inside; a ramp collides with the shape it shows; the level
// spawn points stand on open, walkable road; the static scenery draws as one mesh per material after
// the first frame, and every lamp post shows one light beam mesh for good.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "app/register_types.h"
#include "core/game_manager.h"
#include "core/preferences.h"
#include "platform/app/application.h"
#include "platform/app/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/fx/mesh_filter.h"
#include "platform/fx/mesh_renderer.h"
#include "platform/fx/mesh_checks.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "props/volumteric_light_mesh.h"
#include "support/scratch_dir.h"
#include "support/game_content.h"

namespace {

// Each test gets a fresh engine with the gameplay scene loaded by the fixture, then questions it
// directly through navigation queries, downward rays and component lookups under /Town. The
// navigation, building, ramp and spawn tests never advance a frame, so they see the scene as
// loading leaves it; the scenery and lamp tests tick the engine themselves, since what they check
// exists only after a frame. Every test asserts `loaded` first, because a failed load in the
// constructor does not stop the test body from running.
constexpr int kGamePlayScene = 4;

class Town : public ::testing::Test {
 protected:
  // Both systems join the engine before the load, so they are there when the scene's objects come
  // up. The level and session status are also set first, so that anything reading them during the
  // load finds level 1.
  Town() {
    RegisterAllTypes();
    GameManager::Reset();
    Preferences::Reset();
    Application::ResetSettings();
    EngineConfig config = GameContentConfig();
    config.dataDir = data.path();
    engine = std::make_unique<Engine>(config);
    engine->AddSystem(physics);
    engine->AddSystem(navigation);
    GameManager::Instance().CurrentLevel = 1;
    GameManager::Instance().SessionStatus = 1;
    LoadErrors errors;
    loaded = engine->scenes().LoadNow(kGamePlayScene, errors);
    // A constructor cannot use ASSERT, which returns from the function, so the outcome is kept in
    // `loaded` for the tests to assert.
    EXPECT_TRUE(loaded) << errors.ToString();
  }
  ~Town() override {
    // The engine goes first, while the systems it was given and the singletons its scene may use
    // still exist.
    engine.reset();
    GameManager::Reset();
    Preferences::Reset();
  }
  static GameObject* At(const std::string& path) { return SceneManager::GetActiveScene().FindPath(path); }
  /// The meshes drawn under `root`: enabled renderers with a mesh.
  static int Drawn(GameObject& root) {
    int drawn = 0;
    // An enabled renderer needs a MeshFilter on the same object: the filter is read without a
    // check.
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>())
      drawn += renderer->enabled() && renderer->gameObject()->GetComponent<MeshFilter>()->mesh() ? 1 : 0;
    return drawn;
  }

  ScratchDir data;
  PhysicsSystem physics;
  NavigationSystem navigation;
  // Declared after the systems and the data folder, so it would be destroyed before them even
  // without the explicit reset.
  std::unique_ptr<Engine> engine;
  bool loaded = false;
};

TEST_F(Town, TheNavigationMeshReachesEveryPartOfTown) {
  ASSERT_TRUE(loaded);
  ASSERT_NE(navigation.mesh(), nullptr);
  struct Route {
    const char* name;
    Vector3 from, to;
  };
  const Route routes[] = {
      {.name = "level 1 spawn to the depot pumps", .from = {0, 0, 0}, .to = {60, 0, 25}},
      {.name = "level 2 spawn to the depot pumps", .from = {40, 0, 25}, .to = {60, 0, 25}},
      {.name = "into the alley behind the corner tower", .from = {0, 0, 0}, .to = {20.5f, 0, 42}},
      {.name = "across town to the south-west", .from = {40, 0, 25}, .to = {-60, 0, -62}},
      {.name = "onto the pavement of Depot Road", .from = {0, 0, 0}, .to = {-40, 0.12f, 32}},
      {.name = "up the Main Street ramp", .from = {0, 0, 0}, .to = {0, 1.3f, 69}},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.name);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(r.from, r.to, path));
    // A true result alone is not enough, since a path may stop short of its goal; the status and
    // the last corner both have to agree.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_FALSE(path.corners.empty());
    const Vector3 end = path.corners.back();
    EXPECT_NEAR(end.x, r.to.x, 0.5f);
    EXPECT_NEAR(end.z, r.to.z, 0.5f);
    // The height matters most for the ramp: an end on the street under it would be 1.3 off and
    // fail. For the pavement, 0.12 is within the tolerance, so x and z decide there.
    EXPECT_NEAR(end.y, r.to.y, 0.4f);
  }
}

TEST_F(Town, EveryBuildingIsSolidWithNoFloorInside) {
  ASSERT_TRUE(loaded);
  GameObject* buildings = At("/Town/Buildings");
  ASSERT_NE(buildings, nullptr);
  // Keeps the loop from passing on an empty or mostly empty group.
  ASSERT_GE(buildings->childCount(), 20u);
  for (std::size_t i = 0; i < buildings->childCount(); ++i) {
    GameObject& building = *buildings->child(i);
    SCOPED_TRACE(building.name());
    const Vector3 foot = building.transform()->position();
    NavMeshHit inside;
    // The search starts 1 above the foot, so a walkable floor at foot level lies well within its
    // reach of 2.5.
    EXPECT_FALSE(NavMesh::SamplePosition(foot + Vector3(0, 1, 0), inside, 2.5f)) << "walkable at " << inside.position.x << ", " << inside.position.y
                                                                                << ", " << inside.position.z;
    RaycastHit roof;
    // The ray ends at the foot, so its first hit must be this building's own collider, with
    // nothing else above it. The height check then rules out a hit on a low base.
    ASSERT_TRUE(Physics::Raycast(foot + Vector3(0, 60, 0), Vector3(0, -1, 0), roof, 60));
    EXPECT_EQ(roof.gameObject(), &building);
    EXPECT_GT(roof.point.y, 5);
  }
}

TEST_F(Town, EachRampCollidesWithTheShapeItShows) {
  ASSERT_TRUE(loaded);
  GameObject* ramps = At("/Town/Ramps");
  ASSERT_NE(ramps, nullptr);
  ASSERT_GE(ramps->childCount(), 2u);
  for (std::size_t i = 0; i < ramps->childCount(); ++i) {
    SCOPED_TRACE(ramps->child(i)->name());
    GameObject* slope = ramps->child(i)->transform()->Find("Slope")->gameObject();
    const auto* collider = slope->GetComponent<MeshCollider>();
    const auto* filter = slope->GetComponent<MeshFilter>();
    ASSERT_TRUE(collider && filter && filter->mesh());
    // Collider and filter hold their meshes in different forms, so both are turned into faces
    // before they are compared.
    EXPECT_EQ(MeshChecks::Faces(collider->mesh().vertices, collider->mesh().triangles), MeshChecks::Faces(*filter->mesh()));
    // Near the top end the slope (local height = local depth) is still under a wheel or a foot.
    const Vector3 top = slope->transform()->TransformPoint({0, 0.45f, 0.45f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(top + Vector3(0, 5, 0), Vector3(0, -1, 0), hit, 10));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.point.y, top.y, 0.05f);
  }
}

TEST_F(Town, TheSpawnPointsStandOnOpenWalkableRoad) {
  ASSERT_TRUE(loaded);
  for (const char* path : {"/Spawns/Level1", "/Spawns/Level2"}) {
    SCOPED_TRACE(path);
    GameObject* spawn = At(path);
    ASSERT_NE(spawn, nullptr);
    const Vector3 at = spawn->transform()->position();
    RaycastHit below;
    // The ray starts 30 up and reaches 10 below the spawn, so anything overhead or standing on the
    // spot is hit before the ground.
    ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 30, 0), Vector3(0, -1, 0), below, 40));
    EXPECT_EQ(below.gameObject(), At("/Ground")) << "nothing stands on the road there";
    EXPECT_NEAR(below.point.y, 0, 1e-3);
    NavMeshHit onMesh;
    ASSERT_TRUE(NavMesh::SamplePosition(at, onMesh, 0.3f));
    bool onRoad = false;
    // The ray reports the ground, not the road, so the asphalt is checked apart: the spawn has to
    // lie within the x and z bounds of at least one road piece.
    for (MeshRenderer* asphalt : At("/Town/Roads")->GetComponentsInChildren<MeshRenderer>()) {
      const Bounds b = asphalt->bounds();
      onRoad = onRoad || (std::abs(at.x - b.center.x) <= b.extents.x && std::abs(at.z - b.center.z) <= b.extents.z);
    }
    EXPECT_TRUE(onRoad);
  }
}

// A building draws one mesh per material after its first frame, down from one per part.
TEST_F(Town, TheStaticSceneryDrawsAsOneMeshPerMaterial) {
  ASSERT_TRUE(loaded);
  std::map<std::string, int> before;
  // Counted before the first tick, while the parts are still drawn one by one.
  for (const char* group : {"/Town/Buildings", "/Town/Roads"}) before[group] = Drawn(*At(group));
  engine->Tick(1.0f / 60);
  for (const auto& [group, parts] : before) {
    GameObject* root = At(group);
    int materials = 0;
    for (std::size_t i = 0; i < root->childCount(); ++i) {
      // A new set for each child, because merging stays within a building: two buildings that both
      // use the same two materials count as 4, not 2.
      std::set<const Material*> used;
      for (MeshRenderer* r : root->child(i)->GetComponentsInChildren<MeshRenderer>())
        if (r->enabled()) used.insert(r->material().get());
      materials += static_cast<int>(used.size());
    }
    // A part left unmerged adds a drawn mesh but no new material, so the counts would differ.
    EXPECT_EQ(Drawn(*root), materials) << group;
    // Equality would also hold if nothing merged and each part had its own material; the drop in
    // count rules that out.
    EXPECT_LT(Drawn(*root), parts) << group << " drew " << parts << " parts before";
    RecordProperty(group + std::string(" meshes before and after"), std::to_string(parts) + " -> " + std::to_string(Drawn(*root)));
  }
}

TEST_F(Town, EveryLampPostShowsOneBeamMeshOverManyFrames) {
  ASSERT_TRUE(loaded);
  // The beams are read only after a first frame has run.
  engine->Tick(1.0f / 60);
  std::vector<VolumtericLightMesh*> beams = At("/Town/LampPosts")->GetComponentsInChildren<VolumtericLightMesh>();
  ASSERT_EQ(beams.size(), At("/Town/LampPosts")->childCount());
  std::vector<const Mesh*> meshes;
  for (VolumtericLightMesh* beam : beams) {
    const MeshFilter* filter = beam->GetComponent<MeshFilter>();
    ASSERT_TRUE(filter->mesh());
    EXPECT_EQ(filter->mesh()->vertices().size(), 5u);
    EXPECT_EQ(filter->mesh()->triangleCount(), 4u);
    meshes.push_back(filter->mesh().get());
  }
  for (int frame = 0; frame < 300; ++frame) engine->Tick(1.0f / 60);
  // After 300 frames, five seconds of game time, each filter must still hold the same mesh object;
  // equal vertex counts would not reveal a beam that is rebuilt.
  for (std::size_t i = 0; i < beams.size(); ++i) EXPECT_EQ(beams[i]->GetComponent<MeshFilter>()->mesh().get(), meshes[i]);
}

}  // namespace

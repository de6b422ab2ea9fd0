// Building the mesh from a scene's static geometry: what counts, what is walkable, settings.

#include "nav_fixture.h"
#include "platform/math/conventions.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"

namespace {

// Builds the mesh from box, capsule and mesh colliders and probes it at chosen points.
// SamplePosition() looks for the nearest walkable point within the given reach and leaves it in
// the hit, so a short reach that finds nothing proves a gap, and a point found shows where the
// mesh's edge or height lies. Build() takes the scene as it stands, so objects must have their
// components before it. The table tests destroy their objects and run a frame after each case, or
// the next build would include them. One test loads a scene instead of calling Build().
TEST_F(NavTest, GroundBecomesWalkableAndWallsKeepTheAgentRadiusAway) {
  Ground();
  Box("Wall", {0, 1, 0}, {16, 2, 1});
  ASSERT_TRUE(Build());
  ASSERT_TRUE(navigation.mesh());
  EXPECT_GT(navigation.mesh()->polygonCount(), 0);

  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 1));
  EXPECT_NEAR(hit.position.x, 5, 0.3f);
  EXPECT_NEAR(hit.position.y, 0, 0.3f);
  // Next to the wall the nearest walkable point is at least the agent's radius from its face.
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0.6f}, hit, 2));
  // The wall's face is at z = 0.5, so with the radius of 0.5 and 0.05 to spare the point must be
  // at 0.95 or beyond.
  EXPECT_GE(hit.position.z, 0.5f + 0.5f - 0.05f);
  // On top of the wall (2 high) nothing is walkable within reach.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 2, 0}, hit, 0.5f));
}

TEST_F(NavTest, WhatTheMeshIsBuiltFrom) {
  struct Case {
    const char* name;
    // Changes the block before the build; a plain function pointer is enough because the lambdas
    // capture nothing.
    void (*make)(GameObject& box);
    bool topWalkable;  // a low block: 0.3 high, under the agent's climb
  };
  const Case cases[] = {
      {"a static block is walked over", [](GameObject&) {}, true},
      {"an obstacle is not walked on", [](GameObject& b) { b.AddComponent<NavMeshObstacle>(); }, false},
      {"a trigger is no ground", [](GameObject& b) { b.GetComponent<BoxCollider>()->SetIsTrigger(true); }, false},
      {"a moving body is no ground", [](GameObject& b) { b.AddComponent<Rigidbody>(); }, false},
      {"an inactive block is left out", [](GameObject& b) { b.SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* ground = Ground();
    // Centred at half its height, so it rests on the ground with its top at y = 0.3, where the
    // probe below starts.
    GameObject* block = Box("Block", {0, 0.15f, 0}, {4, 0.3f, 4});
    c.make(*block);
    ASSERT_TRUE(Build());
    NavMeshHit hit;
    // Without a walkable top, the nearest walkable point is the ground beside (or under) the block.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0.3f, 0}, hit, 3));
    // Recast lays the mesh up to a couple of voxels (0.1 high) above the surface it covers.
    if (c.topWalkable) {
      // The top at 0.3 plus two voxels of 0.1 gives 0.5 at most; ground level would fail the lower
      // bound.
      EXPECT_GT(hit.position.y, 0.25f);
      EXPECT_LT(hit.position.y, 0.55f);
    } else {
      // Two results are right here: the ground under the block, as for a trigger, or ground beside
      // it, more than the block's half width of 2 from the centre.
      EXPECT_TRUE(hit.position.y < 0.15f || Flat(hit.position, {0, 0, 0}) > 2) << hit.position.y;
    }
    Destroy(ground);
    Destroy(block);
    Tick();
  }
}

TEST_F(NavTest, NoFloorInsideClosedShapesButTheirTopsStayWalkable) {
  struct Case {
    const char* name;
    void (*make)(GameObject& solid);
    Vector3 top;  // a point on the shape's top, or zero when its top is no floor
  };
  const Case cases[] = {
      {"an upright box", [](GameObject& o) { o.AddComponent<BoxCollider>()->SetSize({6, 4, 6}); }, {0, 4, 0}},
      {"a turned box",
       [](GameObject& o) {
         o.transform()->SetRotation(Math::Euler(0, 30, 0));
         o.AddComponent<BoxCollider>()->SetSize({6, 4, 6});
       },
       {0, 4, 0}},
      {"a scaled box",
       [](GameObject& o) {
         // The collider keeps its default size, so the scale alone makes the 6 x 4 x 6 box; a
         // build that ignored scale would leave its top below y = 4.
         o.transform()->SetLocalScale({6, 4, 6});
         o.AddComponent<BoxCollider>();
       },
       {0, 4, 0}},
      {"an upright capsule (a tank)",
       [](GameObject& o) {
         auto* c = o.AddComponent<CapsuleCollider>();
         c->SetRadius(3);
         c->SetHeight(8);
         // The offset of 2 on an object at y = 2 puts the middle at 4, so with height 8 the
         // capsule reaches from the ground to y = 8.
         c->SetCenter({0, 2, 0});
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* ground = Ground();
    GameObject* solid = engine.world().CreateGameObject("Solid");
    solid->transform()->SetPosition({0, 2, 0});
    c.make(*solid);
    ASSERT_TRUE(Build());
    NavMeshHit hit;
    // From the middle, a reach of 1.5 gets neither to a box's sides, 3 away, nor to its top, 3.8
    // above. A hit could only be floor inside the shape.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.2f, 0}, hit, 1.5f)) << hit.position.x << ", " << hit.position.y << ", "
                                                                  << hit.position.z;
    ASSERT_TRUE(NavMesh::SamplePosition({8, 0, 0}, hit, 0.5f)) << "the ground around it";
    // Zero can stand for "no top" because the real tops here all have y = 4.
    if (c.top != Vector3(0.0f)) {
      ASSERT_TRUE(NavMesh::SamplePosition(c.top, hit, 0.5f)) << "its top";
      EXPECT_NEAR(hit.position.y, c.top.y, 0.3f);
    }
    Destroy(ground);
    Destroy(solid);
    Tick();
  }
}

TEST_F(NavTest, SceneWithoutGeometryHasNoMeshAndAgentsWait) {
  NavMeshAgent* agent = Agent("Walker", {0, 0, 0});
  EXPECT_FALSE(Build());
  EXPECT_FALSE(navigation.mesh());
  EXPECT_TRUE(agent->SetDestination({3, 0, 3}));  // kept until the agent is placed
  EXPECT_TRUE(agent->pathPending());
  Ground();
  ASSERT_TRUE(Build());
  // No Tick since the build: Build() itself places the agents that were waiting.
  EXPECT_TRUE(agent->isOnNavMesh());
  // No second order is given, so arriving at (3, 0, 3) shows that the one from before the mesh was
  // kept.
  EXPECT_TRUE(RunUntil([&] { return Flat(agent->transform()->position(), {3, 0, 3}) < 0.2f; }, 5));
}

TEST_F(NavTest, SceneLoadBuildsWithTheScenesSettings) {
  auto scene = std::make_unique<Scene>("Yard", -1);
  // Set before the scene is loaded, because the build started by the load reads it.
  scene->settings.navigation.agentRadius = 1.5f;
  auto ground = std::make_unique<GameObject>("Ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  scene->AddRoot(std::move(ground));
  auto wall = std::make_unique<GameObject>("Wall");
  wall->transform()->SetPosition({0, 1, 0});
  wall->AddComponent<BoxCollider>()->SetSize({16, 2, 1});
  scene->AddRoot(std::move(wall));
  engine.world().ReplaceActiveScene(std::move(scene));
  // This notice starts the build; replacing the active scene comes first, so that the scene passed
  // on is the new one.
  engine.NotifySceneLoaded(engine.world().activeScene());

  ASSERT_TRUE(navigation.mesh());
  EXPECT_FLOAT_EQ(navigation.mesh()->settings().agentRadius, 1.5f);
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0.6f}, hit, 3));
  // Radius 1.5 from the face at 0.5 gives 2, less 0.05. With a radius of 0.5 the point would be
  // near z = 1 and fail.
  EXPECT_GE(hit.position.z, 0.5f + 1.5f - 0.05f);

  engine.NotifySceneUnloading(engine.world().activeScene());
  EXPECT_FALSE(navigation.mesh());
}

TEST_F(NavTest, CalculatePathGoesRoundTheWallAndReportsPartialPaths) {
  Ground();
  Box("Wall", {0, 1, 0}, {16, 2, 1});
  Ground(5, {40, 0, 0});  // an island nobody can walk to
  ASSERT_TRUE(Build());
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_GE(path.corners.size(), 3u);
  EXPECT_GT(NavigationMesh::Length(path.corners), 18.0f);  // round an end of the wall, not 10 straight through
  // A partial path also returns true, so a caller has to look at the status to learn whether the
  // goal is reached.
  ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {40, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_LT(path.corners.back().x, 20.5f);
}

}  // namespace


namespace {

// A 6 x 4 x 6 box as a mesh, corners repeated per face as modelled meshes have them; without its
// bottom it is open.
MeshColliderSource BoxMesh(bool withBottom) {
  MeshColliderSource mesh;
  const Vector3 h(3, 2, 3);
  // The bits of i choose the sides: 1 for x, 2 for y, 4 for z. Corner 5 is 4 + 1, so (3, -2, 3).
  auto corner = [&](int i) { return Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z); };
  // Each row goes round its face so that the triangles' normals point outward. The bottom has to
  // stay last, since the loop leaves it out by stopping at five.
  const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {2, 6, 7, 3}, {4, 5, 7, 6}, {0, 2, 3, 1}, {0, 1, 5, 4}};
  for (int f = 0; f < (withBottom ? 6 : 5); ++f) {
    // Each face adds its own four corners: the third starts at 8 and gives triangles 8, 9, 10 and
    // 8, 10, 11. Faces share no index, so the mesh can be seen as closed only by comparing
    // positions.
    const int base = static_cast<int>(mesh.vertices.size());
    for (int k = 0; k < 4; ++k) mesh.vertices.push_back(corner(faces[f][k]));
    mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return mesh;
}

TEST_F(NavTest, AClosedMeshColliderIsSolidAnOpenOneIsNot) {
  struct Case {
    const char* name;
    bool closed;
  };
  const Case cases[] = {{"a building modelled as one closed mesh", true}, {"an open shell (no bottom)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* ground = Ground();
    GameObject* building = engine.world().CreateGameObject("Building");
    building->transform()->SetPosition({0, 2, 0});
    building->transform()->SetRotation(Math::Euler(0, 20, 0));
    building->AddComponent<MeshCollider>()->SetMesh(BoxMesh(c.closed));
    ASSERT_TRUE(Build());
    NavMeshHit hit;
    // The open shell stands on the ground without being solid, so the ground under it stays
    // walkable. The walls are 3 away, out of reach of 1.5, so a hit cannot come from outside.
    EXPECT_EQ(NavMesh::SamplePosition({0, 0.2f, 0}, hit, 1.5f), !c.closed) << "a floor inside";
    ASSERT_TRUE(NavMesh::SamplePosition({0, 4, 0}, hit, 0.5f)) << "its roof";
    ASSERT_TRUE(NavMesh::SamplePosition({8, 0, 0}, hit, 0.5f)) << "the ground around it";
    Destroy(ground);
    Destroy(building);
    Tick();
  }
}

}  // namespace

// Ray casts: the nearest hit among several, layer masks, triggers in and out, rays that start
// inside a collider, the exact max-distance edge, and what a hit says about bodies and meshes.

#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/core/log.h"
#include "platform/math/conventions.h"
#include "platform/physics/mesh_collider.h"

namespace {

// Builds a row of five colliders along the x axis in a live physics world, casts rays at it and
// compares the hits with distances worked out by hand. The RaycastTest cases never tick the
// engine, so they rely on queries seeing new colliders, layers and transforms at once. Cases that
// need other shapes place them well off the row, at y = 10, 30 or -20, where the five cannot get
// in the way. The last test drops the fixture and runs an engine that has no physics system at
// first.
class RaycastTest : public PhysicsTest {
 protected:
  // Runs after the PhysicsTest constructor has added the physics system, and again for every test.
  // The x spans the expected distances come from are: Trigger 1.5 to 2.5, WaterBox 4.5 to 5.5,
  // Ball 9.5 to 10.5, Capsule 14.5 to 15.5, Hidden 19.5 to 20.5. Moving or resizing one breaks the
  // numbers in several tests.
  RaycastTest() {
    // Along +x from the origin: a trigger ball, a box on "Water", a ball, a capsule, and a box
    // on "Ignore Raycast".
    Sphere("Trigger", {2, 0, 0}, 0.5f)->SetIsTrigger(true);
    Box("WaterBox", {5, 0, 0}, {1, 1, 1})->gameObject()->SetLayer(Layers::NameToLayer("Water"));
    Sphere("Ball", {10, 0, 0}, 0.5f);
    auto* capsule = Make("Capsule", {15, 0, 0})->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.0f);
    // Direction 2 lays the capsule along z, so it reaches 1 (half its height) each way in z but
    // only its radius, 0.5, in x.
    capsule->SetDirection(2);
    Box("Hidden", {20, 0, 0}, {1, 1, 1})->gameObject()->SetLayer(Layers::NameToLayer("Ignore Raycast"));
  }
};

TEST_F(RaycastTest, FindsTheNearestColliderThatPassesTheFilter) {
  // Every bit except 4, the bit "Water" has in the mask test below. Bit 2, Ignore Raycast, stays
  // set, but Ball is nearer than Hidden, so the result is still Ball.
  const LayerMask noWater{~(1u << 4)};
  struct Case {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
    // Measured in world units from the origin, whatever the length of the direction; not read when
    // no hit is expected.
    float distance;
  };
  // Each distance is the near surface minus the origin: from x = 17 Hidden is 19.5 - 17 = 2.5
  // away. A ray that starts inside a collider does not report it at distance 0 but goes on to the
  // next, so from x = 5 the answer is Ball at 9.5 - 5 = 4.5. The limit is inclusive: 4.5 reaches
  // WaterBox, 4.499 does not.
  const Case cases[] = {
      {"triggers are passed through by default", {0, 0, 0}, {1, 0, 0}, kInfinity, Physics::DefaultRaycastLayers(),
       QueryTriggerInteraction::UseGlobal, "WaterBox", 4.5f},
      {"collide also hits triggers", {0, 0, 0}, {1, 0, 0}, kInfinity, Physics::DefaultRaycastLayers(),
       QueryTriggerInteraction::Collide, "Trigger", 1.5f},
      {"ignore passes through triggers", {0, 0, 0}, {1, 0, 0}, kInfinity, Physics::DefaultRaycastLayers(),
       QueryTriggerInteraction::Ignore, "WaterBox", 4.5f},
      {"a mask without the box's layer", {0, 0, 0}, {1, 0, 0}, kInfinity, noWater, QueryTriggerInteraction::Ignore,
       "Ball", 9.5f},
      {"a long direction is normalised", {0, 0, 0}, {7, 0, 0}, kInfinity, Physics::DefaultRaycastLayers(),
       QueryTriggerInteraction::Ignore, "WaterBox", 4.5f},
      {"exactly at the max distance", {0, 0, 0}, {1, 0, 0}, 4.5f, Physics::DefaultRaycastLayers(),
       QueryTriggerInteraction::Ignore, "WaterBox", 4.5f},
      {"just short of it", {0, 0, 0}, {1, 0, 0}, 4.499f, Physics::DefaultRaycastLayers(),
       QueryTriggerInteraction::Ignore, nullptr, 0},
      {"starting inside the box misses the box", {5, 0, 0}, {1, 0, 0}, kInfinity, Physics::DefaultRaycastLayers(),
       QueryTriggerInteraction::Ignore, "Ball", 4.5f},
      {"starting inside the trigger misses it", {2, 0, 0}, {1, 0, 0}, kInfinity, Physics::DefaultRaycastLayers(),
       QueryTriggerInteraction::UseGlobal, "WaterBox", 2.5f},
      {"starting inside the capsule misses it", {15, 0, 0.3f}, {1, 0, 0}, kInfinity, Physics::AllLayers(),
       QueryTriggerInteraction::Ignore, "Hidden", 4.5f},
      {"a capsule along z seen from its side", {15, 0, -5}, {0, 0, 1}, kInfinity, Physics::DefaultRaycastLayers(),
       QueryTriggerInteraction::Ignore, "Capsule", 4.0f},
      {"default layers skip Ignore Raycast", {17, 0, 0}, {1, 0, 0}, kInfinity, Physics::DefaultRaycastLayers(),
       QueryTriggerInteraction::Ignore, nullptr, 0},
      {"all layers include it", {17, 0, 0}, {1, 0, 0}, kInfinity, Physics::AllLayers(),
       QueryTriggerInteraction::Ignore, "Hidden", 2.5f},
      {"backwards finds nothing", {0, 0, 0}, {-1, 0, 0}, kInfinity, Physics::AllLayers(),
       QueryTriggerInteraction::Collide, nullptr, 0},
      {"a zero direction finds nothing", {0, 0, 0}, {0, 0, 0}, kInfinity, Physics::AllLayers(),
       QueryTriggerInteraction::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    // Leaving the loop body here also keeps the zero direction away from glm::normalize below,
    // which would divide by zero.
    if (!c.expected) {
      EXPECT_FALSE(found) << "hit " << (hit.collider ? hit.collider->gameObject()->name() : "");
      continue;
    }
    // ASSERT rather than EXPECT, because the next line dereferences hit.collider; a miss ends the
    // whole test, later cases included.
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // For direction {7, 0, 0} the point must be 4.5 along x, not 7 * 4.5 = 31.5.
    EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-4f);
  }
}

TEST_F(RaycastTest, MasksAreMadeFromLayerNames) {
  EXPECT_EQ(Physics::GetMask({"Default", "Water"}).value, (1u << 0) | (1u << 4));
  EXPECT_EQ(Physics::NameToLayer("Ignore Raycast"), 2);
  LogCapture log;
  // An unknown name adds no bit and logs an error, while the known names still count.
  EXPECT_EQ(Physics::GetMask({"Water", "Lava"}).value, 1u << 4);
  EXPECT_TRUE(log.ContainsError("no layer named \"Lava\""));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, kInfinity, Physics::GetMask({"Water"})));
  EXPECT_EQ(hit.collider->gameObject()->name(), "WaterBox");
}

TEST_F(RaycastTest, QueriesPassThroughTriggersUnlessTheyAskForThem) {
  EXPECT_FALSE(Physics::queriesHitTriggers());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "WaterBox");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, kInfinity, Physics::DefaultRaycastLayers(),
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Trigger");

  // Switched on everywhere, a plain query meets the trigger and Ignore still passes it.
  Physics::SetQueriesHitTriggers(true);
  // The switch is global to Physics; the PhysicsTest destructor turns it off again so that later
  // tests start from the default.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Trigger");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, kInfinity, Physics::DefaultRaycastLayers(),
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject()->name(), "WaterBox");
}

TEST_F(RaycastTest, RaycastAllReturnsOneHitPerColliderNearestFirst) {
  const std::vector<RaycastHit> hits =
      Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 30, Physics::AllLayers(), QueryTriggerInteraction::Collide);
  std::vector<std::string> names;
  std::vector<float> distances;
  for (const RaycastHit& hit : hits) {
    names.push_back(hit.collider->gameObject()->name());
    distances.push_back(hit.distance);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "WaterBox", "Ball", "Capsule", "Hidden"}));
  // Stops the test before indices 3 and 4 are read from a list that is too short.
  ASSERT_EQ(distances.size(), 5u);
  EXPECT_NEAR(distances[3], 14.5f, 1e-4f);
  EXPECT_NEAR(distances[4], 19.5f, 1e-4f);
  // A length of 1 ends before the first surface at 1.5.
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 1.0f).empty());
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 30, Physics::AllLayers()).size(), 4u) << "without the trigger";
}

TEST_F(RaycastTest, TheNormalFacesTheRayOnARotatedBox) {
  BoxCollider* box = Box("Tilted", {0, 10, 0}, {2, 2, 2});
  box->transform()->SetRotation(Math::Euler(0, 0, 45));  // an edge now points at -x
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 10, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, box);
  // Turned by 45 degrees, the box reaches half its diagonal, sqrt(2), toward the ray instead of 1,
  // so the hit comes at about 3.586.
  EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-4f);
  // Half a unit higher the ray meets a flat face instead of the edge, where two faces share the
  // hit point and the normal could be either's.
  ASSERT_TRUE(Physics::Raycast({-5, 10.5f, 0}, {1, 0, 0}, hit));
  EXPECT_LT(hit.normal.x, -0.5f);
  EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-5f);
  EXPECT_NEAR(std::abs(hit.normal.x), std::abs(hit.normal.y), 1e-4f) << "the face at 45 degrees";
}

TEST_F(RaycastTest, AHitOnABodyNamesTheBodyAndThePartThatWasHit) {
  GameObject* car = Make("Car", {0, 30, 0});
  auto* body = car->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  // Make sets world positions even under a parent, so the chassis fills y 29.5 to 30.5 and the
  // roof 30.5 to 31.5.
  Box("Chassis", {0, 30, 0}, {2, 1, 4}, car);
  BoxCollider* roof = Box("Roof", {0, 31, 0}, {1, 1, 1}, car);
  roof->gameObject()->SetLayer(Layers::NameToLayer("Water"));

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 40, 0}, {0, -1, 0}, hit));
  // The collider is the child part that was struck, while rigidbody, transform and gameObject()
  // all lead to the car that owns the body.
  EXPECT_EQ(hit.collider, roof);
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_EQ(hit.transform, car->transform());
  EXPECT_EQ(hit.gameObject(), car);
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
  // The roof keeps its own layer inside the compound body.
  ASSERT_TRUE(Physics::Raycast({0, 40, 0}, {0, -1, 0}, hit, kInfinity, LayerMask{~(1u << 4)}));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Chassis");
  // With the roof masked out the ray goes on to the chassis top: 40 - 30.5 = 9.5.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

TEST_F(RaycastTest, ATriangleMeshIsHitWhereItsTrianglesAre) {
  auto* mesh = Make("Ramp", {0, -20, 0})->AddComponent<MeshCollider>();
  mesh->transform()->SetLocalScale({2, 1, 2});
  // A 2 x 2 square at y = 1 (before scale), split in two triangles, rising toward +z.
  mesh->SetMesh({{{-1, 1, -1}, {1, 1, -1}, {1, 2, 1}, {-1, 2, 1}}, {0, 2, 1, 0, 3, 2}});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, -10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, mesh);
  // Halfway along z the slope is at local y 1.5, and the y scale is 1, so the world height is -20
  // + 1.5 = -18.5.
  EXPECT_NEAR(hit.point.y, -18.5f, 1e-3f);
  EXPECT_GT(hit.normal.y, 0.8f);
  EXPECT_LT(hit.normal.z, 0.0f) << "rising toward +z, the slope faces back";
  // The x scale of 2 stretches the square to x = -2 to 2, so x = 3 misses.
  EXPECT_FALSE(Physics::Raycast({3, -10, 0}, {0, -1, 0}, hit)) << "outside the scaled square";
}

TEST(PhysicsWithoutSystemTest, CollidersDoNothingAndQueriesFindNothing) {
  // No system is added, so the force, the tick and the queries below must change nothing, find
  // nothing and log nothing.
  Engine engine{EngineConfig{}};
  LogCapture log;
  GameObject* object = engine.world().CreateGameObject("Crate");
  object->AddComponent<BoxCollider>();
  auto* body = object->AddComponent<Rigidbody>();
  body->AddForce({0, 100, 0});
  engine.Tick(0.02f);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2).empty());
  EXPECT_EQ(object->transform()->position(), Vector3(0.0f));
  EXPECT_TRUE(log.lines().empty());

  // A system made later takes in what is already there.
  PhysicsSystem physics;
  // Constructing the system is enough for the crate to be found; it is neither added to the engine
  // nor ticked.
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

}  // namespace

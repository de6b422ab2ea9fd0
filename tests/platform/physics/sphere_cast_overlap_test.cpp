// Sphere casts and overlap spheres: what a moving ball would meet, and what a ball touches.

#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"

namespace {

// Checks sphere casts and overlap spheres against one small fixed scene that the constructor
// builds afresh for each test. Casts along the x axis pass a lamp set 0.6 to the side and go on to
// a wall, so the sphere's radius decides which is met first. A trigger and a crate on another
// layer exercise the query filters. The expected distances are worked out from these positions and
// sizes, so the two must change together.
class SphereQueryTest : public PhysicsTest {
 protected:
  SphereQueryTest() {
    // A width of 1 about x = 5 puts the near face at x = 4.5.
    Box("Wall", {5, 0, 0}, {1, 4, 4});
    Sphere("Lamp", {2, 0.6f, 0}, 0.25f);  // beside the line of a thin ray, in the way of a fat one
    Sphere("Zone", {-4, 0, 0}, 1.0f)->SetIsTrigger(true);
    Box("Crate", {0, 0, 6}, {1, 1, 1})->gameObject()->SetLayer(Layers::NameToLayer("Water"));
  }
  // Sorting frees the tests from the order in which a query returns colliders, so expected lists
  // must be alphabetical. Duplicates are kept, and a collider reported twice fails the comparison.
  static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (Collider* c : colliders) names.push_back(c->gameObject()->name());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SphereQueryTest, ASweptSphereStopsWhereItFirstTouches) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Wall") << "a thin ray passes beside the lamp";

  // Centres 0.75 apart when they touch, 0.6 of it sideways: the sphere has gone 2 - 0.45.
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Lamp");
  EXPECT_NEAR(hit.distance, 1.55f, 2e-3f);
  // With the centre at x = 1.55 the lamp lies along (0.45, 0.6) / 0.75 = (0.6, 0.8). A radius of
  // 0.5 that way gives (1.85, 0.4), and the normal points back at the sphere.
  EXPECT_NEAR(glm::length(hit.point - Vector3(1.85f, 0.4f, 0)), 0.0f, 5e-3f);
  EXPECT_NEAR(glm::length(hit.normal - Vector3(-0.6f, -0.8f, 0)), 0.0f, 5e-3f);

  // Narrow enough to pass the lamp: the wall's face, minus the sphere's radius.
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
  EXPECT_NEAR(hit.distance, 4.2f, 2e-3f);
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.3f, {1, 0, 0}, hit, 4.0f)) << "the wall is beyond 4";
}

TEST_F(SphereQueryTest, ASphereCastIgnoresWhatItStartsIn) {
  RaycastHit hit;
  // The sweep keeps to x = 4.5 to 5.5, clear of the crate, which ends at x = 0.5, so a hit here
  // could only be the wall.
  EXPECT_FALSE(Physics::SphereCast({5, 0, 0}, 0.5f, {0, 0, 1}, hit, 10, Physics::AllLayers()))
      << "started inside the wall, hit " << (hit.collider ? hit.collider->gameObject()->name() : "");
  // A trigger is met only when the cast asks for triggers.
  ASSERT_TRUE(Physics::SphereCast({-8, 0, 0}, 0.5f, {1, 0, 0}, hit, kInfinity, Physics::DefaultRaycastLayers(),
                                  QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Zone");
  ASSERT_TRUE(Physics::SphereCast({-8, 0, 0}, 0.5f, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Lamp");
  ASSERT_TRUE(Physics::SphereCast({-8, 0, 0}, 0.5f, {1, 0, 0}, hit, kInfinity, Physics::DefaultRaycastLayers(),
                                  QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Lamp");
}

TEST_F(SphereQueryTest, OverlapSphereFindsEverythingTouchingOrInside) {
  struct Case {
    const char* name;
    Vector3 centre;
    float radius;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    std::vector<std::string> expected;
  };
  // From x = 3 a radius of 1.6 reaches x = 4.6, past the wall's face, while 1.4 stops at 4.4. The
  // mask ~(1u << 4) drops layer 4 alone, and the crate must vanish with it.
  const Case cases[] = {
      {"reaching the wall's face and the lamp", {3, 0, 0}, 1.6f, Physics::AllLayers(),
       QueryTriggerInteraction::UseGlobal, {"Lamp", "Wall"}},
      {"falling short of the wall", {3, 0, 0}, 1.4f, Physics::AllLayers(), QueryTriggerInteraction::UseGlobal,
       {"Lamp"}},
      {"wholly inside the wall", {5, 0, 0}, 0.1f, Physics::AllLayers(), QueryTriggerInteraction::UseGlobal, {"Wall"}},
      {"inside the trigger, asking for it", {-4, 0, 0}, 0.2f, Physics::AllLayers(), QueryTriggerInteraction::Collide,
       {"Zone"}},
      {"inside the trigger by default", {-4, 0, 0}, 0.2f, Physics::AllLayers(), QueryTriggerInteraction::UseGlobal, {}},
      {"ignoring triggers", {-4, 0, 0}, 0.2f, Physics::AllLayers(), QueryTriggerInteraction::Ignore, {}},
      {"the crate's layer", {0, 0, 6}, 0.2f, Physics::AllLayers(), QueryTriggerInteraction::UseGlobal, {"Crate"}},
      {"without the crate's layer", {0, 0, 6}, 0.2f, LayerMask{~(1u << 4)}, QueryTriggerInteraction::UseGlobal, {}},
      {"empty space", {0, 10, 0}, 2.0f, Physics::AllLayers(), QueryTriggerInteraction::UseGlobal, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Names(Physics::OverlapSphere(c.centre, c.radius, c.mask, c.triggers)), c.expected);
  }
}

TEST_F(SphereQueryTest, OverlapSphereNamesEachPartOfABody) {
  GameObject* truck = Make("Truck", {0, 20, 0});
  truck->AddComponent<Rigidbody>()->SetUseGravity(false);
  Box("Cab", {0, 20, 1}, {2, 2, 2}, truck);
  Box("Tank", {0, 20, -2}, {2, 2, 4}, truck);
  // The boxes meet at z = 0, the cab spanning 0 to 2 and the tank -4 to 0. This sphere covers 1.3
  // to 1.7; the next one straddles the joint.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 20, 1.5f}, 0.2f)), (std::vector<std::string>{"Cab"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 20, 0}, 0.5f)), (std::vector<std::string>{"Cab", "Tank"}));
}

}  // namespace

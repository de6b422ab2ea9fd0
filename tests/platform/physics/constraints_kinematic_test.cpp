// Freeze constraints, kinematic bodies (they follow their transform and push dynamic bodies),
// teleports by game code, and bodies leaving the world when their object is deactivated.

#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/math/conventions.h"

namespace {

// Checks how a Rigidbody answers to freeze flags, to being kinematic, and to game code that moves,
// deactivates or removes it. The tests set up bodies through the fixture's helpers, change them,
// run a number of 0.02 s steps and compare the transform and velocities with values worked out by
// hand. Most bodies float at y = 100 without gravity, so that nothing but the change under test
// acts on them. Raycasts show whether a body is in the physics world at that moment, apart from
// what its transform says.
class ConstraintsTest : public PhysicsTest {};

TEST_F(ConstraintsTest, FrozenAxesDoNotMoveOrTurn) {
  struct Case {
    const char* name;
    RigidbodyConstraints constraints;
    Vector3 push;  // velocity change
    Vector3 spin;  // angular velocity change (world)
    Vector3 expectedVelocity;
    Vector3 expectedSpin;
  };
  const Case cases[] = {
      {"nothing frozen", RigidbodyConstraints::None, {1, 2, 3}, {1, 1, 1}, {1, 2, 3}, {1, 1, 1}},
      {"position y", RigidbodyConstraints::FreezePositionY, {1, 2, 3}, {0, 0, 0}, {1, 0, 3}, {0, 0, 0}},
      {"all positions", RigidbodyConstraints::FreezePosition, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"rotation x and z", RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ,
       {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 1, 0}},
      {"all rotations", RigidbodyConstraints::FreezeRotation, {1, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody* body = Box("Crate", {0, 100, 0}, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // Angular drag would eat into the spin over the ten steps, and the spin is compared to within
    // 0.001.
    body->SetAngularDrag(0);
    body->SetConstraints(c.constraints);
    // VelocityChange leaves mass and inertia out, so a push of {1, 2, 3} should give exactly that
    // velocity on the axes that are not frozen.
    body->AddForce(c.push, ForceMode::VelocityChange);
    body->AddTorque(c.spin, ForceMode::VelocityChange);
    const Vector3 start = body->transform()->position();
    Tick(10);
    EXPECT_NEAR(glm::length(body->velocity() - c.expectedVelocity), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(body->angularVelocity() - c.expectedSpin), 0.0f, 1e-3f);
    const Vector3 moved = body->transform()->position() - start;
    // Only the axes expected to stand still are checked for drift. With position y frozen, y must
    // not move while x and z travel on.
    for (int axis = 0; axis < 3; ++axis)
      if (c.expectedVelocity[axis] == 0) {
        EXPECT_NEAR(moved[axis], 0.0f, 1e-5f) << "axis " << axis;
      }
    Destroy(body->gameObject());
    // Destruction is completed in a tick, so this clears the place before the next case puts its
    // crate there.
    Tick();
  }
}

TEST_F(ConstraintsTest, ARotationFreezeIsAboutTheBodysOwnAxis) {
  // Yawed a quarter turn, the body's own z axis lies along world x.
  Rigidbody* bike = Box("Bike", {0, 100, 0}, {0.4f, 1, 2})->gameObject()->AddComponent<Rigidbody>();
  bike->transform()->SetRotation(Math::Euler(0, 90, 0));
  bike->SetUseGravity(false);
  bike->SetAngularDrag(0);
  bike->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
  bike->AddTorque({50, 0, 0});  // about world x: the bike's roll axis
  bike->AddTorque({0, 0, 5}, ForceMode::VelocityChange);  // about world z: its pitch axis
  Tick(5);
  // The angular velocity is in world space, so the inverse rotation brings it into the body's
  // frame. After the yaw, world x is the frozen local z, and world z lies along local x; the sign
  // there depends on the turn, hence the abs below.
  const Vector3 local = glm::inverse(bike->rotation()) * bike->angularVelocity();
  EXPECT_NEAR(local.z, 0.0f, 1e-4f) << "no roll";
  EXPECT_GT(std::abs(local.x), 1.0f) << "pitch is free";
}

TEST_F(ConstraintsTest, AKinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
  Ground();
  Rigidbody* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1})->gameObject()->AddComponent<Rigidbody>();
  Rigidbody* plough = Box("Plough", {-2, 0.5f, 0}, {1, 1, 2})->gameObject()->AddComponent<Rigidbody>();
  plough->SetIsKinematic(true);
  Tick(20);
  // The crate must have settled untouched at x = 0, or the later push would prove nothing.
  ASSERT_NEAR(crate->transform()->position().x, 0.0f, 1e-3f);
  // 2 m/s toward +x, one way by MovePosition and the other by the transform.
  for (int step = 1; step <= 75; ++step) {
    // 0.04 per step of 0.02 s is 2 m/s, and 75 steps lead from x = -2 to x = 1.
    const Vector3 target{-2 + 0.04f * static_cast<float>(step), 0.5f, 0};
    if (step % 2) plough->MovePosition(target);
    else plough->transform()->SetPosition(target);
    Tick();
  }
  EXPECT_NEAR(plough->transform()->position().x, 1.0f, 1e-4f) << "it went exactly where it was sent";
  EXPECT_NEAR(plough->transform()->position().y, 0.5f, 1e-4f) << "gravity does not move it";
  // The plough's front face ends at 1 + 0.5 = 1.5, so a crate of half width 0.5 has its centre
  // near 2.0.
  EXPECT_GT(crate->transform()->position().x, 1.9f) << "pushed ahead of the plough";
  // Nobody set this velocity; it comes from the distance the plough was moved in each step.
  EXPECT_NEAR(plough->velocity().x, 2.0f, 0.05f);
}

TEST_F(ConstraintsTest, AnObjectMovedByGameCodeKeepsItsVelocity) {
  Rigidbody* ball = Ball("Ball", {0, 100, 0});
  ball->SetUseGravity(false);
  ball->SetVelocity({1, 0, 0});
  Tick(5);
  ball->transform()->SetPosition({50, 100, 0});
  Tick();
  // The step after the teleport goes on at 1 m/s from the new place: 50 + 0.02.
  EXPECT_NEAR(ball->transform()->position().x, 50.02f, 1e-4f);
  EXPECT_NEAR(ball->velocity().x, 1.0f, 1e-5f);
  // Queries see the move at once after SyncTransforms.
  ball->transform()->SetPosition({-50, 100, 0});
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-50, 110, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody, ball);
}

TEST_F(ConstraintsTest, ADeactivatedBodyLeavesTheWorldAndComesBackWithItsObject) {
  Rigidbody* ball = Ball("Ball", {0, 100, 0});
  ball->SetUseGravity(false);
  ball->SetVelocity({0, 0, 1});
  Tick(5);
  // Five steps at 1 m/s have brought the ball to z = 0.1, where the ray is aimed.
  ASSERT_TRUE(Physics::Raycast({0, 110, 0.1f}, {0, -1, 0}));
  ball->gameObject()->SetActive(false);
  // No tick lies between the deactivation and this ray, so the body has to leave the world at
  // once.
  EXPECT_FALSE(Physics::Raycast({0, 110, 0.1f}, {0, -1, 0}));
  Tick(5);
  const Vector3 parked = ball->transform()->position();
  ball->gameObject()->SetActive(true);
  EXPECT_TRUE(Physics::Raycast(parked + Vector3(0, 10, 0), {0, -1, 0}));
  Tick(5);
  // Five steps at 1 m/s make 0.1, counted from where the ball was parked.
  EXPECT_NEAR(ball->transform()->position().z - parked.z, 0.1f, 1e-4f) << "it kept its velocity";
}

TEST_F(ConstraintsTest, RemovingTheBodyLeavesItsCollidersAsStaticScenery) {
  Rigidbody* ball = Ball("Ball", {0, 100, 0});
  Tick(5);
  const float y = ball->transform()->position().y;
  // Only the Rigidbody component goes; the object and its collider stay in the scene.
  engine.world().DestroyImmediate(ball);
  Tick(5);
  GameObject* object = engine.world().activeScene().FindRoot("Ball");
  // Exact equality is meant: without a body, neither gravity nor the old velocity may move the
  // object at all.
  EXPECT_EQ(object->transform()->position().y, y);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 110, 0}, {0, -1, 0}, hit));
  // The ray still finds the collider, and the null body marks it as static.
  EXPECT_EQ(hit.rigidbody, nullptr);
}

}  // namespace

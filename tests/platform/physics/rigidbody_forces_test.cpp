// Forces against their formulas: the four force modes, drag as v *= 1 / (1 + dt * drag), torque
// and the spin limit, explosions, gravity, and values that are refused before they do harm.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_fixture.h"
#include "platform/core/log.h"

namespace {

constexpr float kStep = 0.02f;

class ForcesTest : public PhysicsTest {
 protected:
  /// A ball far from everything, without gravity.
  Rigidbody* FloatingBall(float mass = 2.0f) {
    Rigidbody* ball = Ball("Ball", {0, 100, 0});
    ball->SetMass(mass);
    ball->SetUseGravity(false);
    ball->SetAngularDrag(0);
    return ball;
  }
};

TEST_F(ForcesTest, EachForceModeChangesTheVelocityByItsFormula) {
  struct Case {
    const char* name;
    ForceMode mode;
    Vector3 value;
    Vector3 expected;  // velocity after one step, mass 2
  };
  const Case cases[] = {
      {"force: F / m * dt", ForceMode::Force, {100, 0, 0}, {100 / 2.0f * kStep, 0, 0}},
      {"acceleration: a * dt", ForceMode::Acceleration, {0, 50, 0}, {0, 50 * kStep, 0}},
      {"impulse: J / m", ForceMode::Impulse, {0, 0, 6}, {0, 0, 3}},
      {"velocity change: dv", ForceMode::VelocityChange, {-4, 1, 0}, {-4, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody* ball = FloatingBall();
    ball->AddForce(c.value, c.mode);
    EXPECT_EQ(ball->velocity(), Vector3(0.0f)) << "nothing happens until the step";
    Tick();
    EXPECT_NEAR(glm::length(ball->velocity() - c.expected), 0.0f, 1e-4f);
    Tick();
    EXPECT_NEAR(glm::length(ball->velocity() - c.expected), 0.0f, 1e-4f) << "applied once";
    Destroy(ball->gameObject());
    Tick();
  }
}

/// Pushes its body once, from Update (after that frame's physics step).
class LatePusher : public Script {
 public:
  void Update() override {
    if (pushed) return;
    pushed = true;
    GetComponent<Rigidbody>()->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  }
  bool pushed = false;
};

TEST_F(ForcesTest, ForcesAddedBetweenStepsAddUpAndActInTheNextStep) {
  Rigidbody* ball = FloatingBall(1.0f);
  ball->gameObject()->AddComponent<LatePusher>();
  Tick();
  EXPECT_EQ(ball->velocity(), Vector3(0.0f)) << "pushed after this frame's step";
  ball->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  ball->AddRelativeForce({0, 0, 10}, ForceMode::Impulse);  // the ball is not turned: along world z
  Tick();
  EXPECT_NEAR(glm::length(ball->velocity() - Vector3(2, 0, 10)), 0.0f, 1e-4f);
  // The ball moved with the new velocity during that step.
  EXPECT_NEAR(glm::length(ball->transform()->position() - Vector3(0.04f, 100, 0.2f)), 0.0f, 1e-4f);
}

TEST_F(ForcesTest, DragSlowsByTheFormulaEveryStep) {
  for (const float drag : {0.0f, 0.5f, 4.0f, 50000.0f}) {
    SCOPED_TRACE(drag);
    Rigidbody* ball = FloatingBall();
    ball->SetDrag(drag);
    ball->SetVelocity({10, 0, 0});
    Tick(10);
    EXPECT_NEAR(ball->velocity().x, 10.0f * std::pow(1.0f / (1.0f + kStep * drag), 10.0f), 1e-4f);
    Destroy(ball->gameObject());
    Tick();
  }
}

TEST_F(ForcesTest, AngularDragTorqueAndTheSpinLimit) {
  Rigidbody* ball = FloatingBall();
  ball->SetAngularDrag(1.0f);
  ball->SetAngularVelocity({0, 2, 0});
  Tick(5);
  EXPECT_NEAR(ball->angularVelocity().y, 2.0f * std::pow(1.0f / (1.0f + kStep), 5.0f), 1e-4f);

  // A solid ball of radius 0.5 and mass 2 has I = 0.2; Bullet's compound takes its bounding box
  // (I = m (h^2 + h^2) / 12 with h = 1, 1/3 here), so check the direction and the limit instead.
  ball->SetAngularVelocity({0, 0, 0});
  ball->SetAngularDrag(0);
  ball->AddTorque({0, 0, 1}, ForceMode::VelocityChange);
  Tick();
  EXPECT_NEAR(ball->angularVelocity().z, 1.0f, 1e-4f);
  ball->AddTorque({0, 0, 100}, ForceMode::VelocityChange);
  Tick();
  EXPECT_NEAR(glm::length(ball->angularVelocity()), 7.0f, 1e-4f) << "the default limit";
  ball->SetMaxAngularVelocity(2);
  Tick();
  EXPECT_NEAR(glm::length(ball->angularVelocity()), 2.0f, 1e-4f);
}

TEST_F(ForcesTest, GravityPullsBodiesThatUseIt) {
  Rigidbody* falling = Ball("Falling", {0, 100, 0});
  Rigidbody* floating = Ball("Floating", {5, 100, 0});
  floating->SetUseGravity(false);
  Tick(10);
  EXPECT_NEAR(falling->velocity().y, -9.81f * 10 * kStep, 1e-3f);
  EXPECT_EQ(floating->velocity(), Vector3(0.0f));
  Physics::SetGravity({0, 0, 2});
  Tick(10);
  EXPECT_NEAR(falling->velocity().z, 2.0f * 10 * kStep, 1e-3f);
  EXPECT_EQ(Physics::gravity(), Vector3(0, 0, 2));
}

TEST_F(ForcesTest, AnExplosionPushesAwayFromBelowItsCentreAndFadesWithDistance) {
  struct Case {
    const char* name;
    Vector3 body;
    float upwards;
    float expectedSpeed;  // impulse 10 on mass 1, full at the centre, none at the radius
    Vector3 direction;
  };
  const Case cases[] = {
      {"beside the centre", {2, 100, 0}, 0, 10 * (1 - 2 / 8.0f), {1, 0, 0}},
      {"lifted by the modifier", {3, 100, 0}, 3, 10 * (1 - 3 / 8.0f), glm::normalize(Vector3(3, 3, 0))},
      {"out of reach", {9, 100, 0}, 0, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody* ball = Ball("Ball", c.body);
    ball->SetUseGravity(false);
    ball->AddExplosionForce(10, {0, 100, 0}, 8, c.upwards, ForceMode::Impulse);
    Tick();
    EXPECT_NEAR(glm::length(ball->velocity()), c.expectedSpeed, 1e-3f);
    if (c.expectedSpeed > 0) {
      EXPECT_NEAR(glm::length(glm::normalize(ball->velocity()) - c.direction), 0.0f, 1e-3f);
    }
    Destroy(ball->gameObject());
    Tick();
  }
}

TEST_F(ForcesTest, AnExplosionOffTheCentreOfMassSpinsTheBodyAsWellAsLiftingIt) {
  struct Case {
    const char* name;
    Vector3 centre;  // of the blast, relative to the body's centre of mass
    float expectedSpinX;  // sign of the spin about the body's x axis (0: none)
  };
  // A truck's death: the blast at a point of the body, thrown upward by the modifier.
  const Case cases[] = {
      {"at the centre of mass", {0, 0, 0}, 0},
      {"under the front", {0, -0.3f, 1.5f}, -1},  // nose up: about -x by our axes
      {"under the back", {0, -0.3f, -1.5f}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* truck = Make("Truck", {0, 100, 0});
    truck->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    auto* body = truck->AddComponent<Rigidbody>();
    body->SetMass(1000);
    body->SetUseGravity(false);
    body->SetMaxAngularVelocity(50);
    Tick();
    body->AddExplosionForce(8000, body->worldCenterOfMass() + c.centre, 10, 3, ForceMode::Impulse);
    Tick();
    EXPECT_GT(body->velocity().y, 1.0f) << "thrown up";
    if (c.expectedSpinX == 0) {
      EXPECT_LT(glm::length(body->angularVelocity()), 1e-3f);
    } else {
      EXPECT_GT(body->angularVelocity().x * c.expectedSpinX, 0.5f);
      EXPECT_LT(std::abs(body->angularVelocity().y), 1e-3f) << "no yaw from a blast on the middle line";
    }
    Destroy(truck);
    Tick();
  }
}

TEST_F(ForcesTest, ValuesThatAreNotFiniteAreRefusedWithAnErrorLine) {
  Rigidbody* ball = FloatingBall();
  ball->SetVelocity({1, 0, 0});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  LogCapture log;
  ball->AddForce({nan, 0, 0});
  ball->AddTorque({0, inf, 0}, ForceMode::Impulse);
  ball->SetVelocity({0, nan, 0});
  ball->MovePosition({inf, 0, 0});
  ball->SetMass(0);
  ball->SetDrag(-1);
  ball->AddExplosionForce(nan, {0, 0, 0}, 5);
  EXPECT_EQ(log.lines().size(), 7u);
  EXPECT_TRUE(log.ContainsError("Rigidbody on /Ball: force refused: not a finite number"));
  EXPECT_TRUE(log.ContainsError("mass refused: expected a number above 0"));
  Tick();
  EXPECT_EQ(ball->velocity(), Vector3(1, 0, 0));
  EXPECT_EQ(ball->angularVelocity(), Vector3(0.0f));
  EXPECT_EQ(ball->mass(), 2.0f);
  EXPECT_NEAR(ball->transform()->position().x, 0.02f, 1e-5f);
}

TEST_F(ForcesTest, ATransformMovedToNowhereNeverReachesTheSimulation) {
  Rigidbody* ball = FloatingBall();
  Box("Post", {5, 100, 0}, {1, 1, 1});
  Tick();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  LogCapture log;
  ball->transform()->SetPosition({nan, 100, 0});
  engine.world().activeScene().FindRoot("Post")->transform()->SetPosition({5, nan, 0});
  Tick(3);
  EXPECT_TRUE(log.ContainsError("Rigidbody on /Ball: its transform is not finite"));
  EXPECT_TRUE(log.ContainsError("BoxCollider on /Post: its transform is not finite"));
  // The body stayed where it was and its next pose put the transform right again.
  EXPECT_EQ(ball->transform()->position(), Vector3(0, 100, 0));
  EXPECT_TRUE(Physics::Raycast({0, 110, 0}, {0, -1, 0}));
  EXPECT_FALSE(Physics::Raycast({5, 110, 0}, {0, -1, 0})) << "the post is out until its pose is sound";
  engine.world().activeScene().FindRoot("Post")->transform()->SetPosition({5, 100, 0});
  Tick();
  EXPECT_TRUE(Physics::Raycast({5, 110, 0}, {0, -1, 0}));
}

}  // namespace

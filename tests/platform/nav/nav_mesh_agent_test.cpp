// Agents in the crowd: walking round obstacles, stopping, braking, orders and leaving the crowd.

#include "nav_fixture.h"

namespace {

// Sends agents over a 40 unit square of ground with a wall across its middle, from x = -8 to 8 and
// 1 unit thick. A test builds the mesh, adds agents, gives orders and runs frames, since walking
// and path searches happen in Tick(); position, velocity and path state are then read back. Tests
// of speed, stopping and turning use the lane at z = 10, which the wall does not touch, so only
// the setting under test shapes the result.
class AgentTest : public NavTest {
 protected:
  AgentTest() {
    Ground();
    Box("Wall", {0, 1, 0}, {16, 2, 1});
  }
};

TEST_F(AgentTest, WalksRoundTheWallAndStopsAtItsStoppingDistance) {
  ASSERT_TRUE(Build());
  NavMeshAgent* agent = Agent("Walker", {0, 0, -5});
  agent->stoppingDistance = 1;
  const Vector3 goal(0, 0, 5);
  ASSERT_TRUE(agent->SetDestination(goal));
  float widest = 0;
  bool throughWall = false;
  for (int frame = 0; frame < 750; ++frame) {
    Tick();
    const Vector3 p = agent->transform()->position();
    widest = std::max(widest, std::abs(p.x));
    // Tests the agent's centre against the wall's own footprint; the mesh keeps the centre a
    // radius further out, so even a grazing entry is an error.
    throughWall |= std::abs(p.x) < 8 && std::abs(p.z) < 0.5f;
  }
  const Vector3 end = agent->transform()->position();
  EXPECT_FALSE(throughWall);
  EXPECT_GT(widest, 8.0f);
  EXPECT_NEAR(Flat(end, goal), 1.0f, 0.25f);
  EXPECT_LT(glm::length(agent->velocity()), 0.05f);
  EXPECT_LE(agent->remainingDistance(), 1.25f);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
}

TEST_F(AgentTest, PathIsPendingOnTheFrameOfANewDestinationAndRemainingDistanceFalls) {
  ASSERT_TRUE(Build());
  NavMeshAgent* agent = Agent("Walker", {0, 0, -5});
  ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
  EXPECT_TRUE(agent->pathPending());
  // The order is only taken down at the call and the path is found in the next frame. Until then
  // the distance is infinite, so a check such as remainingDistance() < 1 cannot mistake a fresh
  // order for an arrival.
  EXPECT_EQ(agent->remainingDistance(), std::numeric_limits<float>::infinity());
  Tick();
  EXPECT_FALSE(agent->pathPending());
  const float first = agent->remainingDistance();
  // Round one end of the wall, by about (8.5, -1) and (8.5, 1), the way is 9.4 + 2 + 9.4 = 20.8
  // units.
  EXPECT_GT(first, 18.0f);
  EXPECT_LT(first, 22.0f);
  float previous = first;
  for (int frame = 0; frame < 200; ++frame) {
    Tick();
    const float now = agent->remainingDistance();
    EXPECT_LE(now, previous + 0.05f) << "frame " << frame;
    previous = now;
  }
  EXPECT_LT(previous, first - 10);
  // A new order is pending again on its own frame.
  ASSERT_TRUE(agent->SetDestination({5, 0, -5}));
  EXPECT_TRUE(agent->pathPending());
}

TEST_F(AgentTest, UnreachableDestinationLeadsToTheNearestReachablePoint) {
  Ground(5, {40, 0, 0});
  ASSERT_TRUE(Build());
  NavMeshAgent* agent = Agent("Walker", {10, 0, 0});
  ASSERT_TRUE(agent->SetDestination({40, 0, 0}));
  // The search in this frame finds how far the agent can get, and destination() then gives that
  // point in place of the one asked for.
  Tick();
  EXPECT_LT(agent->destination().x, 20.5f);  // the edge of the ground it stands on
  EXPECT_GT(agent->destination().x, 18.5f);
  EXPECT_TRUE(RunUntil([&] { return agent->remainingDistance() < 0.1f; }, 10));
  EXPECT_LT(agent->transform()->position().x, 20.5f);
}

TEST_F(AgentTest, AutoBrakingSlowsBeforeTheEnd) {
  ASSERT_TRUE(Build());
  auto speedNearTheEnd = [&](bool braking) {
    NavMeshAgent* agent = Agent("Runner", {-15, 0, 10});
    agent->speed = 6;
    agent->acceleration = 4;
    agent->autoBraking = braking;
    agent->SetDestination({15, 0, 10});
    // x = 13 is 2 units before the goal. To stop from there at 4 units/s2 the speed can be at most
    // sqrt(2 * 4 * 2) = 4; without braking the runner keeps the 6 it reached after 6^2 / (2 * 4) =
    // 4.5 units.
    RunUntil([&] { return agent->transform()->position().x > 13; }, 20);
    const float speed = glm::length(agent->velocity());
    Destroy(agent->gameObject());
    Tick();
    return speed;
  };
  EXPECT_LT(speedNearTheEnd(true), 4.5f);   // braking at 4 units/s2 to stop in 2 units
  EXPECT_GT(speedNearTheEnd(false), 5.0f);  // still running
}

TEST_F(AgentTest, StoppedAgentBrakesAndKeepsItsPath) {
  ASSERT_TRUE(Build());
  NavMeshAgent* agent = Agent("Walker", {-15, 0, 10});
  agent->SetDestination({15, 0, 10});
  Tick(50);
  ASSERT_GT(glm::length(agent->velocity()), 3.0f);
  agent->SetIsStopped(true);
  Tick(50);
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
  const float x = agent->transform()->position().x;
  Tick(10);
  EXPECT_NEAR(agent->transform()->position().x, x, 0.01f);
  EXPECT_TRUE(agent->hasPath());
  // No new SetDestination: the path kept through the stop is taken up again, from rest.
  agent->SetIsStopped(false);
  Tick(20);
  EXPECT_GT(agent->transform()->position().x, x + 0.5f);
}

TEST_F(AgentTest, TurnsTowardWhereItWalksAndRidesAtItsBaseOffset) {
  ASSERT_TRUE(Build());
  NavMeshAgent* agent = Agent("Flyer", {-15, 0, 10});
  agent->baseOffset = 4.5f;
  agent->angularSpeed = 720;
  agent->SetDestination({15, 0, 10});
  Tick(30);
  const Transform* t = agent->transform();
  EXPECT_NEAR(t->position().y, 4.5f, 0.25f);
  // The dot product of two unit vectors is the cosine of their angle, so over 0.95 means facing
  // within about 18 degrees of the way it walks.
  EXPECT_GT(glm::dot(t->forward(), Vec3::right), 0.95f);
}

TEST_F(AgentTest, WarpMovesAtOnceAndDropsThePath) {
  ASSERT_TRUE(Build());
  NavMeshAgent* agent = Agent("Walker", {-15, 0, 10});
  agent->SetDestination({15, 0, 10});
  Tick(5);
  ASSERT_TRUE(agent->Warp({10, 0, -10}));
  // Read before any Tick, so the warp has to move the transform within the call.
  EXPECT_NEAR(Flat(agent->transform()->position(), {10, 0, -10}), 0, 0.2f);
  EXPECT_FALSE(agent->hasPath());
  Tick(20);
  EXPECT_NEAR(Flat(agent->transform()->position(), {10, 0, -10}), 0, 0.2f);
  EXPECT_FALSE(agent->Warp({100, 0, 100}));
}

TEST_F(AgentTest, TeleportedObjectTakesItsAgentAlong) {
  ASSERT_TRUE(Build());
  NavMeshAgent* agent = Agent("Walker", {-15, 0, 10});
  agent->SetDestination({15, 0, 10});
  Tick(5);
  agent->transform()->SetPosition({-15, 0, -10});  // game code moves the object
  Tick();
  // The agent takes the object's new place instead of pulling it back to z = 10; half a unit
  // leaves room for one frame's walk.
  EXPECT_LT(Flat(agent->transform()->position(), {-15, 0, -10}), 0.5f);
  // Unlike a warp, moving the object keeps the order: the agent finds its way from the new place
  // to the old destination.
  EXPECT_TRUE(RunUntil([&] { return Flat(agent->transform()->position(), {15, 0, 10}) < 0.3f; }, 20));
}

TEST_F(AgentTest, DisablingOrDestroyingTakesTheAgentOutOfTheCrowd) {
  ASSERT_TRUE(Build());
  NavMeshAgent* a = Agent("A", {-5, 0, 5});
  NavMeshAgent* b = Agent("B", {5, 0, 5});
  EXPECT_EQ(navigation.agentCount(), 2);
  // Enabling and activating change the crowd within the call, so no Tick stands between them and
  // the count; Destroy below needs one.
  a->SetEnabled(false);
  EXPECT_EQ(navigation.agentCount(), 1);
  EXPECT_FALSE(a->isOnNavMesh());
  a->SetEnabled(true);
  EXPECT_EQ(navigation.agentCount(), 2);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(navigation.agentCount(), 1);
  b->gameObject()->SetActive(true);
  EXPECT_EQ(navigation.agentCount(), 2);
  Destroy(a->gameObject());
  Tick();
  EXPECT_EQ(navigation.agentCount(), 1);
  Destroy(b);  // the component alone
  Tick();
  EXPECT_EQ(navigation.agentCount(), 0);
}

TEST_F(AgentTest, AgentFarFromTheMeshIsReportedOnceAndStaysOff) {
  ASSERT_TRUE(Build());
  LogCapture log;
  NavMeshAgent* agent = Agent("Lost", {0, 30, 200});
  for (int frame = 0; frame < 5; ++frame) {
    // There is a mesh but the agent is not on it, so the order is refused. Before any mesh is
    // built an order is kept instead.
    EXPECT_FALSE(agent->SetDestination({0, 0, 5}));  // an order every frame, as a chase gives
    Tick();
  }
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_EQ(log.Count("NavMeshAgent on /Lost is not close enough to the navigation mesh"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
  // Brought near the mesh by a warp, it joins.
  EXPECT_TRUE(agent->Warp({0, 0, 5}));
  EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(AgentTest, AgentsSteerRoundEachOther) {
  ASSERT_TRUE(Build());
  NavMeshAgent* a = Agent("A", {-10, 0, 10});
  NavMeshAgent* b = Agent("B", {10, 0, 10});
  a->SetDestination({10, 0, 10});
  // Each is sent to the other's start along one line, so without steering they would meet head on.
  b->SetDestination({-10, 0, 10});
  float closest = 100;
  for (int frame = 0; frame < 500; ++frame) {
    Tick();
    closest = std::min(closest, Flat(a->transform()->position(), b->transform()->position()));
  }
  EXPECT_GT(closest, 0.8f);  // two radii of 0.5, less a little give
  EXPECT_LT(Flat(a->transform()->position(), {10, 0, 10}), 0.5f);
  EXPECT_LT(Flat(b->transform()->position(), {-10, 0, 10}), 0.5f);
}

}  // namespace

namespace {

TEST_F(AgentTest, ChasesATargetThatKeepsMoving) {
  ASSERT_TRUE(Build());
  NavMeshAgent* chaser = Agent("Chaser", {-15, 0, -10});
  chaser->stoppingDistance = 1.5f;
  chaser->speed = 5;
  Vector3 target(-10, 0, 10);
  for (int frame = 0; frame < 600; ++frame) {
    // At 0.04 a frame, 600 frames take the target from x = -10 to 14, so it is still walking when
    // the loop ends.
    target.x = std::min(15.0f, target.x + 0.02f * 2);  // walks right at 2 units/s, then waits
    // A new order every frame must not hold up the walk: an agent that stood still whenever its
    // path was renewed would never get near.
    ASSERT_TRUE(chaser->SetDestination(target));
    Tick();
  }
  EXPECT_NEAR(Flat(chaser->destination(), target), 0, 0.3f);
  // With the lower bound below, this puts the chaser 1 to 2 units away, round its stopping
  // distance of 1.5, while the target walks on.
  EXPECT_LT(Flat(chaser->transform()->position(), target), 2.0f);
  EXPECT_GT(Flat(chaser->transform()->position(), target), 1.0f);
}

}  // namespace

// Agents and the things that move their objects: a robot whose body the agent drives (it stands
// on the real ground, feels pushes and recovers), and a shooter that moves itself from the
// agent's desired velocity while the agent follows it.

#include <algorithm>
#include <cmath>

#include "nav_fixture.h"

namespace {

class AgentBodyTest : public NavPhysicsTest {
 protected:
  AgentBodyTest() {
    // Not a whole number of voxels thick, so the mesh lies a little above the ground's top (0.09),
    // as it does on most ground of a real level.
    Box("Ground", {0, -0.455f, 0}, {60, 0.91f, 60});
    Box("Building", {0, 3, 0}, {8, 6, 8});
  }
};

// A patrol round the building: the next corner as soon as the last is nearly reached.
struct Patrol {
  NavMeshAgent* agent;
  Vector3 points[4] = {{-8, 0, -8}, {8, 0, -8}, {8, 0, 8}, {-8, 0, 8}};
  int next = 0;
  int visited = 0;
  void Step() {
    if (agent->pathPending() || agent->remainingDistance() >= 0.5f) return;
    agent->SetDestination(points[next]);
    next = (next + 1) % 4;
    ++visited;
  }
};

TEST_F(AgentBodyTest, ARobotOnItsBodyPatrolsOnTheGroundFeelsPushesAndRecovers) {
  struct Case {
    const char* name;
    float seconds;
    float kickAt;   // an 8 units/s kick sideways at this time (0: none)
    float crateAt;  // a 300 kg crate thrown at it at this time (0: none)
  };
  const Case cases[] = {
      {.name = "five minutes on patrol", .seconds = 300, .kickAt = 0, .crateAt = 0},
      {.name = "kicked", .seconds = 30, .kickAt = 10, .crateAt = 0},
      {.name = "hit by a crate", .seconds = 30, .kickAt = 0, .crateAt = 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Build());
    NavMeshAgent* agent = Robot("Robot", {-8, 0, -10});
    agent->speed = 2.5f;
    agent->autoBraking = false;
    Rigidbody* body = agent->gameObject()->GetComponent<Rigidbody>();
    Patrol patrol{agent};
    float lowest = 100, highest = -100, fastestFall = 0, fastestAfterPush = 0, fastestLate = 0;
    Rigidbody* crate = nullptr;
    const int frames = static_cast<int>(c.seconds / 0.02f);
    for (int frame = 0; frame < frames; ++frame) {
      const float t = static_cast<float>(frame) * 0.02f;
      if (c.kickAt > 0 && frame == static_cast<int>(c.kickAt / 0.02f)) {
        const Vector3 along = glm::normalize(AcrossGround(body->velocity()));
        body->AddForce(Vector3(along.z, 0, -along.x) * 8.0f, ForceMode::VelocityChange);
      }
      if (c.crateAt > 0 && frame == static_cast<int>(c.crateAt / 0.02f)) {
        const Vector3 at = body->position();
        crate = Crate("Crate", at + Vector3(-3, 0.75f, 0), {1.5f, 1.5f, 1.5f}, 300);
        crate->SetVelocity({8, 0, 0});
      }
      patrol.Step();
      Tick();
      if (t < 1) continue;  // settling onto the ground
      const float y = agent->transform()->position().y;
      lowest = std::min(lowest, y), highest = std::max(highest, y);
      fastestFall = std::min(fastestFall, body->velocity().y);
      const float pushedAt = std::max(c.kickAt, c.crateAt);
      const float speed = glm::length(AcrossGround(body->velocity()));
      if (pushedAt > 0 && t > pushedAt && t < pushedAt + 0.5f) fastestAfterPush = std::max(fastestAfterPush, speed);
      if (pushedAt > 0 && t > pushedAt + 3) fastestLate = std::max(fastestLate, speed);
      ASSERT_TRUE(agent->isOnNavMesh()) << "t = " << t;
    }
    // The capsule stands on the ground (its bottom is the object's origin), not on the mesh above it.
    EXPECT_GT(lowest, -0.05f);
    EXPECT_LT(highest, 0.3f);
    EXPECT_GT(fastestFall, -3.0f);
    EXPECT_GE(patrol.visited, static_cast<int>(c.seconds * 2.5f / 16 * 0.8f)) << "corners reached";
    if (c.kickAt > 0 || c.crateAt > 0) {
      EXPECT_GT(fastestAfterPush, 4.0f) << "the push is felt";
      EXPECT_LT(fastestLate, 2.5f + 0.3f) << "and wears off";
    }
    Destroy(agent->gameObject());
    if (crate) Destroy(crate->gameObject());
    Tick();
  }
}

TEST_F(AgentBodyTest, AnAgentThatDoesNotMoveItsObjectFollowsIt) {
  // The game moves the object from the agent's desired velocity (an enemy shooter), directly or
  // through a body, round the building to the far side.
  struct Case {
    const char* name;
    bool throughBody;
  };
  const Case cases[] = {{"moved directly", false}, {"moved by its body", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Build());
    NavMeshAgent* agent = c.throughBody ? Robot("Shooter", {0, 0, -10}) : Agent("Shooter", {0, 0, -10});
    agent->updatePosition = false;
    Rigidbody* body = agent->gameObject()->GetComponent<Rigidbody>();
    const Vector3 goal(0, 0, 10);
    ASSERT_TRUE(agent->SetDestination(goal));
    float farthestApart = 0, fewestLeft = 1000;
    bool arrived = false;
    for (int frame = 0; frame < 1500 && !arrived; ++frame) {
      const Vector3 wish = AcrossGround(agent->desiredVelocity());
      const Vector3 move = glm::length(wish) > 0.01f ? glm::normalize(wish) * 3.0f : Vector3(0.0f);
      if (body) body->SetVelocity({move.x, body->velocity().y, move.z});
      else agent->transform()->SetPosition(agent->transform()->position() + move * 0.02f);
      Tick();
      farthestApart = std::max(farthestApart, Flat(agent->nextPosition(), agent->transform()->position()));
      if (!agent->pathPending()) fewestLeft = std::min(fewestLeft, agent->remainingDistance());
      arrived = Flat(agent->transform()->position(), goal) < 0.5f;
    }
    EXPECT_TRUE(arrived);
    EXPECT_LT(farthestApart, 0.3f) << "the agent stays with its object";
    EXPECT_LT(fewestLeft, 0.6f) << "its remaining distance is the object's";
    Destroy(agent->gameObject());
    Tick();
  }
}

}  // namespace

// Many agents: a crowd sent to one point settles round it, a car drives through a crowd, the
// crowd's size limit.

#include <algorithm>
#include <cmath>

#include "nav_fixture.h"

namespace {

class CrowdTest : public NavTest {
 protected:
  CrowdTest() { Ground(40); }

  /// `count` agents on a grid, 1.5 apart, round `center`.
  std::vector<NavMeshAgent*> Crowd(int count, const Vector3& center) {
    std::vector<NavMeshAgent*> agents;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
      const Vector3 at = center + Vector3((static_cast<float>(i % side) - side * 0.5f) * 1.5f, 0,
                                          (static_cast<float>(i / side) - side * 0.5f) * 1.5f);
      agents.push_back(Agent("Agent " + std::to_string(i), at));
    }
    return agents;
  }
  static int CloserThan(const std::vector<NavMeshAgent*>& agents, float distance) {
    int count = 0;
    for (NavMeshAgent* a : agents) {
      bool close = false;
      for (NavMeshAgent* b : agents)
        close |= a != b && Flat(a->transform()->position(), b->transform()->position()) < distance;
      count += close;
    }
    return count;
  }
};

TEST_F(CrowdTest, TwoHundredAgentsSentToOnePointSpreadRoundItAndStop) {
  ASSERT_TRUE(Build());
  std::vector<NavMeshAgent*> agents = Crowd(200, {-20, 0, -20});
  const Vector3 goal(15, 0, 15);
  for (NavMeshAgent* a : agents) ASSERT_TRUE(a->SetDestination(goal));
  Tick(55 * 50);
  std::vector<Vector3> before;
  for (NavMeshAgent* a : agents) before.push_back(a->transform()->position());
  Tick(5 * 50);
  float moved = 0, farthest = 0, fastest = 0;
  for (std::size_t i = 0; i < agents.size(); ++i) {
    const Vector3 p = agents[i]->transform()->position();
    moved = std::max(moved, Flat(p, before[i]));
    farthest = std::max(farthest, Flat(p, goal));
    fastest = std::max(fastest, glm::length(agents[i]->velocity()));
  }
  EXPECT_EQ(CloserThan(agents, 0.3f), 0) << "agents stacked on each other";
  EXPECT_LT(CloserThan(agents, 0.8f), 10) << "radii of 0.5 overlapping";
  // 200 discs of radius 0.5 packed round the goal fill a disc of about 8 units; loosely, 14 (not
  // a trail back along the way they came).
  EXPECT_LT(farthest, 14.0f);
  EXPECT_LT(moved, 0.05f) << "still moving in the last five seconds";
  EXPECT_LT(fastest, 0.05f);
}

TEST_F(CrowdTest, AgentsSteerRoundACarDrivingThroughThemAndWalkWhereItStood) {
  // A car (4.5 long, 1.72 wide) driven down the street, x from -30 to 30, through a crowd crossing
  // it: moved by a script (a moving obstacle by its flag), or a kinematic body (by its body).
  struct Case {
    const char* name;
    void (*make)(GameObject& car);
  };
  const Case cases[] = {
      {"driven by a script", [](GameObject& car) { car.AddComponent<NavMeshObstacle>()->moving = true; }},
      {"on a body",
       [](GameObject& car) {
         car.AddComponent<Rigidbody>()->SetIsKinematic(true);
         car.AddComponent<NavMeshObstacle>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* car = Box("Car", {-30, 0.75f, 0}, {4.5f, 1.5f, 1.72f});
    c.make(*car);
    ASSERT_TRUE(Build());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-30, 0, 0}, hit, 0.3f)) << "the car's starting place is walkable";
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
      const float x = -12 + static_cast<float>(i % 10) * 2.5f;
      NavMeshAgent* a = Agent("Walker " + std::to_string(i), {x, 0, i < 10 ? -8.0f : 8.0f});
      a->SetDestination({x, 0, i < 10 ? 8.0f : -8.0f});
      agents.push_back(a);
    }
    int inside = 0;
    for (int frame = 0; frame < 500; ++frame) {
      Vector3 p = car->transform()->position();
      p.x = std::min(30.0f, p.x + 6 * 0.02f);  // 6 units/s
      car->transform()->SetPosition(p);
      Tick();
      for (NavMeshAgent* a : agents) {
        const Vector3 q = a->transform()->position() - car->transform()->position();
        inside += std::abs(q.x) < 2.25f && std::abs(q.z) < 0.86f;
      }
    }
    EXPECT_LE(inside, 5) << "agent-frames inside the car";
    int across = 0;
    for (NavMeshAgent* a : agents) across += std::abs(a->transform()->position().z) > 7;
    EXPECT_EQ(across, 20) << "everyone crossed the street";
    // Where the car stood is open road: a walk across it goes straight.
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-30, 0, -5}, {-30, 0, 5}, path));
    EXPECT_LT(NavigationMesh::Length(path.corners), 10.2f);
    EXPECT_EQ(navigation.movingObstacleCount(), 1);
    Destroy(car);
    for (NavMeshAgent* a : agents) Destroy(a->gameObject());
    Tick(2);  // gone at the end of the first frame; out of the crowd in the next
    EXPECT_EQ(navigation.movingObstacleCount(), 0);
  }
}

TEST_F(CrowdTest, PastTheCrowdsSizeAgentsWaitForAPlaceSayingSoOnce) {
  NavigationSettings settings;
  settings.maxAgents = 4;
  NavGeometry geometry;
  geometry.AddBox(Matrix4x4(1.0f), {0, -0.5f, 0}, {80, 1, 80}, true);
  ASSERT_TRUE(navigation.Build(geometry, settings));
  LogCapture log;
  std::vector<NavMeshAgent*> agents = Crowd(6, {0, 0, 0});
  for (int frame = 0; frame < 250; ++frame) {
    for (NavMeshAgent* a : agents) a->SetDestination({10, 0, 10});  // orders every frame, as a chase gives
    Tick();
  }
  EXPECT_EQ(navigation.agentCount(), 4);
  EXPECT_FALSE(agents[4]->isOnNavMesh());
  EXPECT_EQ(log.lines().size(), 2u) << "one line per refused agent";
  EXPECT_TRUE(log.ContainsError("NavMeshAgent on /Agent 5 waits for a place: the crowd is full (4 agents"));
  // Two leave: the two waiting take their places with the order they were given.
  Destroy(agents[0]->gameObject());
  Destroy(agents[1]->gameObject());
  Tick(2);
  EXPECT_TRUE(agents[4]->isOnNavMesh());
  EXPECT_TRUE(agents[5]->isOnNavMesh());
  EXPECT_TRUE(RunUntil([&] { return Flat(agents[5]->transform()->position(), {10, 0, 10}) < 2; }, 15));
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace

// What an agent says about its orders: the distance left on a partial path, braking with and
// without autoBraking, a destination far off the mesh, and the agent's state and SetDestination
// as the inspector and a scene's bound calls reach them.

#include <algorithm>
#include <cmath>

#include "nav_fixture.h"
#include "platform/content/inspector.h"

namespace {

// Gives agents orders on a 40 unit square of ground, with an island from x = 35 to 45 across a 15
// unit gap, and compares what they report with where they stand. The constructor places the
// colliders, so a test calls Build() next and only then adds agents and orders. Frames run through
// Tick(), and distance, destination and log are checked afterwards. The last test gives its orders
// and reads the state by name, through the type registry and the inspector.
class OrdersTest : public NavTest {
 protected:
  OrdersTest() {
    Ground();
    Ground(5, {40, 0, 0});  // an island nobody can walk to
  }
};

TEST_F(OrdersTest, OnAPartialPathTheDistanceLeftIsToItsEndAndDoesNotFlicker) {
  ASSERT_TRUE(Build());
  struct Case {
    const char* name;
    Vector3 from;
  };
  // The ground ends at x = 20 and the mesh stops about an agent's radius, 0.5, short of it, so
  // 19.4 starts almost on the path's end.
  const Case cases[] = {
      {"walking to the edge", {10, 0, 0}},
      {"standing at the edge already", {19.4f, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* agent = Agent("Walker", c.from);
    ASSERT_TRUE(agent->SetDestination({40, 0, 0}));  // on the island
    float lowest = 1000, worstJump = 0;
    for (int frame = 0; frame < 1000; ++frame) {
      Tick();
      const float left = agent->remainingDistance();
      // Here lowest still holds the minimum of the earlier frames. Once that is 0.04, a reading of
      // 0.3 is a jump of 0.26 and breaks the 0.1 limit; changes further out are not counted.
      if (lowest < 0.5f) worstJump = std::max(worstJump, left - lowest);
      lowest = std::min(lowest, left);
    }
    EXPECT_LT(lowest, 0.05f);
    EXPECT_LT(worstJump, 0.1f) << "once below 0.5 it stays there";
    // By now destination() is the path's end, not the island: measured to x = 40 the distance
    // would be over 20.
    EXPECT_NEAR(agent->remainingDistance(), Flat(agent->transform()->position(), agent->destination()), 0.05f);
    Destroy(agent->gameObject());
    Tick();
  }
}

TEST_F(OrdersTest, BrakingStopsAtTheStoppingDistanceWithoutItTheAgentRunsOnInto) {
  ASSERT_TRUE(Build());
  struct Case {
    const char* name;
    bool autoBraking;
    float nearest, farthest;  // from the goal where it comes to rest
  };
  // Speed 5, acceleration 8, stopping distance 3: without braking it begins to brake at 3 and
  // runs on up to 5^2 / (2 * 8) = 1.56 into it.
  const Case cases[] = {
      {.name = "braking", .autoBraking = true, .nearest = 2.75f, .farthest = 3.25f},
      {.name = "no braking", .autoBraking = false, .nearest = 3 - 1.56f - 0.25f, .farthest = 3 - 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* agent = Agent("Runner", {-15, 0, 10});
    agent->speed = 5;
    agent->acceleration = 8;
    agent->stoppingDistance = 3;
    agent->autoBraking = c.autoBraking;
    const Vector3 goal(15, 0, 10);
    agent->SetDestination(goal);
    // Eight seconds: some 27 units at speed 5, with speeding up and slowing down, take about 6,
    // and the rest lets the agent settle.
    Tick(400);
    const float rest = Flat(agent->transform()->position(), goal);
    // The bands, 2.75 to 3.25 and 1.19 to 2, do not overlap, so an agent that ignored autoBraking
    // would fail one case.
    EXPECT_GT(rest, c.nearest);
    EXPECT_LT(rest, c.farthest);
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
    Destroy(agent->gameObject());
    Tick();
  }
}

TEST_F(OrdersTest, ADestinationFarOffTheMeshGoesToItsNearestPointSayingSoOnce) {
  ASSERT_TRUE(Build());
  LogCapture log;
  NavMeshAgent* agent = Agent("Walker", {0, 0, 0});
  for (int frame = 0; frame < 50; ++frame) {
    ASSERT_TRUE(agent->SetDestination({0, 20, 10}));  // 20 above the ground, every frame
    Tick();
  }
  EXPECT_NEAR(agent->destination().y, 0, 0.2f);
  EXPECT_NEAR(agent->destination().z, 10, 0.2f);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, Debug::Level::Warning);
  EXPECT_NE(log.lines()[0].text.find("NavMeshAgent on /Walker: the destination (0.00, 20.00, 10.00) is 20 units from the "
                                     "navigation mesh"),
            std::string::npos)
      << log.lines()[0].text;
  // Nothing of the mesh within 50: refused, once.
  EXPECT_FALSE(agent->SetDestination({0, 200, 0}));
  EXPECT_FALSE(agent->SetDestination({0, 200, 0}));
  // The one warning from the fifty orders above, plus one line for two refusals.
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(OrdersTest, TheInspectorReadsTheAgentsStateAndABoundCallSendsIt) {
  ASSERT_TRUE(Build());
  NavMeshAgent* agent = Agent("Guard", {-10, 0, 0});
  GameObject* gate = engine.world().CreateGameObject("Gate");
  gate->transform()->SetPosition({10, 0, 5});
  const TypeDescription* type = Registry::Global().Find("NavMeshAgent");
  ASSERT_TRUE(type);
  const MethodInfo* send = type->FindMethod("SetDestination");
  ASSERT_TRUE(send);
  EXPECT_EQ(send->arg, MethodInfo::Arg::String);
  // The string is a path in the scene: the agent is sent to that object's position, which the z of
  // 5 read from destination below confirms.
  send->call(type->self(*agent), MethodArgument(std::string("/Gate")));
  Tick(10);
  auto read = [](const char* text) {
    std::string error;
    const std::optional<FieldSpec> spec = FieldSpec::Parse(text, error);
    EXPECT_TRUE(spec) << error;
    const InspectResult result = Inspect(*spec);
    EXPECT_TRUE(result.value) << text << ": " << result.error;
    return result.value.value_or(Json());
  };
  EXPECT_EQ(read("/Guard:NavMeshAgent.pathPending"), false);
  EXPECT_EQ(read("/Guard:NavMeshAgent.hasPath"), true);
  EXPECT_NEAR(read("/Guard:NavMeshAgent.remainingDistance").get<float>(), agent->remainingDistance(), 1e-4f);
  // The straight way from (-10, 0) to (10, 5) is 20.6 units, and ten frames take only a little off
  // it.
  EXPECT_GT(agent->remainingDistance(), 15.0f);
  EXPECT_NEAR(read("/Guard:NavMeshAgent.destination")[2].get<float>(), 5, 0.2f);
  EXPECT_NEAR(read("/Guard:NavMeshAgent.velocity")[0].get<float>(), agent->velocity().x, 1e-4f);
  EXPECT_GT(read("/Guard:NavMeshAgent.desiredVelocity")[0].get<float>(), 1.0f);
  LogCapture log;
  send->call(type->self(*agent), MethodArgument(std::string("/Nowhere")));
  EXPECT_TRUE(log.ContainsError("NavMeshAgent on /Guard: SetDestination: no object at /Nowhere"));
}

}  // namespace

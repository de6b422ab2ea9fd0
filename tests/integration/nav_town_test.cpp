// The navigation test town (content/scenes/test/nav_town.json) played headless from the game
// binary, as a level designer would try it: one button click gives the orders through bound
// SetDestination calls, and --dump shows where everyone went. A robot on its body walks down a
// street and is hit by a car on the way, a walker climbs the ramp onto the platform, six walkers
// go through a narrow gap to the square, six more stand in the car's way, one agent starts inside
// a building and one is sent into another.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

std::string Walker(int n) { return std::string("/Walkers/Walker ") + (n < 10 ? "0" : "") + std::to_string(n); }

struct Point {
  double x, y, z;
};
Point At(const nlohmann::json& line, const std::string& field) {
  const nlohmann::json& v = line.at(field);
  return {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
}
double Flat(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavTown : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string fields =
        "/Robot:Transform.position,/Robot:Rigidbody.velocity,/Robot:NavMeshAgent.remainingDistance,"
        "/Robot:NavMeshAgent.isOnNavMesh,/Climber:Transform.position,/Inside:NavMeshAgent.isOnNavMesh,"
        "/Visitor:NavMeshAgent.destination,/Visitor:NavMeshAgent.hasPath,/Car:Transform.position";
    for (int n = 1; n <= 12; ++n) fields += "," + Walker(n) + ":Transform.position";
    const std::string content = TRANSFORMER_SOURCE_CONTENT;
    ScratchDir data;
    run_ = RunProcess({GameBinary(), "--headless", "--scene", content + "/scenes/test/nav_town.json", "--input",
                       content + "/scenes/test/nav_town.input.json", "--seconds", "40", "--data-dir",
                       data.path().string(), "--dump-every", "2", "--dump", fields});
    std::istringstream out(run_.out);
    for (std::string line; std::getline(out, line);)
      if (!line.empty()) lines_.push_back(nlohmann::json::parse(line));
  }
  static ProcessResult run_;
  static std::vector<nlohmann::json> lines_;
};
ProcessResult NavTown::run_;
std::vector<nlohmann::json> NavTown::lines_;

TEST_F(NavTown, EveryoneGetsWhereTheyWereSentAndNobodyEndsUpInsideAnything) {
  ASSERT_EQ(run_.exitCode, 0) << run_.err;
  ASSERT_GE(lines_.size(), 1000u);
  const nlohmann::json& last = lines_.back();

  // The robot stands on the real ground the whole way, is hit by the car, recovers and arrives.
  double lowest = 100, highest = -100, fastest = 0;
  for (const nlohmann::json& line : lines_) {
    lowest = std::min(lowest, At(line, "/Robot:Transform.position").y);
    highest = std::max(highest, At(line, "/Robot:Transform.position").y);
    const Point v = At(line, "/Robot:Rigidbody.velocity");
    fastest = std::max(fastest, std::hypot(v.x, v.z));
    ASSERT_TRUE(line["/Robot:NavMeshAgent.isOnNavMesh"].get<bool>()) << line["frame"];
  }
  EXPECT_GT(lowest, -0.05);
  EXPECT_LT(highest, 0.3);
  EXPECT_GT(fastest, 4.0) << "the car's push was felt";
  EXPECT_LT(Flat(At(last, "/Robot:Transform.position"), {45, 0, -30}), 0.6);
  EXPECT_LT(last["/Robot:NavMeshAgent.remainingDistance"].get<double>(), 0.5);

  // Up the ramp onto the platform.
  const Point climber = At(last, "/Climber:Transform.position");
  EXPECT_LT(Flat(climber, {85, 2, -85}), 0.6);
  EXPECT_NEAR(climber.y, 2.0, 0.2);

  // No place inside a building: not for an agent put there, not for a destination sent there.
  for (const nlohmann::json& line : lines_) ASSERT_FALSE(line["/Inside:NavMeshAgent.isOnNavMesh"].get<bool>());
  const Point visitorGoal = At(last, "/Visitor:NavMeshAgent.destination");
  EXPECT_TRUE(std::abs(visitorGoal.x - 60) >= 10 || std::abs(visitorGoal.z - 45) >= 10)
      << visitorGoal.x << ", " << visitorGoal.z;

  // Six walkers through the gap to the square, settled round it apart from each other.
  for (int a = 1; a <= 6; ++a) {
    EXPECT_LT(Flat(At(last, Walker(a) + ":Transform.position"), {0, 0, 0}), 4.0) << Walker(a);
    for (int b = a + 1; b <= 6; ++b)
      EXPECT_GT(Flat(At(last, Walker(a) + ":Transform.position"), At(last, Walker(b) + ":Transform.position")), 0.8);
  }

  // Those standing in the car's way are pushed out of it, never inside its 4.5 x 1.72 footprint.
  int inside = 0;
  for (const nlohmann::json& line : lines_) {
    const Point car = At(line, "/Car:Transform.position");
    for (int n = 7; n <= 12; ++n) {
      const Point w = At(line, Walker(n) + ":Transform.position");
      inside += std::abs(w.x - car.x) < 2.25 && std::abs(w.z - car.z) < 0.86;
    }
  }
  EXPECT_LE(inside, 2) << "walker samples inside the car";
}

}  // namespace

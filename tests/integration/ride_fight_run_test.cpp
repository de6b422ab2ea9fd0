// Level 1 of the shipped gameplay scene played from the game binary with the ride-and-fight
// script (content/scenes/test/gameplay_ride_fight.input.json): the instruction closed by a click,
// the bike ridden down the depot road through three gears and braked to a stop, the robot out
// after the cool-down, aiming with the look turned onto the road-end target and breaking it with
// the rifle, then the bike back. The dump every 15 frames shows each step in order.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay_dump_run.h"
#include "support/scratch_dir.h"

namespace {

constexpr const char* kGear = "/Player/Bike:BrintakKiBike.currentGear";
constexpr const char* kSpeed = "/Player/Bike:BrintakKiBike.Speed";
constexpr const char* kBraking = "/Player/Bike:BrintakKiBike.brakingNow";
constexpr const char* kForm = "/Player:Character.activeControllerIndex";
constexpr const char* kRobotOut = "/Player/Robot:GameObject.activeSelf";
constexpr const char* kBikeOut = "/Player/Bike:GameObject.activeSelf";
constexpr const char* kCamera = "/CameraRig:CameraManager.activeStateID";
constexpr const char* kCrossHair = "/HUD/CrossHair:GameObject.activeSelf";
constexpr const char* kTargetHealth = "/Levels/Level1/Targets/RoadEnd:Health.currentHealth";
constexpr const char* kTargetDead = "/Levels/Level1/Targets/RoadEnd:Health.isDead";

std::vector<nlohmann::json> RideAndFight(const ScratchDir& scratch) {
  return DumpGamePlayRun(
      scratch, {.level = 1,
                .script = std::string(TRANSFORMER_SOURCE_CONTENT) + "/scenes/test/gameplay_ride_fight.input.json",
                .seconds = 30,
                .dumpEvery = 15,
                .fields = {kGear, kSpeed, kBraking, kForm, kRobotOut, kBikeOut, kCamera, kCrossHair, kTargetHealth,
                           kTargetDead}});
}

// The first line at or after `from` that `holds`, or lines.size().
template <class Pred>
std::size_t FirstFrom(const std::vector<nlohmann::json>& lines, std::size_t from, Pred holds) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (holds(lines[i])) return i;
  return lines.size();
}

TEST(RideFightRun, TheBikeGoesThroughThreeGearsBrakesThenTheRobotBreaksATargetAndTheBikeComesBack) {
  ScratchDir scratch;
  const std::vector<nlohmann::json> lines = RideAndFight(scratch);
  ASSERT_GT(lines.size(), 100u);
  const auto gear = [](const nlohmann::json& l) { return l[kGear].get<int>(); };
  const auto speed = [](const nlohmann::json& l) { return l[kSpeed].get<float>(); };
  const auto form = [](const nlohmann::json& l) { return l[kForm].get<int>(); };

  // 1. On the bike, gear by gear up to the third (0, 1, 2), each one reached while it rides on.
  const std::size_t second = FirstFrom(lines, 0, [&](const nlohmann::json& l) { return gear(l) == 1; });
  const std::size_t third = FirstFrom(lines, second, [&](const nlohmann::json& l) { return gear(l) == 2; });
  ASSERT_LT(third, lines.size()) << "the bike never reached its third gear";
  EXPECT_TRUE(lines[third][kBikeOut].get<bool>());
  EXPECT_EQ(form(lines[third]), 0);
  EXPECT_GT(speed(lines[third]), 50);

  // 2. The brakes bring it almost to a stop from there (a walking pace).
  const std::size_t braking = FirstFrom(lines, third, [](const nlohmann::json& l) { return l[kBraking].get<bool>(); });
  ASSERT_LT(braking, lines.size()) << "the bike never braked";
  const std::size_t stopped = FirstFrom(lines, braking, [&](const nlohmann::json& l) { return speed(l) < 3; });
  ASSERT_LT(stopped, lines.size()) << "the bike never stopped";
  EXPECT_EQ(form(lines[stopped]), 0);

  // 3. The transform button brings out the robot with the player's camera.
  const std::size_t robot = FirstFrom(lines, stopped, [](const nlohmann::json& l) { return l[kRobotOut].get<bool>(); });
  ASSERT_LT(robot, lines.size()) << "the robot never came out";
  EXPECT_EQ(form(lines[robot]), 1);
  EXPECT_FALSE(lines[robot][kBikeOut].get<bool>());
  EXPECT_EQ(lines[robot][kCamera], "Normal");
  EXPECT_FLOAT_EQ(lines[robot][kTargetHealth].get<float>(), 100);

  // 4. Aiming turns the camera and shows the cross-hair; the rifle breaks the target while it aims.
  const std::size_t aiming = FirstFrom(lines, robot, [](const nlohmann::json& l) { return l[kCamera] == "Aiming"; });
  ASSERT_LT(aiming, lines.size()) << "the robot never aimed";
  EXPECT_TRUE(lines[aiming][kCrossHair].get<bool>());
  const std::size_t broken = FirstFrom(lines, aiming, [](const nlohmann::json& l) { return l[kTargetDead].get<bool>(); });
  ASSERT_LT(broken, lines.size()) << "the target never broke";
  EXPECT_LE(lines[broken][kTargetHealth].get<float>(), 0);
  EXPECT_EQ(lines[broken][kCamera], "Aiming");
  EXPECT_EQ(form(lines[broken]), 1);

  // 5. Aim off, then the bike is back, chased by the vehicle camera, and rides away.
  const std::size_t bikeBack = FirstFrom(lines, broken, [](const nlohmann::json& l) { return l[kBikeOut].get<bool>(); });
  ASSERT_LT(bikeBack, lines.size()) << "the bike never came back";
  EXPECT_EQ(form(lines[bikeBack]), 0);
  EXPECT_FALSE(lines[bikeBack][kRobotOut].get<bool>());
  EXPECT_FALSE(lines[bikeBack][kCrossHair].get<bool>());
  EXPECT_EQ(lines[bikeBack][kCamera], "Truck");
  float fastestAfter = 0;
  for (std::size_t i = bikeBack; i < lines.size(); ++i) fastestAfter = std::max(fastestAfter, speed(lines[i]));
  EXPECT_GT(fastestAfter, 20);
}

}  // namespace

// The player's four forms as a player plays them, from the game binary on the shipped GamePlay
// scene's level 2, driven by content/scenes/test/flight_tow.input.json: the robot turns into the
// unicorn, which takes off, flies, fires both turrets while its FIRE button is held by a scripted
// finger and stops when it is let go, and lands; the level's clock runs out and the revive gives
// it more time; the robot turns into the aircraft, which climbs away; the bike backs into the
// tanker waiting at the fuel depot, tows it along the depot road into town and lets it go there.
// Each step is read from the dump, in the order it must happen.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "gameplay_dump_run.h"
#include "support/scratch_dir.h"

namespace {

constexpr const char* kForm = "/Player:Character.currentController";
constexpr const char* kIndex = "/Player:Character.activeControllerIndex";
constexpr const char* kState = "/Player/Unicorn:DeerControllers.curState";
constexpr const char* kFly = "/Player/Unicorn:DeerControllers.flyInput";
constexpr const char* kFire = "/Player/Unicorn:DeerControllers.fireInput";
constexpr const char* kUnicornAt = "/Player/Unicorn:Transform.position";
constexpr const char* kLeftGun = "/Player/Unicorn/TurretL:Turret.shootTimer";
constexpr const char* kRightGun = "/Player/Unicorn/TurretR:Turret.shootTimer";
constexpr const char* kTilt = "/Player/AirCraft:AirCraft.tilt";
constexpr const char* kAircraftAt = "/Player/AirCraft:Transform.position";
constexpr const char* kBikeAt = "/Player/Bike:Transform.position";
constexpr const char* kHooked = "/Player/Bike:Hook.attatched";
constexpr const char* kTankerAt = "/Levels/Level2/Tanker:Transform.position";
constexpr const char* kLevel = "/LevelManager:LevelManager.levelState";

std::vector<nlohmann::json> PlayTheTour(const ScratchDir& scratch) {
  return DumpGamePlayRun(scratch, {.level = 2,
                                   .script = std::string(TRANSFORMER_SOURCE_CONTENT) + "/scenes/test/flight_tow.input.json",
                                   .seconds = 82,
                                   .dumpEvery = 5,
                                   .fields = {kForm, kIndex, kState, kFly, kFire, kUnicornAt, kLeftGun, kRightGun, kTilt,
                                              kAircraftAt, kBikeAt, kHooked, kTankerAt, kLevel}});
}

std::string FormOf(const nlohmann::json& f) { return f[kForm].is_null() ? "" : f[kForm]["ref"].get<std::string>(); }
float Y(const nlohmann::json& f, const char* field) { return f[field][1].get<float>(); }
float X(const nlohmann::json& f, const char* field) { return f[field][0].get<float>(); }

TEST(FlightTowRun, TheUnicornFliesAndFiresTheAircraftClimbsAndTheBikeTowsTheTankerIntoTown) {
  ScratchDir scratch;
  const std::vector<nlohmann::json> frames = PlayTheTour(scratch);
  ASSERT_GT(frames.size(), 700u);

  // Each step: the first dump line where it shows, after the step before it.
  std::vector<std::string> steps;
  std::size_t at = 0;
  auto step = [&](const std::string& name, auto&& shows) {
    while (at < frames.size() && !shows(frames[at], at)) ++at;
    if (at == frames.size()) return false;
    steps.push_back(name);
    return true;
  };
  const auto gunsFired = [&](const nlohmann::json& f, std::size_t i) {
    // A shot resets a turret's timer: both timers fall from one dump to the next.
    return i > 0 && f[kFire].get<bool>() && f[kLeftGun].get<float>() < frames[i - 1][kLeftGun].get<float>() &&
           f[kRightGun].get<float>() < frames[i - 1][kRightGun].get<float>();
  };
  float towedFrom = 0;
  float letGoAt = 0;

  ASSERT_TRUE(step("the robot", [](const nlohmann::json& f, std::size_t) { return FormOf(f) == "/Player/Robot" && f[kIndex] == 1; }));
  ASSERT_TRUE(step("the unicorn", [](const nlohmann::json& f, std::size_t) { return FormOf(f) == "/Player/Unicorn"; }));
  ASSERT_TRUE(step("takes off", [](const nlohmann::json& f, std::size_t) { return f[kState] == "flying" && f[kFly].get<bool>(); }));
  ASSERT_TRUE(step("flies high", [](const nlohmann::json& f, std::size_t) { return f[kState] == "flying" && Y(f, kUnicornAt) > 8; }));
  ASSERT_TRUE(step("fires both turrets", gunsFired));
  ASSERT_TRUE(step("lets the button go", [](const nlohmann::json& f, std::size_t) { return !f[kFire].get<bool>(); }));
  const float timerAtRelease = frames[at][kLeftGun].get<float>();
  ASSERT_TRUE(step("lands", [](const nlohmann::json& f, std::size_t) {
    return f[kState] == "normal" && !f[kFly].get<bool>() && Y(f, kUnicornAt) < 0.5f;
  }));
  EXPECT_GT(frames[at][kLeftGun].get<float>(), timerAtRelease) << "no shot after the release";
  ASSERT_TRUE(step("the robot again", [](const nlohmann::json& f, std::size_t) { return FormOf(f) == "/Player/Robot"; }));
  ASSERT_TRUE(step("the clock runs out", [](const nlohmann::json& f, std::size_t) { return f[kLevel] == "Lost"; }));
  ASSERT_TRUE(step("the revive", [](const nlohmann::json& f, std::size_t) { return f[kLevel] == "Playing"; }));
  ASSERT_TRUE(step("the aircraft", [](const nlohmann::json& f, std::size_t) { return FormOf(f) == "/Player/AirCraft"; }));
  const float takeOffX = X(frames[at], kAircraftAt);
  ASSERT_TRUE(step("climbs away", [&](const nlohmann::json& f, std::size_t) {
    return f[kTilt].get<float>() > 10 && Y(f, kAircraftAt) > 3 && X(f, kAircraftAt) < takeOffX - 10;
  }));
  ASSERT_TRUE(step("the bike", [](const nlohmann::json& f, std::size_t) { return FormOf(f) == "/Player/Bike" && f[kIndex] == 0; }));
  EXPECT_FALSE(frames[at][kHooked].get<bool>()) << "the tanker waits at the depot";
  EXPECT_GT(X(frames[at], kTankerAt), 50) << "at the depot";
  ASSERT_TRUE(step("hooks the tanker", [&](const nlohmann::json& f, std::size_t) {
    towedFrom = X(f, kTankerAt);
    return f[kHooked].get<bool>();
  }));
  ASSERT_TRUE(step("lets it go in town", [&](const nlohmann::json& f, std::size_t) {
    letGoAt = X(f, kTankerAt);
    return !f[kHooked].get<bool>();
  }));
  EXPECT_LT(letGoAt, towedFrom - 30) << "towed along the depot road";
  EXPECT_NEAR(frames.back()[kTankerAt][2].get<float>(), 25, 1) << "it kept to the road";
  EXPECT_NEAR(X(frames.back(), kTankerAt), letGoAt, 1) << "it stays where it was let go";
  EXPECT_LT(X(frames.back(), kBikeAt), letGoAt - 10) << "and the bike rides on without it";
  EXPECT_FALSE(frames.back()[kHooked].get<bool>());
  EXPECT_EQ(steps.size(), 15u);
}

}  // namespace

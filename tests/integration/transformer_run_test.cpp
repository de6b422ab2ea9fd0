// The transformation as a player plays it, from the game binary on the shipped GamePlay scene's
// level 1: the input script closes the instruction, rides the bike forward, waits out the
// cool-down, presses the bike's transform button with a scripted finger, then aims. The dump
// shows the bike moving, the hub's active form turning from the bike into the robot, the camera
// rig leaving the vehicle state for the player's "Normal" and then "Aiming" with the fire button.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "gameplay_dump_run.h"
#include "support/scratch_dir.h"

namespace {

constexpr const char* kIndex = "/Player:Character.activeControllerIndex";
constexpr const char* kForm = "/Player:Character.currentController";
constexpr const char* kRobot = "/Player/Robot:GameObject.activeSelf";
constexpr const char* kBike = "/Player/Bike:GameObject.activeSelf";
constexpr const char* kModel = "/Player/CarTransformation:GameObject.activeSelf";
constexpr const char* kBikeAt = "/Player/Bike:Transform.position";
constexpr const char* kCamera = "/CameraRig:CameraManager.activeStateID";
constexpr const char* kFire = "/HUD/FireButton:GameObject.activeSelf";

std::vector<nlohmann::json> RideAndTransform(const ScratchDir& scratch) {
  const std::string script = (scratch.path() / "ride_and_transform.json").string();
  std::ofstream(script) << R"({"events": [
    {"t": 3.0, "click": "/Dialogs/InstructionPanel/OkButton"},
    {"t": 3.5, "axis": {"Vertical": 1}},
    {"t": 6.0, "axis": {"Vertical": 0}},
    {"t": 7.0, "click": "/HUD/BikeControls/TransformButton"},
    {"t": 10.0, "click": "/HUD/RobotControls/AimButton"}]})";
  return DumpGamePlayRun(scratch, {.level = 1,
                                   .script = script,
                                   .seconds = 11,
                                   .dumpEvery = 6,
                                   .fields = {kIndex, kForm, kRobot, kBike, kModel, kBikeAt, kCamera, kFire}});
}

TEST(TransformerRun, TheBikeRidesThenTheTransformButtonBringsOutTheRobotWhoseAimTurnsTheCamera) {
  ScratchDir scratch;
  const std::vector<nlohmann::json> frames = RideAndTransform(scratch);
  ASSERT_GT(frames.size(), 90u);

  // The phases a player sees, in order, each as (index, form, bike, model, robot, camera, fire).
  struct Phase {
    int index;
    std::string form;
    bool bike, model, robot;
    std::string camera;
    bool fire;
    bool operator==(const Phase&) const = default;
  };
  std::vector<Phase> phases;
  float farthest = 0;
  for (const nlohmann::json& f : frames) {
    if (f[kForm].is_null()) continue;  // the player waits for the intro to end
    const Phase now{f[kIndex], f[kForm]["ref"], f[kBike], f[kModel], f[kRobot], f[kCamera], f[kFire]};
    if (phases.empty() || !(phases.back() == now)) phases.push_back(now);
    if (f[kBike].get<bool>()) farthest = std::max(farthest, f[kBikeAt][2].get<float>());
  }
  const std::vector<Phase> expected = {
      {0, "/Player/Bike", true, false, false, "Truck", false},
      {1, "/Player/Robot", false, true, false, "Normal", false},  // the clip plays, the robot counts
      {1, "/Player/Robot", false, false, true, "Normal", false},  // the robot shows
      {1, "/Player/Robot", false, false, true, "Aiming", true},
  };
  ASSERT_EQ(phases.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(phases[i].index, expected[i].index);
    EXPECT_EQ(phases[i].form, expected[i].form);
    EXPECT_EQ(phases[i].bike, expected[i].bike);
    EXPECT_EQ(phases[i].model, expected[i].model);
    EXPECT_EQ(phases[i].robot, expected[i].robot);
    EXPECT_EQ(phases[i].camera, expected[i].camera);
    EXPECT_EQ(phases[i].fire, expected[i].fire);
  }
  EXPECT_GT(farthest, 10);  // it rode up the street before transforming
}

}  // namespace

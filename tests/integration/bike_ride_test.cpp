// The motorbike form played from outside, as the game binary runs its test scenes headless with
// their input scripts and prints the fields every half second: a ride through the gears, over a
// ramp and a hill, braking to a stop and a leaning turn; and the tanker hooked by backing into
// it, towed, and let go with the on-screen detach button.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/dump_lines.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// Each ride runs in a child process, and the tests see only what it prints: one JSON object per
// sample, keyed by the full field name that was asked for. PlayBikeScene starts the binary, checks
// that it ended without errors and returns the samples in time order. The tests then walk them
// once, keeping running extremes and flags that stay set, and judge these after the loop. Time
// windows in the checks follow the scenes' input scripts, so a change to a script's timing has to
// be matched here.
const std::string kBikeField = "/Player/Bike:BrintakKiBike.";
const std::string kBikePoseField = "/Player/Bike:Transform.";

/// Plays a test scene with its input script for `seconds`, printing `fields` every 30 frames.
std::vector<nlohmann::json> PlayBikeScene(const std::string& scene, float seconds, const std::vector<std::string>& fields) {
  ScratchDir data;
  const fs::path folder = fs::path(TRANSFORMER_SOURCE_CONTENT) / "scenes/test";
  std::string dump;
  // Joins the names with commas, since `--dump` takes all fields as one argument.
  for (const std::string& field : fields) dump += (dump.empty() ? "" : ",") + field;
  const ProcessResult run =
      RunProcess({GameBinary(), "--headless", "--content", TRANSFORMER_SOURCE_CONTENT, "--data-dir",
                  data.path().string(), "--scene", (folder / (scene + ".json")).string(), "--input",
                  (folder / (scene + ".input.json")).string(), "--seconds", std::to_string(seconds),
                  "--dump-every", "30", "--dump", dump});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The exit status alone is not enough: a field that cannot be read may print an error line and
  // still leave the status at 0.
  EXPECT_EQ(run.err.find("error"), std::string::npos) << run.err;
  return DumpLines(run.out);
}

// A missing field or a null value throws here, which fails the test rather than reading as 0.
float BikeNumber(const nlohmann::json& line, const std::string& field) { return line.at(field).get<float>(); }

TEST(BikeRide, ThroughTheGearsOverARampAndAHillThenBrakingAndALeaningTurn) {
  const auto lines = PlayBikeScene("bike_ride", 38,
                          {kBikeField + "currentGear", kBikeField + "Speed", kBikeField + "EngineRPM", kBikeField + "changingGear",
                           kBikeField + "brakingNow", kBikeField + "horizontalLean", kBikePoseField + "position",
                           kBikePoseField + "rotation"});
  // 38 s at two samples a second gives about 76 lines. The bound keeps the loop's checks from
  // passing on an empty or cut-off run, and makes `lines.back()` valid.
  ASSERT_GT(lines.size(), 70u);
  int topGear = 0;
  bool shifting = false, braked = false, stoppedAfterBraking = false;
  float highest = 0, fastest = 0, mostLean = 0, leanInTurn = 0;
  for (const auto& line : lines) {
    SCOPED_TRACE(line.dump());
    const float time = BikeNumber(line, "time");
    const float speed = BikeNumber(line, kBikeField + "Speed");
    const float rpm = BikeNumber(line, kBikeField + "EngineRPM");
    const auto& position = line.at(kBikePoseField + "position");
    const auto& rotation = line.at(kBikePoseField + "rotation");
    topGear = std::max(topGear, line.at(kBikeField + "currentGear").get<int>());
    shifting = shifting || line.at(kBikeField + "changingGear").get<bool>();
    fastest = std::max(fastest, speed);
    EXPECT_GE(rpm, 1000);
    EXPECT_LE(rpm, 6000);
    // Upright all the way: the body never rolls.
    const float roll = rotation[2].get<float>();
    // Angles wrap at 360, so the distance to upright is the smaller way round: a roll of 359.95
    // counts as 0.05, not as nearly a full turn.
    EXPECT_LT(std::min(roll, 360 - roll), 0.1f);
    highest = std::max(highest, position[1].get<float>());
    if (line.at(kBikeField + "brakingNow").get<bool>()) braked = true;
    // Needs `braked` updated first, so that a sample which is both the first braking one and slow
    // enough still counts. The window's end at 29.1 leaves room for the sample near 29 s.
    if (braked && time > 27 && time < 29.1f) stoppedAfterBraking = stoppedAfterBraking || speed < 1;
    const float lean = BikeNumber(line, kBikeField + "horizontalLean");
    mostLean = std::max(mostLean, std::abs(lean));
    // Right leans are negative, so the strongest one is the minimum; it starts at 0 and stays
    // there if the bike only leans left.
    if (time > 30 && time < 35) leanInTurn = std::min(leanInTurn, lean);
  }
  EXPECT_GE(topGear, 3) << "at least three gears";
  EXPECT_TRUE(shifting);
  EXPECT_GT(fastest, 100);
  EXPECT_TRUE(braked);
  EXPECT_TRUE(stoppedAfterBraking) << "braked from over 100 km/h to a stop within four seconds";
  EXPECT_GT(highest, 3.8f) << "over the top of the hill";
  EXPECT_LT(leanInTurn, -4) << "a right turn leans the chassis right";
  EXPECT_LE(mostLean, 50);
  const auto& end = lines.back();
  EXPECT_LT(BikeNumber(end, kBikeField + "Speed"), 1);
  // Accepts a resting height from 0.41 to 0.45, so a bike lying on its side or stuck on the ramp
  // fails.
  EXPECT_NEAR(end.at(kBikePoseField + "position")[1].get<float>(), 0.43f, 0.02f) << "back on the flat on its wheels";
}

TEST(BikeRide, TheBikeBacksIntoTheTankerTowsItAndLetsItGoWithTheDetachButton) {
  const auto lines = PlayBikeScene("bike_tow", 22,
                          {"/Player/Bike:Hook.attatched", kBikeField + "reversing", kBikePoseField + "position",
                           "/Tanker:Transform.position"});
  ASSERT_GT(lines.size(), 40u);
  const auto z = [](const nlohmann::json& line, const std::string& object) {
    return line.at(object + ":Transform.position")[2].get<float>();
  };
  bool reversed = false;
  std::vector<float> gapsWhileTowing;
  float tankerAtDetach = 0;
  bool detached = false;
  for (const auto& line : lines) {
    const float time = BikeNumber(line, "time");
    const bool hooked = line.at("/Player/Bike:Hook.attatched").get<bool>();
    reversed = reversed || line.at(kBikeField + "reversing").get<bool>();
    if (time < 1) {
      EXPECT_FALSE(hooked) << "waiting at the start";
    }
    // The spans from 1 to 5 s and from 15.5 to 16.2 s are left unchecked, because the hooking and
    // the release happen somewhere inside them.
    if (time > 5 && time < 15.5f) {
      EXPECT_TRUE(hooked) << time;
      gapsWhileTowing.push_back(z(line, "/Player/Bike") - z(line, "/Tanker"));
    }
    if (time > 16.2f) {
      EXPECT_FALSE(hooked) << time;
      // The reference is taken from the first sample after the release, before the flag is set,
      // and then stays fixed. A slow drift therefore adds up against it instead of hiding in small
      // steps between samples.
      if (!detached) tankerAtDetach = z(line, "/Tanker");
      detached = true;
      EXPECT_NEAR(z(line, "/Tanker"), tankerAtDetach, 0.05f) << "left where it stood";
    }
  }
  EXPECT_TRUE(reversed);
  ASSERT_FALSE(gapsWhileTowing.empty());
  // Both results are iterators into the list and are dereferenced below, which is why an empty
  // list stops the test first.
  const auto [least, most] = std::minmax_element(gapsWhileTowing.begin(), gapsWhileTowing.end());
  EXPECT_LT(*most - *least, 0.2f) << "the hitch holds the tanker at one distance";
  EXPECT_GT(tankerAtDetach, 50) << "towed down the road";
  // Compares positions along z: with the tanker left at 60, the bike must end beyond 80.
  EXPECT_GT(z(lines.back(), "/Player/Bike") - tankerAtDetach, 20) << "the bike rode on without it";
}

}  // namespace

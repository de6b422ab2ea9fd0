// A car driven off from rest in a parked-car test scene, read by the game binary's --dump: every
// wheel collider's state of the last step (grounded, rpm, slips, compression, load) comes out
// through the registry as fields, with the values the car's motion gives them.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(VehicleDump, EveryWheelsStateIsReadableByDump) {
  ScratchDir root;
  const fs::path content = root.path() / "content";
  for (const char* path : {"layers.json", "prefabs/vehicle_car.json", "scenes/test/vehicle_parked.json"}) {
    fs::create_directories((content / path).parent_path());
    fs::copy_file(fs::path(TRANSFORMER_SOURCE_CONTENT) / path, content / path);
  }
  std::ofstream(content / "build.json") << R"({"scenes": ["scenes/test/vehicle_parked.json"]})";
  fs::create_directories(root.path() / "data");
  std::string fields;
  for (const char* wheel : {"FrontLeft", "RearLeft"})
    for (const char* field : {"isGrounded", "rpm", "forwardSlip", "sidewaysSlip", "compression", "load"})
      fields += std::string(fields.empty() ? "" : ",") + "/Car/" + wheel + ":WheelCollider." + field;
  const ProcessResult run = RunProcess({GameBinary(), "--headless", "--content", content.string(), "--data-dir",
                                        (root.path() / "data").string(), "--scene", "0", "--seconds", "2", "--dump",
                                        fields});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::json last;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);)
    if (!line.empty() && line.front() == '{') last = nlohmann::json::parse(line);
  ASSERT_FALSE(last.empty()) << run.out;

  // The scene drives the car at full throttle on its rear wheels for two seconds.
  const float speed = 2.0f * 3.0f;  // at least: about 3 m/s/s for two seconds
  for (const char* wheel : {"FrontLeft", "RearLeft"}) {
    SCOPED_TRACE(wheel);
    const std::string at = std::string("/Car/") + wheel + ":WheelCollider.";
    EXPECT_EQ(last[at + "isGrounded"], true);
    EXPECT_GT(last[at + "rpm"].get<float>(), speed / (2 * 3.14159f * 0.35f) * 60) << "rolling with the car";
    EXPECT_GT(last[at + "compression"].get<float>(), 0.2f);
    EXPECT_LT(last[at + "compression"].get<float>(), 0.9f);
    EXPECT_GT(last[at + "load"].get<float>(), 1200 * 9.81f / 8) << "its share of the car, roughly";
    EXPECT_LT(std::abs(last[at + "sidewaysSlip"].get<float>()), 0.01f) << "straight ahead";
  }
  EXPECT_GT(last["/Car/RearLeft:WheelCollider.forwardSlip"].get<float>(), 0.01f) << "the driven wheel slips a little";
  EXPECT_LT(std::abs(last["/Car/FrontLeft:WheelCollider.forwardSlip"].get<float>()), 0.01f) << "a free wheel rolls";
}

}  // namespace

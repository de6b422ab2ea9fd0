// The vehicle kit from scene files: a truck's wheels, models and chase target linked by path,
// and bad settings reported as load errors naming the field.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/content/engine_types.h"
#include "platform/content/scene_builder.h"
#include "platform/content/test_content_folder.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/scene.h"
#include "platform/services/car_ai_driver.h"
#include "platform/services/car_controller.h"
#include "platform/services/vehicle_kit_types.h"

namespace {

// Builds scenes from JSON text written into a temporary content folder and checks what BuildScene
// makes of them. The constructor registers the engine and vehicle kit types first, because the
// JSON names its components by type string. A good scene is judged by comparing the linked
// references with the objects found by path. A bad one must give no scene and a single entry in
// LoadErrors, whose file, pointer and message are then compared with a table.
class VehicleContentTest : public ::testing::Test {
 protected:
  VehicleContentTest() {
    RegisterEngineTypes();
    RegisterVehicleKitTypes();
  }
  /// Builds a scene of one object "Truck" carrying the given components.
  std::unique_ptr<Scene> Build(const std::string& components, LoadErrors& errors) {
    // The caller's text lands straight after "components":, so it has to be a complete JSON array;
    // the tail closes the truck, the object list and the root. The truck is object 0, so error
    // pointers for these scenes start with /objects/0/components/.
    folder.Write("scenes/Test.json", R"({"objects": [{"name": "Truck", "components": )" + components + "}]}");
    return BuildScene("scenes/Test.json", "Test", 0, errors);
  }
  TestContentFolder folder;
};

TEST_F(VehicleContentTest, ATruckLinksItsWheelsModelsAndTarget) {
  folder.Write("scenes/Test.json", R"({"objects": [
    {"name": "Player"},
    {"name": "Truck", "components": [
      {"type": "Rigidbody", "mass": 3000},
      {"type": "CarController", "driveType": "RearWheelDrive", "maxMotorTorque": 1500, "topSpeed": 14,
       "frontLeft": {"collider": {"ref": "/Truck/FL"}, "model": {"ref": "/Truck/FL/Tyre"}},
       "rearRight": {"collider": {"ref": "/Truck/RR"}}},
      {"type": "CarAIDriver", "target": {"ref": "/Player"}, "stoppingDistance": 0, "stuckTime": 3}],
     "children": [
      {"name": "FL", "components": [{"type": "WheelCollider", "radius": 0.6}], "children": [{"name": "Tyre"}]},
      {"name": "RR", "components": [{"type": "WheelCollider", "radius": 0.6}]}]}]})");
  LoadErrors errors;
  auto scene = BuildScene("scenes/Test.json", "Test", 0, errors);
  // Stops here with the loader's own errors, since the lines below dereference the scene.
  ASSERT_TRUE(scene) << errors.ToString();
  GameObject* truck = scene->FindPath("/Truck");
  const auto* car = truck->GetComponent<CarController>();
  EXPECT_EQ(car->driveType, CarDriveType::RearWheelDrive);
  EXPECT_EQ(car->maxMotorTorque, 1500.0f);
  EXPECT_EQ(car->topSpeed, 14.0f);
  EXPECT_EQ(car->maxSteerAngle, 30.0f) << "unset settings keep their defaults";
  // The wheel objects come after the controller in the JSON, so this also shows that a reference
  // may name an object declared later.
  EXPECT_EQ(car->frontLeft.collider.get(), scene->FindPath("/Truck/FL")->GetComponent<WheelCollider>());
  EXPECT_EQ(car->frontLeft.model.get(), scene->FindPath("/Truck/FL/Tyre")->transform());
  EXPECT_EQ(car->rearRight.collider.get(), scene->FindPath("/Truck/RR")->GetComponent<WheelCollider>());
  // A wheel the JSON leaves out stays an empty reference and does not fail the load.
  EXPECT_FALSE(car->frontRight.collider);
  const auto* driver = truck->GetComponent<CarAIDriver>();
  EXPECT_EQ(driver->target.get(), scene->FindPath("/Player")->transform());
  EXPECT_EQ(driver->stoppingDistance, 0.0f);
  EXPECT_EQ(driver->stuckTime, 3.0f);
}

TEST_F(VehicleContentTest, BadSettingsAreLoadErrorsNamingTheField) {
  const struct {
    const char* components;
    // Path to the bad value inside the JSON; a nested field adds a level, so steer inside input
    // ends in /input/steer.
    const char* pointer;
    const char* message;
  } cases[] = {
      {R"([{"type": "CarController", "maxMotorTorque": -100}])", "/objects/0/components/0/maxMotorTorque",
       "expected a number of at least 0, got -100"},
      {R"([{"type": "CarController", "maxSteerAngle": 95}])", "/objects/0/components/0/maxSteerAngle",
       "expected a number from 0 to 80, got 95"},
      {R"([{"type": "CarController", "driveType": "TankDrive"}])", "/objects/0/components/0/driveType",
       "expected one of FrontWheelDrive"},
      {R"([{"type": "CarController", "input": {"steer": 2}}])", "/objects/0/components/0/input/steer",
       "expected a number from -1 to 1, got 2"},
      {R"([{"type": "CarAIDriver", "stuckTime": -1}])", "/objects/0/components/0/stuckTime",
       "expected a number of at least 0, got -1"},
      {R"([{"type": "CarAIDriver", "sharpTurnAngle": 200}])", "/objects/0/components/0/sharpTurnAngle",
       "expected a number from 0 to 180, got 200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.components);
    LoadErrors errors;
    EXPECT_FALSE(Build(c.components, errors));
    // One bad value must give one error with no follow-on errors. This is an ASSERT because
    // front() on an empty list is undefined.
    ASSERT_EQ(errors.size(), 1u) << errors.ToString();
    EXPECT_EQ(errors.front().file, "scenes/Test.json");
    EXPECT_EQ(errors.front().pointer, c.pointer);
    // A substring match, so the driveType row can give just the start of the list of accepted
    // names.
    EXPECT_NE(errors.front().message.find(c.message), std::string::npos) << errors.front().message;
  }
}

}  // namespace

#pragma once
// The vehicle yard (content/scenes/test/vehicle_yard.json) loaded through the real loader with
// the car, bike, truck and trailer prefabs, run headless. Its vehicles start switched off; a test
// places the one it needs (settled on the flat first, so its ride height is known) and drives it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/engine.h"
#include "platform/content/engine_types.h"
#include "platform/content/test_content_folder.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/conventions.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/scene.h"
#include "platform/services/car_controller.h"
#include "platform/services/vehicle_kit_types.h"

class VehicleSceneTest : public ::testing::Test {
 protected:
  VehicleSceneTest() {
    RegisterEngineTypes();
    RegisterVehicleKitTypes();
    for (const char* path : {"layers.json", "prefabs/vehicle_car.json", "prefabs/vehicle_bike.json",
                             "prefabs/vehicle_truck.json", "prefabs/vehicle_trailer.json",
                             "scenes/test/vehicle_yard.json"}) {
      const std::filesystem::path to = folder.root() / path;
      std::filesystem::create_directories(to.parent_path());
      std::filesystem::copy_file(std::filesystem::path(TRANSFORMER_SOURCE_CONTENT) / path, to);
    }
    folder.Write("build.json", R"({"scenes": ["scenes/test/vehicle_yard.json"]})");
    EngineConfig config;
    config.contentDir = folder.root();
    engine = std::make_unique<Engine>(config);
    physics = std::make_unique<PhysicsSystem>();
    engine->AddSystem(*physics);
    LoadErrors errors;
    loaded = engine->scenes().LoadNow(0, errors);
    EXPECT_TRUE(loaded) << errors.ToString();
  }
  ~VehicleSceneTest() override {
    physics.reset();  // before the engine, as in every physics test
    engine.reset();
    LayerCollisions::Reset();
    Layers::ResetToBuiltIn();
  }

  void Tick(int steps = 1) {
    for (int i = 0; i < steps; ++i) engine->Tick(0.02f);
  }
  GameObject* Vehicle(const std::string& name) const { return engine->world().activeScene().FindRoot(name); }
  Rigidbody* Body(const std::string& name) const { return Vehicle(name)->GetComponent<Rigidbody>(); }

  /// Switches the vehicle on at `x` on the flat road, lets it settle for two seconds and returns
  /// the height its origin rides at.
  float SettleOnTheFlat(const std::string& name, float x) {
    GameObject* vehicle = Vehicle(name);
    vehicle->transform()->SetPositionAndRotation({x, 1.0f, 0}, Quaternion(1, 0, 0, 0));
    vehicle->SetActive(true);
    Tick(100);
    return vehicle->transform()->position().y;
  }
  /// Moves a settled vehicle (pose and velocity) as if it had been there all along.
  void Teleport(const std::string& name, const Vector3& position, const Quaternion& rotation, const Vector3& velocity) {
    Vehicle(name)->transform()->SetPositionAndRotation(position, rotation);
    Body(name)->SetVelocity(velocity);
    Body(name)->SetAngularVelocity(Vector3(0.0f));
  }
  std::vector<WheelCollider*> Wheels(const std::string& name) const {
    return Vehicle(name)->GetComponentsInChildren<WheelCollider>();
  }
  bool AllGrounded(const std::string& name) const {
    for (const WheelCollider* wheel : Wheels(name))
      if (!wheel->isGrounded()) return false;
    return true;
  }
  bool AnyGrounded(const std::string& name) const {
    for (const WheelCollider* wheel : Wheels(name))
      if (wheel->isGrounded()) return true;
    return false;
  }
  float Upright(const std::string& name) const { return Vehicle(name)->transform()->up().y; }

  TestContentFolder folder;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsSystem> physics;
  bool loaded = false;
};

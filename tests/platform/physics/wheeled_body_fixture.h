#pragma once
// A car body built in code on four wheel colliders, for the wheel tests: where its centre of mass
// sits, how high its chassis rides above the wheel mounts and how it stands (on a slope, low in
// the ground) are settings of the build, so each test shows its case plainly.

#include <cmath>

#include "physics_fixture.h"
#include "platform/math/conventions.h"
#include "platform/physics/wheel_collider.h"

struct CarBuild {
  float mass = 1000;
  Vector3 centerOfMass{0, -0.3f, 0};
  Vector3 position{0, 0.8f, 0};
  Quaternion rotation{1, 0, 0, 0};
  float chassisHeight = 0.5f;
  float chassisY = 0.0f;  // the chassis box's centre above the body's origin
  float wheelY = -0.1f;   // the wheel mounts (centres at full compression) above the body's origin
  float radius = 0.35f;
};

class WheeledBodyTest : public PhysicsTest {
 protected:
  static constexpr float kWheelX = 0.8f;
  static constexpr float kWheelZ = 1.4f;

  void BuildCar(const CarBuild& build = {}) {
    car = Make("Car", build.position);
    car->transform()->SetRotation(build.rotation);
    body = car->AddComponent<Rigidbody>();
    body->SetMass(build.mass);
    body->SetCenterOfMass(build.centerOfMass);
    GameObject* chassis = Make("Chassis", Vector3(0.0f), car);
    chassis->transform()->SetLocalPosition({0, build.chassisY, 0});
    chassis->AddComponent<BoxCollider>()->SetSize({1.8f, build.chassisHeight, 4});
    const Vector3 corners[] = {{-kWheelX, build.wheelY, kWheelZ},
                               {kWheelX, build.wheelY, kWheelZ},
                               {-kWheelX, build.wheelY, -kWheelZ},
                               {kWheelX, build.wheelY, -kWheelZ}};
    for (int i = 0; i < 4; ++i) {
      GameObject* mount = Make(i < 2 ? "Front" : "Rear", Vector3(0.0f), car);
      mount->transform()->SetLocalPosition(corners[i]);
      wheels[i] = mount->AddComponent<WheelCollider>();
      wheels[i]->SetRadius(build.radius);
    }
  }

  /// Sets every wheel (motor on the rear pair, steering on the front) and runs `steps` steps.
  void Drive(float motor, float brake, float steer, int steps) {
    for (int s = 0; s < steps; ++s) {
      for (int i = 0; i < 4; ++i) {
        wheels[i]->SetMotorTorque(i >= 2 ? motor : 0);
        wheels[i]->SetBrakeTorque(brake);
        wheels[i]->SetSteerAngle(i < 2 ? steer : 0);
      }
      Tick();
    }
  }
  float Speed() const { return glm::length(body->velocity()); }
  float Height() const { return car->transform()->position().y; }

  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  WheelCollider* wheels[4] = {};
};

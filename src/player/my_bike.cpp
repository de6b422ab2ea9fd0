#include "player/my_bike.h"

#include <algorithm>

#include "platform/app/engine.h"
#include "platform/content/registry.h"
#include "platform/fx/camera.h"
#include "platform/math/conventions.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/time/time.h"

namespace {

// The bike's roll follows the turn up to this many degrees.
constexpr float kSimpleBikeMostRoll = 10;

void ModelFollowsWheel(const Ref<WheelCollider>& wheel, const Ref<Transform>& model) {
  if (!wheel || !model) return;
  Vector3 position;
  Quaternion rotation;
  wheel->GetWorldPose(position, rotation);
  model->SetPositionAndRotation(position, rotation);
}

}  // namespace

void MyBike::Start() {
  bikeRigibody = GetComponent<Rigidbody>();
  Cam = Camera::main();
}

void MyBike::Update() {
  forward = Input::GetAxisRaw("Vertical");
  turn = Input::GetAxisRaw("Horizontal");
  if (!bikeRigibody || speed == 0) return;
  const float t = turn * steerAmount * Time::deltaTime();
  const float velocity = glm::length(bikeRigibody->velocity());
  transform()->Rotate(Vector3(0, t, -t) * (velocity * velocity) / speed, Space::Self);
  const Vector3 angles = transform()->eulerAngles();
  const float roll = turn != 0 ? -std::clamp(t, -kSimpleBikeMostRoll, kSimpleBikeMostRoll) : 0.0f;
  transform()->SetEulerAngles({angles.x, angles.y, roll});
}

// The push is added per physics step, from the input of the last frame, so it does not depend on
// how many frames fall into a step.
void MyBike::FixedUpdate() {
  if (bikeRigibody) bikeRigibody->AddForce(transform()->forward() * forward * speed, ForceMode::Acceleration);
  ModelFollowsWheel(frontWheel, frontWheelTrans);
  ModelFollowsWheel(rearWHeel, rearWHeelTrans);
}

void MyBike::Describe(Fields<MyBike>& f) {
  f.Field("speed", &MyBike::speed).Unit("m/s2");
  f.Field("steerAmount", &MyBike::steerAmount).Unit("deg/s");
  f.Field("frontWheel", &MyBike::frontWheel);
  f.Field("rearWHeel", &MyBike::rearWHeel);
  f.Field("frontWheelTrans", &MyBike::frontWheelTrans);
  f.Field("rearWHeelTrans", &MyBike::rearWHeelTrans);
  f.ReadOnly("forward", &MyBike::forward);
  f.ReadOnly("turn", &MyBike::turn);
}

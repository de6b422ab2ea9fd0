// The simple bike: the plain axes push it along its nose whatever its mass, it turns faster the
// faster it goes and rolls with the turn, and its wheel models follow their colliders.

#include <cmath>

#include "bike_fixture.h"
#include "player/my_bike.h"

namespace {

class MyBikeTest : public BikeTest {
 protected:
  MyBike* MakeSimpleBike(float mass) {
    GameObject* object = Make("SimpleBike");
    object->transform()->SetPosition({0, 0.6f, 0});
    object->AddComponent<Rigidbody>()->SetMass(mass);
    auto* collider = object->AddComponent<BoxCollider>();
    collider->SetCenter({0, 0.3f, 0});
    collider->SetSize({0.3f, 0.4f, 1.5f});
    auto* simple = object->AddComponent<MyBike>();
    simple->speed = 4;
    simple->steerAmount = 30;
    for (float z : {0.7f, -0.7f}) {
      GameObject* mount = Make(z > 0 ? "Front" : "Rear", object);
      mount->transform()->SetLocalPosition({0, 0, z});
      auto* wheel = mount->AddComponent<WheelCollider>();
      wheel->SetRadius(0.32f);
      wheel->SetMass(1);  // the push, not the wheels' spin-up, sets the pace
      Transform* model = Make(z > 0 ? "FrontModel" : "RearModel")->transform();
      (z > 0 ? simple->frontWheel : simple->rearWHeel) = wheel;
      (z > 0 ? simple->frontWheelTrans : simple->rearWHeelTrans) = model;
    }
    return simple;
  }
};

TEST_F(MyBikeTest, ThePushIsTheSameForAnyMassAndTheModelsFollowTheWheels) {
  MyBike* light = MakeSimpleBike(100);
  MyBike* heavy = MakeSimpleBike(400);
  heavy->transform()->SetPosition({10, 0.6f, 0});
  Tick(50);
  Ride(1, 0, 50);
  const float lightSpeed = glm::length(light->bikeRigibody->velocity());
  EXPECT_GT(lightSpeed, 2.5f);
  EXPECT_NEAR(glm::length(heavy->bikeRigibody->velocity()), lightSpeed, 0.25f);
  // The models take the wheels' pose at the start of each step, so they trail by one step.
  Vector3 position;
  Quaternion rotation;
  light->frontWheel->GetWorldPose(position, rotation);
  EXPECT_NEAR(glm::length(light->frontWheelTrans->position() - position), lightSpeed * kFrame, 0.01f);
  EXPECT_LT(Math::Angle(light->frontWheelTrans->rotation(), rotation), 15);
}

TEST_F(MyBikeTest, ItTurnsFasterTheFasterItGoesAndRollsWithTheTurn) {
  MyBike* simple = MakeSimpleBike(150);
  Tick(50);
  Ride(0, 1, 10);
  EXPECT_NEAR(simple->transform()->eulerAngles().y, 0, 0.5f) << "standing, it hardly turns";
  Ride(1, 0, 100);
  const float before = simple->transform()->eulerAngles().y;
  Ride(0, 1, 10);
  const float turned = Math::DeltaAngle(before, simple->transform()->eulerAngles().y);
  EXPECT_GT(turned, 5) << "rolling, it turns right";
  EXPECT_LT(Math::DeltaAngle(0, simple->transform()->eulerAngles().z), 0) << "and rolls into it";
  Ride(0, 0, 1);
  EXPECT_NEAR(Math::DeltaAngle(0, simple->transform()->eulerAngles().z), 0, 1e-3f);
}

}  // namespace

namespace {

// The shipped simple-bike form, which a level designer can put in the hub instead of the geared
// bike: it loads whole and rides off along the road on the throttle.
TEST_F(MyBikeTest, TheShippedSimpleBikeFormRidesOnTheThrottle) {
  LoadErrors errors;
  auto prefab = Assets::Load<Prefab>("prefabs/player/simple_bike_form.json", errors);
  ASSERT_TRUE(prefab) << errors.ToString();
  GameObject* form = Instantiate(*prefab, {0, 0.6f, 0}, Quaternion(1, 0, 0, 0), Make("Player")->transform());
  ASSERT_NE(form, nullptr);
  auto* simple = form->GetComponent<MyBike>();
  ASSERT_NE(simple, nullptr);
  ASSERT_TRUE(simple->frontWheel && simple->rearWHeel && simple->frontWheelTrans && simple->rearWHeelTrans);
  Tick(50);
  const Vector3 start = form->transform()->position();
  Ride(1, 0, 100);
  EXPECT_GT(form->transform()->position().z - start.z, 5) << "it rides forward";
  EXPECT_GT(form->transform()->position().y, -0.5f) << "on the road, not through it";
}

}  // namespace

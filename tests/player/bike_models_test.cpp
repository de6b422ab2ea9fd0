// The motorbike's models and stance: wheel models on the ground their rays find (not on the
// bike's own layer, fully extended in the air), the chassis lean into a turn within its limits,
// and a bike that stays on its wheels up a slope and over a ramp.

#include <algorithm>
#include <cmath>

#include "bike_fixture.h"
#include "platform/core/layers.h"

namespace {

using BikeModels = BikeTest;

// The ground under the wheels is the road; on the bike's own layer it is no ground to the models.
TEST_F(BikeModels, AWheelModelSitsOnTheGroundItsRayFindsUnlessThatIsTheBikesLayer) {
  struct Case {
    const char* name;
    const char* roadLayer;
    bool follows;
  };
  const Case cases[] = {{"on the road", "Default", true}, {"on the bike's layer", "Bike", false}};
  SettledBike();
  GameObject* road = GameObject::Find("Road");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    road->SetLayer(Physics::NameToLayer(c.roadLayer));
    Transform& model = *bike->FrontWheelTransform;
    const Vector3 away = model.position() + Vector3(0, 0.3f, 0);
    model.SetPosition(away);
    Tick();
    RaycastHit ground;
    const Vector3 centre = Front().transform()->TransformPoint(Front().center());
    ASSERT_TRUE(Physics::Raycast(centre, Vec3::down, ground, 1));
    const Vector3 onGround = ground.point + Front().transform()->up() * Front().radius();
    EXPECT_LT(glm::length(model.position() - (c.follows ? onGround : away)), 1e-4f);
  }
}

TEST_F(BikeModels, AWheelModelInTheAirHangsAtFullTravel) {
  SettledBike();
  Teleport({0, 30, 0}, Quaternion(1, 0, 0, 0));
  Tick();
  for (WheelCollider* wheel : {&Front(), &Rear()}) {
    Transform& model = wheel == &Front() ? *bike->FrontWheelTransform : *bike->RearWheelTransform;
    const Vector3 hanging = wheel->transform()->TransformPoint(wheel->center()) -
                            wheel->transform()->up() * wheel->suspensionDistance();
    EXPECT_LT(glm::length(model.position() - hanging), 1e-4f);
  }
}

// With gains far above the prefab's the chassis still pitches at most 10° and leans at most 50°,
// and a turn leans it toward the inside: right (negative z) turning right, left turning left.
TEST_F(BikeModels, TheChassisLeansIntoATurnWithinItsLimits) {
  struct Case {
    float steer;
    float lean;
  };
  const Case cases[] = {{1, -50}, {-1, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steer);
    SettledBike();
    bike->chassisHorizontalLean = 400;
    bike->chassisVerticalLean = 400;
    RideUntil(1, 0, [&] { return bike->Speed > 35; });
    float mostLean = 0, mostPitch = 0;
    for (int i = 0; i < 150; ++i) {
      Ride(0.5f, c.steer, 1);
      mostLean = std::max(mostLean, std::abs(bike->horizontalLean));
      mostPitch = std::max(mostPitch, std::abs(bike->verticalLean));
    }
    EXPECT_FLOAT_EQ(bike->horizontalLean, c.lean);
    EXPECT_LE(mostLean, 50);
    const float chassisRoll = Math::DeltaAngle(0, bike->chassis->transform()->localEulerAngles().z);
    EXPECT_NEAR(chassisRoll, c.lean, 0.01f);
    RideUntil(-1, 0, [&] { return bike->Speed < 1; });
    for (int i = 0; i < 20; ++i) {
      Ride(-1, 0, 1);
      mostPitch = std::max(mostPitch, std::abs(bike->verticalLean));
    }
    EXPECT_LE(mostPitch, 10);
    EXPECT_GT(mostPitch, 5) << "braking pitches the chassis";
    EXPECT_NEAR(UpDot(), 1, 0.01f) << "the body itself never rolls";
    Destroy(player);
    Tick();
  }
}

// Up a 12° slope and over the town's ramp at speed: the body never rolls, lands on both wheels.
TEST_F(BikeModels, TheBikeStaysUprightUpASlopeAndOverARamp) {
  GameObject* slope = Make("Slope");
  slope->transform()->SetPositionAndRotation({0, 0, 40}, Math::Euler(-12, 0, 0));
  auto* box = slope->AddComponent<BoxCollider>();
  box->SetCenter({0, -0.5f, 20});
  box->SetSize({10, 1, 40});
  GameObject* ramp = Make("Ramp");
  ramp->transform()->SetPositionAndRotation({60, 0, 40}, Math::Euler(-15, 0, 0));
  auto* rampBox = ramp->AddComponent<BoxCollider>();
  rampBox->SetCenter({0, -0.5f, 3});
  rampBox->SetSize({6, 1, 6});

  SettledBike();
  float lowestUp = 1;
  const int climbing = RideUntil(1, 0, [&] {
    lowestUp = std::min(lowestUp, UpDot());
    return bike->transform()->position().z > 70;
  });
  EXPECT_LT(climbing, 3000) << "it gets up the slope";
  EXPECT_GT(bike->transform()->position().y, 6);
  EXPECT_GT(lowestUp, std::cos(14 * Math::Deg2Rad)) << "pitched with the slope, never rolled";
  EXPECT_NEAR(bike->transform()->eulerAngles().z, 0, 1e-3f);

  SettledBike({60, 0.6f, 10});
  lowestUp = 1;
  bool flew = false;
  RideUntil(1, 0, [&] {
    lowestUp = std::min(lowestUp, UpDot());
    flew = flew || (!Front().isGrounded() && !Rear().isGrounded());
    return bike->transform()->position().z > 80;
  });
  EXPECT_TRUE(flew) << "the ramp throws it";
  Ride(0, 0, 100);
  EXPECT_TRUE(Front().isGrounded() && Rear().isGrounded());
  EXPECT_GT(UpDot(), 0.99f);
  EXPECT_GT(lowestUp, 0.9f);
}

}  // namespace

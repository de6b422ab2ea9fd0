// The vehicles of the vehicle yard driven headless: the car from rest to top speed, braking from
// it, a hard turn at speed, a launch near the tyres' grip and parking on a slope; the bike body
// and the truck over a ramp and dropped from a height; the car towing its trailer round.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "vehicle_scene_fixture.h"

namespace {

// Runs the yard's vehicles through manoeuvres and holds the outcome against physical bounds, such
// as stopping distance, lean, creep and ride height. The single-vehicle tests settle the vehicle
// first, because the ride height and wheel loads they go on to use exist only once it stands on
// its springs. They then write CarController::input or call Teleport, and sample the wheels and
// the pose step by step. LandingTest and TowingTest add the shared measuring loops. The constant
// has to match the step in the fixture's Tick, as it turns step counts into seconds.
constexpr float kStep = 0.02f;

TEST_F(VehicleSceneTest, TheYardLoadsWithItsVehiclesSwitchedOff) {
  // The fixture's constructor can only record a failed load, not stop the test, so each test
  // asserts this before it looks up a vehicle.
  ASSERT_TRUE(loaded);
  for (const char* name : {"Car", "Bike", "Truck", "TowCar", "Trailer"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Vehicle(name));
    EXPECT_FALSE(Vehicle(name)->activeSelf());
  }
  EXPECT_EQ(Body("Car")->centerOfMass(), Vector3(0, 0.05f, 0.1f)) << "from the prefab";
  // The vehicles are still switched off, so the search has to be told to include inactive objects.
  EXPECT_EQ(Vehicle("Car")->GetComponentsInChildren<WheelCollider>(true).size(), 4u);
  EXPECT_EQ(Vehicle("Bike")->GetComponentsInChildren<WheelCollider>(true).size(), 2u);
}

TEST_F(VehicleSceneTest, TheCarRunsUpToItsTopSpeedAndBrakesFromItOnAllFourWheels) {
  ASSERT_TRUE(loaded);
  SettleOnTheFlat("Car", 0);
  auto* car = Vehicle("Car")->GetComponent<CarController>();
  car->input = {0, 1, 0, 0};
  // Negative means not reached yet, which also keeps the loop going.
  float reachedAt = -1;
  for (int s = 0; s < 600 && reachedAt < 0; ++s) {
    Tick();
    // The step has already run, so s = 0 stands for 0.02 s; hence the s + 1.
    if (car->forwardSpeed() >= 0.95f * car->topSpeed) reachedAt = static_cast<float>(s + 1) * kStep;
  }
  ASSERT_GT(reachedAt, 0) << "at " << car->forwardSpeed() << " m/s after 12 s";
  // Two more seconds to get from 95% to the speed it holds.
  Tick(100);
  EXPECT_NEAR(car->forwardSpeed(), car->topSpeed, 0.05f * car->topSpeed);
  RecordProperty("secondsTo95PercentOfTopSpeed", std::to_string(reachedAt));

  // The distance bounds below use the speed actually reached, not the nominal top speed.
  const float from = car->forwardSpeed();
  const float startZ = Vehicle("Car")->transform()->position().z;
  car->input = {0, 0, 1, 0};
  float mostCompressed = 0;
  bool allGrounded = true;
  for (int s = 0; s < 300 && car->currentSpeed() > 0.05f; ++s) {
    Tick();
    allGrounded = allGrounded && AllGrounded("Car");
    for (const WheelCollider* wheel : Wheels("Car")) mostCompressed = std::max(mostCompressed, wheel->compression());
  }
  // The car brakes in a straight line along +z, so the difference in z is the whole distance.
  const float distance = Vehicle("Car")->transform()->position().z - startZ;
  EXPECT_LT(car->currentSpeed(), 0.05f);
  EXPECT_TRUE(allGrounded) << "no wheel leaves the road";
  EXPECT_LT(mostCompressed, 1.0f) << "the suspension never bottoms";
  // Between the tyres' sliding and peak grip: under 0.75 g and 1 g worth of distance.
  EXPECT_GT(distance, from * from / (2 * 9.81f));
  EXPECT_LT(distance, from * from / (2 * 0.75f * 9.81f));
  RecordProperty("brakingMetres", std::to_string(distance));
  RecordProperty("mostCompressed", std::to_string(mostCompressed));
}

TEST_F(VehicleSceneTest, AHardTurnAtTopSpeedSlidesTheCarButDoesNotRollIt) {
  ASSERT_TRUE(loaded);
  SettleOnTheFlat("Car", 0);
  auto* car = Vehicle("Car")->GetComponent<CarController>();
  // Starts at top speed directly instead of running up to it; the car already stands at its ride
  // height, so the springs are not disturbed.
  Teleport("Car", Vehicle("Car")->transform()->position(), Quaternion(1, 0, 0, 0), {0, 0, car->topSpeed});
  // Clears brake torque still on the wheels from standing, so that it does not act on the moving
  // car.
  for (WheelCollider* wheel : Wheels("Car")) wheel->SetBrakeTorque(0);
  const struct {
    float steer;
  } cases[] = {{1}, {-1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "steer " << c.steer);
    car->input = {0, 1, 0, 0};
    Tick(25);
    car->input = {c.steer, 1, 0, 0};
    float leastUpright = 1;
    for (int s = 0; s < 100; ++s) {
      Tick();
      // The y of the up vector is the cosine of the lean in whatever direction, so the smallest
      // value is the worst lean; 15 degrees gives 0.966.
      leastUpright = std::min(leastUpright, Upright("Car"));
    }
    car->input = {0, 0, 1, 0};
    Tick(150);
    EXPECT_GT(leastUpright, std::cos(15 * Math::Deg2Rad)) << "leans less than 15 degrees";
    EXPECT_TRUE(AllGrounded("Car"));
    RecordProperty(c.steer > 0 ? "hardTurnLeastUprightRight" : "hardTurnLeastUprightLeft", std::to_string(leastUpright));
  }
}

TEST_F(VehicleSceneTest, ALaunchAtNinetyPercentOfTheGripSettlesToALowSlipWithinASecond) {
  ASSERT_TRUE(loaded);
  SettleOnTheFlat("Car", 0);
  auto* car = Vehicle("Car")->GetComponent<CarController>();
  const WheelCollider& rear = *car->rearLeft.collider;
  // Torque is force times radius, and the peak force is the friction's extremum times the wheel's
  // load. With a peak of 1, a load of 3000 N and a radius of 0.3 m this would be 810 Nm. The load
  // must be read while the car stands settled.
  car->maxMotorTorque = 0.9f * rear.forwardFriction().extremumValue * rear.load() * rear.radius();
  car->input = {0, 1, 0, 0};
  Tick(50);
  for (const WheelCollider* wheel : {car->rearLeft.collider.get(), car->rearRight.collider.get()}) {
    // Above zero shows that the wheel is driving; below 0.1 shows that it has not spun up.
    EXPECT_GT(wheel->forwardSlip(), 0.0f);
    EXPECT_LT(wheel->forwardSlip(), 0.1f);
  }
  RecordProperty("launchSlipAfterOneSecond", std::to_string(rear.forwardSlip()));
}

TEST_F(VehicleSceneTest, ABrakedCarStaysPutOnATwentyDegreeSlope) {
  ASSERT_TRUE(loaded);
  SettleOnTheFlat("Car", 0);
  const float rideHeight = Vehicle("Car")->transform()->position().y;
  auto* car = Vehicle("Car")->GetComponent<CarController>();
  car->input = CarInput::Stopped();
  const Transform& slope = *engine->world().activeScene().FindRoot("Slope")->transform();
  // The point is in the slope's own axes, so the ride height measured on the flat is applied at
  // right angles to the surface.
  Teleport("Car", slope.TransformPoint({0, rideHeight, -10}), slope.rotation(), Vector3(0.0f));
  // Two seconds to settle on the slope, so that the movement of the springs is not counted as
  // creep.
  Tick(100);
  const Vector3 start = Vehicle("Car")->transform()->position();
  Tick(500);
  const float moved = glm::length(Vehicle("Car")->transform()->position() - start);
  EXPECT_LT(moved, 0.01f) << "in 10 s";
  EXPECT_TRUE(AllGrounded("Car"));
  RecordProperty("slopeMetresIn10s", std::to_string(moved));
}

// The landing checks come in two stages: wait for touchdown plus a second for the springs to calm,
// then watch for half a second. A vehicle that is still bouncing passes through its ride height
// but does not stay there, so a single reading would not do.
class LandingTest : public VehicleSceneTest {
 protected:
  /// Steps until `landed` holds, then one second more; false if it does not within `seconds`.
  bool LandAndWaitASecond(float seconds, const std::function<bool()>& landed) {
    for (int s = 0; s < static_cast<int>(seconds / kStep); ++s) {
      Tick();
      // Called once after each step until it holds, so a caller's condition may also gather data
      // along the way.
      if (landed()) {
        Tick(50);
        return true;
      }
    }
    return false;
  }
  /// After landing: within 2 cm of the ride height, on every wheel, upright, for half a second more.
  void ExpectBackOnItsWheels(const std::string& name, float rideHeight, const std::string& figure) {
    float worst = 0;
    bool grounded = true;
    for (int s = 0; s < 25; ++s) {
      // Takes the absolute difference, so sitting too low counts as much as bouncing too high. It
      // is read before the step, so the first sample is the state at the call.
      worst = std::max(worst, std::abs(Vehicle(name)->transform()->position().y - rideHeight));
      grounded = grounded && AllGrounded(name);
      Tick();
    }
    EXPECT_LT(worst, 0.02f) << "metres off its ride height";
    RecordProperty(figure, std::to_string(worst));
    EXPECT_TRUE(grounded);
    EXPECT_GT(Upright(name), 0.99f);
  }
};

TEST_F(LandingTest, DroppedFromAHeightAVehicleIsBackAtRideHeightWithinASecond) {
  ASSERT_TRUE(loaded);
  const struct {
    const char* vehicle;
    float x;
  } vehicles[] = {{"Car", 0}, {"Bike", 20}, {"Truck", 40}};
  const float heights[] = {1, 3, 6, 10};
  for (const auto& v : vehicles) {
    const float rideHeight = SettleOnTheFlat(v.vehicle, v.x);
    for (float height : heights) {
      SCOPED_TRACE(testing::Message() << v.vehicle << " from " << height << " m");
      // Teleport clears the spin and the speed is zero, so each drop starts from rest. From 10 m
      // the fall takes about 1.4 s and ends at about 14 m/s, within the 3 s allowed.
      Teleport(v.vehicle, {v.x, rideHeight + height, 0}, Quaternion(1, 0, 0, 0), Vector3(0.0f));
      ASSERT_TRUE(LandAndWaitASecond(3, [&] { return AnyGrounded(v.vehicle); }));
      ExpectBackOnItsWheels(v.vehicle, rideHeight, std::string(v.vehicle) + "Drop" + std::to_string(static_cast<int>(height)));
    }
    Vehicle(v.vehicle)->SetActive(false);
  }
}

TEST_F(LandingTest, OverARampAVehicleLandsAndIsBackAtRideHeightWithinASecond) {
  ASSERT_TRUE(loaded);
  const struct {
    const char* vehicle;
    float x;
  } vehicles[] = {{"Bike", 20}, {"Truck", 40}};
  // The first is 30 km/h, about 8.3 m/s.
  const float speeds[] = {30 / 3.6f, 15};
  const Vector3 ramp = engine->world().activeScene().FindRoot("Ramp")->transform()->position();
  for (const auto& v : vehicles) {
    const float rideHeight = SettleOnTheFlat(v.vehicle, v.x);
    for (float speed : speeds) {
      SCOPED_TRACE(testing::Message() << v.vehicle << " at " << speed << " m/s");
      Teleport(v.vehicle, ramp + Vector3(0, rideHeight, -12), Quaternion(1, 0, 0, 0), {0, 0, speed});
      // Landed: all of it past the ramp's top end, every wheel down.
      const float clear = ramp.z + 6 * std::cos(15 * Math::Deg2Rad) + 3;
      bool flew = false;
      ASSERT_TRUE(LandAndWaitASecond(5, [&] {
        // Notes whether all wheels were off the ground at once on any step so far. It is only
        // recorded, not required.
        flew = flew || !AnyGrounded(v.vehicle);
        // The wheels are all down during the approach as well, so the position has to be checked
        // too.
        return Vehicle(v.vehicle)->transform()->position().z > clear && AllGrounded(v.vehicle);
      })) << "it never came down past the ramp";
      RecordProperty(std::string(v.vehicle) + "Flew" + std::to_string(static_cast<int>(speed)), flew ? "yes" : "no");
      ExpectBackOnItsWheels(v.vehicle, rideHeight, std::string(v.vehicle) + "Ramp" + std::to_string(static_cast<int>(speed)));
      // Back to the flat and half a second of rest, so the next speed starts from a settled
      // vehicle.
      Teleport(v.vehicle, {v.x, rideHeight, 0}, Quaternion(1, 0, 0, 0), Vector3(0.0f));
      Tick(25);
    }
    Vehicle(v.vehicle)->SetActive(false);
  }
}

}  // namespace

namespace {

class TowingTest : public VehicleSceneTest {
 protected:
  /// Hitch angle (degrees, trailer against car) and gap (metres) at the hitch, per step.
  struct Follow {
    float widestGap = 0;
    // Jitter is the hitch angle's rate turning back and forth from step to step: the largest
    // swing that reverses at once (degrees per step per step). A change of the controls gives
    // one swing and no reversal.
    float sharpestReversal = 0;
    float widestAngle = 0;
  };
  Follow Run(int steps) {
    Follow follow;
    // The rate and swing start as placeholders, since they need one and two earlier steps.
    float previous = HitchAngle(), rate = 0, swing = 0;
    for (int s = 0; s < steps; ++s) {
      Tick();
      const float angle = HitchAngle();
      const float newRate = angle - previous;
      const float newSwing = newRate - rate;
      // Two true swings exist from s = 2 on. Swings of +0.3 and then -0.2 count as 0.2: taking the
      // smaller keeps one big change followed by a slight correction from looking like jitter.
      if (s > 1 && newSwing * swing < 0)
        follow.sharpestReversal = std::max(follow.sharpestReversal, std::min(std::abs(newSwing), std::abs(swing)));
      // The first swing is measured against the placeholder rate of 0, so it is not kept.
      if (s > 0) swing = newSwing;
      rate = newRate;
      previous = angle;
      follow.widestAngle = std::max(follow.widestAngle, std::abs(angle));
      follow.widestGap = std::max(follow.widestGap, Gap());
    }
    return follow;
  }
  /// In the ground's plane: the trailer's pitch against the car is no part of it.
  float HitchAngle() const {
    return Math::SignedAngle(Math::ProjectOnPlane(Vehicle("TowCar")->transform()->forward(), Vec3::up),
                             Math::ProjectOnPlane(Vehicle("Trailer")->transform()->forward(), Vec3::up), Vec3::up);
  }
  // Means something only after the test has set hitchOnCar; until then that point is the car's
  // origin.
  float Gap() const {
    return glm::length(Vehicle("TowCar")->transform()->TransformPoint(hitchOnCar) -
                       Vehicle("Trailer")->transform()->TransformPoint(kHitchOnTrailer));
  }
  static constexpr Vector3 kHitchOnTrailer{0, 0.1f, 2.5f};  // the joint's anchor in the trailer prefab
  // The hitch point in the car's own axes, measured once the pair has settled.
  Vector3 hitchOnCar{0.0f};
};

TEST_F(TowingTest, TheTrailerFollowsThroughAFullLockTurnAndABrakingTurnWithoutJitter) {
  ASSERT_TRUE(loaded);
  // Both are switched on where the scene puts them, without SettleOnTheFlat, which would move one
  // and not the other and pull the hitch apart.
  Vehicle("TowCar")->SetActive(true);
  Vehicle("Trailer")->SetActive(true);
  Tick(100);
  // Takes the trailer's anchor as the car sees it now, so the gap starts at zero and later shows
  // how far the joint has been pulled.
  hitchOnCar = Vehicle("TowCar")->transform()->InverseTransformPoint(
      Vehicle("Trailer")->transform()->TransformPoint(kHitchOnTrailer));
  auto* car = Vehicle("TowCar")->GetComponent<CarController>();
  // The runs follow on from each other: the second straightens up from the circle and gains the
  // speed that the third brakes from.
  const struct {
    const char* name;
    float speed;  // the car's top speed for the run
    CarInput controls;
    int steps;
  } cases[] = {
      {"full lock at walking pace", 5, {1, 1, 0, 0}, 400},
      {"up to speed", 15, {0, 1, 0, 0}, 300},
      {"braking into a turn", 15, {-0.6f, 0, 1, 0}, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    car->topSpeed = c.speed;
    car->input = c.controls;
    const Follow follow = Run(c.steps);
    EXPECT_LT(follow.widestGap, 0.005f) << "the hitch holds";
    EXPECT_LT(follow.sharpestReversal, 0.2f) << "the hitch angle changes smoothly";
    EXPECT_LT(follow.widestAngle, 80.0f) << "no jack-knife";
    for (const char* name : {"TowCar", "Trailer"}) EXPECT_TRUE(AllGrounded(name)) << name;
    RecordProperty(std::string(c.name) + " gap", std::to_string(follow.widestGap));
    RecordProperty(std::string(c.name) + " reversal", std::to_string(follow.sharpestReversal));
    RecordProperty(std::string(c.name) + " angle", std::to_string(follow.widestAngle));
  }
  EXPECT_LT(car->currentSpeed(), 0.5f) << "the braking turn ends at a standstill";
}

}  // namespace

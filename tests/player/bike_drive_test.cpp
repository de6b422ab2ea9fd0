// The motorbike's physics step on its real prefab: the drag brake, braking against reversing,
// the steering lock over speed, the gearbox (a shift cuts the throttle and holds the torque, one
// gear never shifts, a downshift through several thresholds, a change cut short by the form
// going away) and the top speed.

#include <cmath>

#include "bike_fixture.h"
#include "platform/core/log.h"

namespace {

constexpr float kKmh = 1.0f / 3.6f;

using BikeDrive = BikeTest;

TEST_F(BikeDrive, ReleasedThrottleDragsBothWheelsWithoutBraking) {
  SettledBike();
  Ride(0.04f, 0, 5);  // within the released band
  EXPECT_FLOAT_EQ(Front().brakeTorque(), 2500.0f / 25);
  EXPECT_FLOAT_EQ(Rear().brakeTorque(), 2500.0f / 25);
  EXPECT_FALSE(bike->brakingNow);
  EXPECT_LT(bike->Speed, 0.1f);
}

// Pulling back brakes while the bike rolls forward and reverses once it stands or rolls back,
// slowly and only below 10 km/h.
TEST_F(BikeDrive, PullingBackBrakesForwardAndReversesFromAStandOrBackwards) {
  struct Case {
    const char* name;
    float forwardKmh;  // along the bike's nose
    float pull;
    bool braking;
    bool reversing;
    float frontBrake, rearBrake, motor;
  };
  const Case cases[] = {
      {"rolling forward brakes, the rear five times the front", 30, -0.6f, true, false, 300, 1500, 0},
      {"a full pull at a crawl brakes too", 3, -1, true, false, 500, 2500, 0},
      {"standing still reverses", 0, -0.6f, false, true, 0, 0, 400 * -0.6f / 5},
      {"rolling back slowly reverses", -5, -1, false, true, 0, 0, 400 * -1.0f / 5},
      {"rolling back at 12 km/h gets no more drive", -12, -1, false, true, 0, 0, 0},
  };
  SettledBike();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Teleport({0, 0.43f, 0}, Quaternion(1, 0, 0, 0), {0, 0, c.forwardKmh * kKmh});
    Ride(c.pull, 0, 1);
    EXPECT_EQ(bike->brakingNow, c.braking);
    EXPECT_EQ(bike->reversing, c.reversing);
    EXPECT_NEAR(Front().brakeTorque(), c.frontBrake, 1e-3f);
    EXPECT_NEAR(Rear().brakeTorque(), c.rearBrake, 1e-3f);
    if (c.reversing) {
      EXPECT_NEAR(Rear().motorTorque(), c.motor, 1e-3f);
    }
  }
}

TEST_F(BikeDrive, TheSteeringLockNarrowsWithSpeed) {
  struct Case {
    float kmh;
    float lock;
  };
  const Case cases[] = {{0, 40}, {40, 22.5f}, {80, 5}, {120, 5}};
  SettledBike();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kmh);
    Teleport({0, 0.43f, 0}, Quaternion(1, 0, 0, 0), {0, 0, c.kmh * kKmh});
    Ride(0, -1, 1);
    EXPECT_NEAR(bike->SteerAngle, c.lock, 0.05f);
    EXPECT_NEAR(Front().steerAngle(), -c.lock, 0.05f);
    EXPECT_FLOAT_EQ(Rear().steerAngle(), 0);
  }
}

// Full throttle from rest: the first upshift starts above 5500 rpm; for half a second forward
// throttle reads 0 while the drive torque stays as it was, then gear 1 drives; braking still
// works during a shift.
TEST_F(BikeDrive, AShiftCutsTheThrottleAndHoldsTheTorqueForHalfASecond) {
  SettledBike();
  const int frames = RideUntil(1, 0, [&] { return bike->changingGear; });
  ASSERT_LT(frames, 3000);
  EXPECT_EQ(bike->currentGear, 0);
  EXPECT_GT(bike->EngineRPM, 5500);
  EXPECT_GE(Rear().rpm(), 0);
  EXPECT_EQ(ChildrenNamed("gearShiftingAudio"), 1);
  const float held = Rear().motorTorque();
  EXPECT_GT(held, 0);
  for (int i = 0; i < 24; ++i) {
    Tick();
    EXPECT_TRUE(bike->changingGear) << "frame " << i;
    EXPECT_EQ(bike->motorInput, 0.0f);
    EXPECT_FLOAT_EQ(Rear().motorTorque(), held);
    EXPECT_EQ(bike->currentGear, 0);
  }
  Tick();
  EXPECT_FALSE(bike->changingGear);
  EXPECT_EQ(bike->currentGear, 1);
  Tick();
  EXPECT_EQ(bike->motorInput, 1.0f);
  EXPECT_NE(Rear().motorTorque(), held);

  RideUntil(1, 0, [&] { return bike->changingGear; });
  Ride(-1, 0, 1);
  EXPECT_EQ(bike->motorInput, -1.0f);
  EXPECT_TRUE(bike->brakingNow);
}

TEST_F(BikeDrive, OneGearNeverShiftsAndTheRevsStopAtTheTop) {
  SettledBike();
  bike->totalGears = 1;
  EXPECT_EQ(bike->_totalGears(), 0);
  for (int i = 0; i < 600; ++i) {
    Ride(1, 0, 1);
    ASSERT_FALSE(bike->changingGear) << "frame " << i;
  }
  EXPECT_EQ(bike->currentGear, 0);
  EXPECT_FLOAT_EQ(bike->EngineRPM, 6000);
  EXPECT_GT(bike->Speed, 40);
}

TEST_F(BikeDrive, AboveTheTopSpeedTheRearWheelGetsNoDrive) {
  struct Case {
    float kmh;
    bool driven;
  };
  const Case cases[] = {{15, true}, {19.5f, true}, {21, false}, {40, false}};
  SettledBike();
  bike->maxSpeed = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kmh);
    Teleport({0, 0.43f, 0}, Quaternion(1, 0, 0, 0), {0, 0, c.kmh * kKmh});
    Ride(1, 0, 1);
    EXPECT_EQ(Rear().motorTorque() > 0, c.driven) << Rear().motorTorque();
  }
}

// Low revolutions at 50 km/h in gear 3 with thresholds {0, 40, 80}: two changes start in the same
// step, each with its sound, and the higher one ends last, so gear 1 remains.
TEST_F(BikeDrive, ADownshiftThroughTwoThresholdsEndsInTheHigherGear) {
  SettledBike();
  bike->gearSpeed = {0, 40, 80};
  bike->gearShiftRate = 0.5f;  // the engine barely turns over at this speed
  bike->currentGear = 3;
  Teleport({0, 0.43f, 0}, Quaternion(1, 0, 0, 0), {0, 0, 50 * kKmh});
  Ride(0, 0, 1);
  ASSERT_TRUE(bike->changingGear);
  EXPECT_LT(bike->EngineRPM, 1500);
  EXPECT_EQ(ChildrenNamed("gearShiftingAudio"), 2);
  EXPECT_EQ(bike->currentGear, 3);
  RideUntil(0, 0, [&] { return !bike->changingGear; }, 40);
  EXPECT_EQ(bike->currentGear, 1);
}

TEST_F(BikeDrive, NoThresholdBelowTheSpeedMeansNoDownshift) {
  SettledBike();
  bike->gearSpeed = {30, 60, 90};
  bike->gearShiftRate = 0.5f;
  bike->currentGear = 2;
  Teleport({0, 0.43f, 0}, Quaternion(1, 0, 0, 0), {0, 0, 20 * kKmh});
  Ride(0, 0, 1);
  EXPECT_LT(bike->EngineRPM, 1500);
  EXPECT_FALSE(bike->changingGear);
  EXPECT_EQ(bike->currentGear, 2);
}

// The form goes away in the middle of a shift (a transformation): the change is dropped, the
// gear stays and the throttle works when the bike is back.
TEST_F(BikeDrive, AShiftCutShortKeepsTheGearAndFreesTheThrottle) {
  SettledBike();
  RideUntil(1, 0, [&] { return bike->changingGear; });
  ASSERT_EQ(bike->currentGear, 0);
  Tick(5);
  bike->gameObject()->SetActive(false);
  EXPECT_FALSE(bike->changingGear);
  Ride(1, 0, 50);
  EXPECT_EQ(bike->currentGear, 0);
  bike->gameObject()->SetActive(true);
  Tick();
  EXPECT_EQ(bike->currentGear, 0);
  EXPECT_EQ(bike->motorInput, 1.0f) << "no stale shift cuts the throttle";
}

TEST_F(BikeDrive, SetUpFreezesTheRollPlacesTheCentreOfMassAndCapsTheSpin) {
  SpawnBike();
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotationZ);
  EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 2);
  EXPECT_NEAR(body->centerOfMass().y, 0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(bike->defsteerAngle, 40);
  EXPECT_EQ(ChildrenNamed("engineSound"), 1);
  EXPECT_EQ(ChildrenNamed("skidSound"), 1);
  EXPECT_EQ(ChildrenNamed("engineStartSound"), 1);
  EXPECT_EQ(bike->WheelParticles.size(), 2u);
  EXPECT_EQ(bike->WheelParticles[0]->transform()->parent(), Front().transform());
  EXPECT_EQ(bike->WheelParticles[1]->transform()->parent(), Rear().transform());
}

// A bike missing its wheels says so and stands inert; missing torque curves are named and those
// gears get no drive.
TEST_F(BikeDrive, BadSettingsAreNamedAndNeverCrash) {
  LogCapture log;
  GameObject* broken = Make("Broken");
  broken->transform()->SetPosition({10, 1, 0});
  broken->AddComponent<Rigidbody>();
  auto* noWheels = broken->AddComponent<BrintakKiBike>();
  Tick(5);
  EXPECT_TRUE(log.ContainsError("BrintakKiBike /Broken: FrontWheelCollider and RearWheelCollider must both be set"));
  EXPECT_EQ(noWheels->Speed, 0);

  log.Clear();
  BrintakKiBike* fewCurves = MakeBike({20, 0.6f, 0});
  fewCurves->engineTorqueCurve.resize(1);
  fewCurves->currentGear = 1;
  Tick();
  EXPECT_TRUE(log.ContainsError("engineTorqueCurve holds 1 curves for 6 gears"));
  engine->input().SetAxis(InputSource::Script, "Vertical", 1);
  Tick(3);
  EXPECT_EQ(fewCurves->RearWheelCollider->motorTorque(), 0.0f);
}

}  // namespace

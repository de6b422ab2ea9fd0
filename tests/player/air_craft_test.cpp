// The aircraft form: the stick's climb angle accumulates per frame up to 60 degrees and stays,
// thrust pushes along the nose, the shared Health refills by 3 every half second while below
// full (and not at all from full), the camera rig is held while flying and handed back after,
// and a death stops the aircraft, loses the level and leaves the body's velocity alone.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "camera/camera_manager.h"
#include "camera/register_camera_types.h"
#include "core/game_manager.h"
#include "level/level_manager.h"
#include "platform/app/engine.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "player/air_craft.h"
#include "player/character.h"
#include "player/health.h"
#include "player/health_registration.h"

namespace {

constexpr float kFrame = 0.02f;

class AirCraftTest : public ::testing::Test {
 protected:
  AirCraftTest() {
    engine.AddSystem(physics);
    RegisterHealthTypes();
    GameManager::Instance().GameStatus.reset();
    rig = Make("Rig")->AddComponent<CameraManager>();
    Make("Pivot", rig->gameObject());
    hubObject = Make("Player");
    health = hubObject->AddComponent<Health>();
    GameObject* crossHair = Make("CrossHair");
    form = Make("AirCraft", hubObject);
    form->AddComponent<Rigidbody>()->SetUseGravity(false);
    hub = hubObject->AddComponent<Character>();
    hub->controllers = {form};
    hub->crossHiar = crossHair->transform();
    hub->Awake();
  }
  ~AirCraftTest() override { GameManager::Instance().GameStatus.reset(); }

  GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject* object = engine.world().CreateGameObject(name);
    if (parent) object->transform()->SetParent(parent->transform(), false);
    return object;
  }
  AirCraft* Fly(float pitch = 1) {
    aircraft = form->AddComponent<AirCraft>();
    aircraft->pitch = pitch;
    return aircraft;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
  void Stick(float h, float v) {
    engine.input().SetAxis(InputSource::Script, "Horizontal", h);
    engine.input().SetAxis(InputSource::Script, "Vertical", v);
  }

  Engine engine{EngineConfig{}};
  PhysicsSystem physics;  // after the engine, so it goes first
  CameraManager* rig = nullptr;
  GameObject* hubObject = nullptr;
  GameObject* form = nullptr;
  Health* health = nullptr;
  Character* hub = nullptr;
  AirCraft* aircraft = nullptr;
};

TEST_F(AirCraftTest, TheClimbAngleAccumulatesPerFrameToSixtyAndStaysWhenTheStickIsReleased) {
  Fly(1);
  Frames(1);
  Stick(0, 1);
  Frames(70);
  EXPECT_FLOAT_EQ(aircraft->tilt, 60);
  Stick(0, 0);
  Frames(30);
  EXPECT_FLOAT_EQ(aircraft->tilt, 60);
  Stick(0, -1);
  Frames(200);
  EXPECT_FLOAT_EQ(aircraft->tilt, -60);
}

TEST_F(AirCraftTest, ThrustPushesAlongTheNoseAndSideStickTurnsTheHeading) {
  Fly(0);
  aircraft->roll = 2;
  Frames(50);
  const Vector3 v = form->GetComponent<Rigidbody>()->velocity();
  EXPECT_GT(v.z, 10);  // 2 per step along +z, no drag
  EXPECT_NEAR(v.x, 0, 1e-3);
  Stick(1, 0);
  Frames(50);
  const Vector3 forward = form->transform()->forward();
  // Each frame's target lies roll degrees past the heading and the nose closes 8% of that gap,
  // so the heading turns 0.16 degrees a frame: 8 degrees in 50 frames.
  EXPECT_NEAR(forward.x, std::sin(8 * 3.14159265f / 180), 0.02f) << "turned right";
  EXPECT_GT(form->transform()->up().x, 0.4f) << "banked about 30 degrees into the turn";
}

struct HealCase {
  const char* name;
  float start;
  float after05, after10;
};

class AirCraftHealing : public AirCraftTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(AirCraftHealing, TheSharedHealthRefillsByThreeEveryHalfSecondWhileBelowFull) {
  const HealCase& c = GetParam();
  Frames(1);  // Health's own start sets it to full
  health->SetCurrentHealth(c.start);
  Fly();
  Frames(26);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), c.after05);
  Frames(25);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), c.after10);
  health->SetCurrentHealth(c.after10 - 10);  // hurt again: the ended routine is not restarted
  Frames(50);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), c.after10 - 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, AirCraftHealing,
                         ::testing::Values(HealCase{"95 of 100 gives 98, then 101, then it stops", 95, 98, 101},
                                           HealCase{"full health starts no healing", 100, 100, 100}),
                         [](const auto& info) { return info.index == 0 ? std::string("Hurt") : std::string("Full"); });

TEST_F(AirCraftTest, FlyingHoldsTheRigAndHidesTheCrossHairUntilDisabled) {
  Fly();
  Frames(1);
  EXPECT_TRUE(rig->holdCamera);
  EXPECT_FALSE(hub->crossHiar->gameObject()->activeSelf());
  EXPECT_NEAR(rig->transform()->GetChild(0)->localEulerAngles().x, 10, 1e-3);
  form->SetActive(false);
  EXPECT_FALSE(rig->holdCamera);
  EXPECT_TRUE(hub->crossHiar->gameObject()->activeSelf());
}

TEST_F(AirCraftTest, ADeathStopsTheAircraftLosesTheLevelAndKeepsItsVelocity) {
  Fly(0);
  Frames(20);
  Rigidbody* body = form->GetComponent<Rigidbody>();
  const Vector3 before = body->velocity();
  health->TakeDamage(1000);
  EXPECT_FALSE(aircraft->enabled());
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_FALSE(rig->holdCamera);
  Frames(20);
  EXPECT_NEAR(body->velocity().z, before.z, 1e-3) << "no more thrust, no braking either";

  LevelManager::OnRevive.Invoke();
  EXPECT_TRUE(aircraft->enabled()) << "a revive brings the aircraft back where it died";
  EXPECT_TRUE(rig->holdCamera);
  Frames(5);
  EXPECT_GT(body->velocity().z, before.z + 5) << "and it flies on";
}

TEST_F(AirCraftTest, ARevivePassesOverAnAircraftThatIsNotTheActiveForm) {
  Fly();
  Frames(1);
  form->SetActive(false);
  aircraft->SetEnabled(false);
  LevelManager::OnRevive.Invoke();
  EXPECT_FALSE(aircraft->enabled());
}

}  // namespace

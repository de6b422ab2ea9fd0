// The unicorn form: it snaps onto ground within its probe's reach and falls when the ground is
// further, walks relative to the camera rig and stops quickly when the stick is released, takes
// off only from the ground and is held up by a lift that fades with height, drops back into the
// ground state on the button, fires both turrets while the fire button is held, heals the shared
// Health by 2 a second, and stops where it is at its death until a revive.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "camera/camera_manager.h"
#include "core/game_manager.h"
#include "level/level_manager.h"
#include "platform/math/conventions.h"
#include "platform/physics/physics_fixture.h"
#include "player/character.h"
#include "player/deer_controllers.h"
#include "player/health.h"
#include "player/health_registration.h"
#include "player/turret.h"

namespace {

constexpr int kRagdoll = 8;

class UnicornTest : public PhysicsTest {
 protected:
  UnicornTest() {
    RegisterHealthTypes();
    GameManager::Instance().GameStatus.reset();
    Layers::SetName(kRagdoll, "Ragdoll");
    Box("Field", {0, -0.5f, 0}, {400, 1, 400});
    rig = Make("Rig")->AddComponent<CameraManager>();
    hubObject = Make("Player");
    health = hubObject->AddComponent<Health>();
    form = Make("Unicorn", {0, 0, 0}, hubObject);
    body = form->AddComponent<Rigidbody>();
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // Its own body is in the way of its downward rays; the unicorn must see past it.
    Sphere("Body", {0, 1, 0}, 0.8f, form);
    hub = hubObject->AddComponent<Character>();
    hub->controllers = {form};
    hub->Awake();
  }
  ~UnicornTest() override { GameManager::Instance().GameStatus.reset(); }

  DeerControllers* Unicorn(const Vector3& at = {0, 0, 0}) {
    form->transform()->SetPosition(at);
    unicorn = form->AddComponent<DeerControllers>();
    unicorn->moveSpeed = 10;
    unicorn->camHolder = rig;
    return unicorn;
  }
  Turret* Gun(const std::string& name) {
    GameObject* object = Make(name, {0, 1.5f, 0.5f}, form);
    auto* gun = object->AddComponent<Turret>();
    gun->firePoint = object->transform();
    gun->gunPower = 5;
    return gun;
  }
  void Stick(float h, float v) {
    engine.input().SetAxis(InputSource::Script, "Horizontal", h);
    engine.input().SetAxis(InputSource::Script, "Vertical", v);
  }
  float Height() const { return form->transform()->position().y; }

  CameraManager* rig = nullptr;
  GameObject* hubObject = nullptr;
  GameObject* form = nullptr;
  Rigidbody* body = nullptr;
  Health* health = nullptr;
  Character* hub = nullptr;
  DeerControllers* unicorn = nullptr;
};

TEST_F(UnicornTest, ItWalksRelativeToTheRigAndStopsQuicklyWhenTheStickIsReleased) {
  Unicorn();
  rig->transform()->SetRotation(Math::Euler(0, 90, 0));  // the rig looks along +x
  Tick(5);
  EXPECT_TRUE(unicorn->states.onGround);
  EXPECT_NEAR(body->drag(), 4, 1e-6);
  Stick(0, 1);
  Tick(50);
  EXPECT_NEAR(body->velocity().x, 10, 0.01f) << "full stick is moveSpeed along the rig's forward";
  EXPECT_NEAR(Height(), 0, 0.01f) << "it stays on the ground";
  EXPECT_GT(form->transform()->forward().x, 0.9f) << "and turns to where it goes";
  EXPECT_NEAR(body->drag(), 0, 1e-6);
  Stick(0, 0);
  Tick(3);
  EXPECT_NEAR(body->drag(), 4, 1e-6);
  EXPECT_LT(body->velocity().x, 0.01f);
}

TEST_F(UnicornTest, GroundFurtherThanItsReachIsAirAndItFallsUntilWithinReach) {
  Unicorn({0, 1.0f, 0});  // 1 below its feet, the probe reaches 0.8
  EXPECT_FALSE(unicorn->OnGround());
  EXPECT_NEAR(Height(), 1.0f, 1e-6) << "a probe that misses moves nothing";
  Tick(1);
  EXPECT_FALSE(unicorn->states.onGround);
  Tick(30);
  EXPECT_TRUE(unicorn->states.onGround);
  EXPECT_NEAR(Height(), 0, 0.01f) << "snapped onto the ground";
}

TEST_F(UnicornTest, ItTakesOffOnlyFromTheGroundClimbsOnTheLiftAndDropsBackOnTheButton) {
  Unicorn();
  Tick(2);
  unicorn->FlyBtnPress();
  ASSERT_EQ(unicorn->curState, DeerState::flying);
  EXPECT_TRUE(unicorn->flyInput);
  Tick(1000);
  // The lift, 500 at the ground fading to 0 at 20 units (from 0.6 above the unicorn), balances
  // gravity 0.39 short of the reach: the unicorn settles about 19 up.
  EXPECT_NEAR(Height(), 20 - 0.6f - 20 * 9.81f / 500, 0.3f);
  Stick(0, 1);
  Tick(20);
  EXPECT_GT(std::abs(body->velocity().z), 5) << "the stick steers it in the air";
  Stick(0, 0);
  unicorn->FlyBtnPress();
  EXPECT_EQ(unicorn->curState, DeerState::normal);
  EXPECT_FALSE(unicorn->flyInput);
  Tick(30);
  EXPECT_LT(Height(), 17.5f) << "out of the probe's reach it falls";
  unicorn->FlyBtnPress();
  EXPECT_EQ(unicorn->curState, DeerState::normal) << "no take-off in mid-air";
  Tick(200);
  EXPECT_TRUE(unicorn->states.onGround);
  EXPECT_NEAR(Height(), 0, 0.01f);
}

TEST_F(UnicornTest, BothTurretsFireWhileTheFireButtonIsHeldAndStopAtItsDeath) {
  Unicorn();
  unicorn->turret = Gun("Gun");
  unicorn->turret1 = Gun("Gun1");
  // A target in front on the hit layer, with hit points.
  BoxCollider* board = Box("Board", {0, 1.5f, 10}, {4, 4, 0.2f});
  board->gameObject()->SetLayer(kRagdoll);
  auto* targetHealth = board->gameObject()->AddComponent<Health>();
  Tick(2);
  const float full = targetHealth->CurrentHealth();
  unicorn->Shoot(true);
  Tick(25);  // half a second: about five shots from each gun
  EXPECT_TRUE(unicorn->turret->tv.aiming);
  EXPECT_TRUE(unicorn->turret1->tv.fireInput);
  const float hit = full - targetHealth->CurrentHealth();
  EXPECT_GE(hit, 2 * 4 * 5.0f);
  unicorn->Shoot(false);
  Tick(25);
  EXPECT_FLOAT_EQ(full - targetHealth->CurrentHealth(), hit) << "released: no more shots";

  unicorn->Shoot(true);
  health->TakeDamage(1000);
  EXPECT_TRUE(unicorn->isDead);
  const float atDeath = targetHealth->CurrentHealth();
  Tick(25);
  EXPECT_FLOAT_EQ(targetHealth->CurrentHealth(), atDeath) << "a dead unicorn's turrets stop";
}

TEST_F(UnicornTest, ItHealsTheSharedHealthByTwoASecondUpToFull) {
  Unicorn();
  Tick(1);
  health->SetCurrentHealth(99);
  Tick(1);
  EXPECT_NEAR(health->CurrentHealth(), 99.04f, 1e-4);
  Tick(30);
  EXPECT_GE(health->CurrentHealth(), 100);
  EXPECT_LT(health->CurrentHealth(), 100.04f + 1e-4) << "it stops at the first step past full";
}

TEST_F(UnicornTest, ADeathStopsItLosesTheLevelAndAReviveBringsItBackWhereItDied) {
  Unicorn();
  Tick(2);
  Stick(0, 1);
  Tick(10);
  health->TakeDamage(1000);
  EXPECT_TRUE(unicorn->isDead);
  EXPECT_FLOAT_EQ(unicorn->moveSpeed, 0);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  Stick(0, -1);
  Tick(5);
  EXPECT_FLOAT_EQ(unicorn->vertical, -1) << "input is still read";
  const Vector3 where = form->transform()->position();
  LevelManager::OnRevive.Invoke();
  EXPECT_FALSE(unicorn->isDead);
  EXPECT_FLOAT_EQ(unicorn->moveSpeed, DeerControllers::kRevivedSpeed);
  EXPECT_NEAR(Math::Distance(form->transform()->position(), where), 0, 0.5f);
  Tick(10);
  EXPECT_LT(body->velocity().z, -20) << "it answers the stick again";
}

}  // namespace

// The player's input handler: latching aim and crouch, fire only in aim mode, the move record
// from the camera rig, the ground speed through the physics step, the aim point, flight toggling,
// weapon switching, a single death after which no control reaches the robot until a revive gives
// it back its gun and the controls, and no ticks while paused.

#include "camera/camera_manager.h"
#include "core/game_manager.h"
#include "platform/fx/camera.h"
#include "platform/math/conventions.h"
#include "player/health.h"
#include "shooter/input_hadler.h"

#include "shooter_fixture.h"

namespace shooter_test {
namespace {

class InputHadlerTest : public ShooterTest {
 protected:
  InputHadlerTest() {
    GameObject* rigObject = Make("Rig");
    GameObject* pivot = Make("Pivot", rigObject);
    GameObject* holder = Make("Holder", pivot);
    holder->transform()->SetLocalPosition({0, 1.6f, -4});
    GameObject* cam = Make("Main Camera", holder);
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    rig = rigObject->AddComponent<CameraManager>();
    rig->cameraStates = {CameraState{}};
    // Held above the floor, so the wall test never pulls the camera in.
    GameObject* anchor = Make("Anchor");
    anchor->transform()->SetPosition({0, 3, 0});
    rigObject->transform()->SetPosition({0, 3, 0});
    rig->target = anchor->transform();

    sm = Character();
    GameObject* player = Make("Player");
    input = player->AddComponent<MTP::InputHadler>();
    input->camHolder = rig;
    input->states = sm;
    Tick();
    // The transformer hub would bring the robot form in.
    sm->gameObject()->SetActive(true);
    // Controlled mode without turning: the tests set the rig's heading themselves.
    rig->isSmoothFollow = false;
    rig->holdCamera = true;
  }
  void Press(const char* button) {
    engine.input().SetButton(InputSource::Script, button, true);
    Tick();
    engine.input().SetButton(InputSource::Script, button, false);
  }
  void Axis(float h, float v) {
    engine.input().SetAxis(InputSource::Script, "Horizontal", h);
    engine.input().SetAxis(InputSource::Script, "Vertical", v);
  }
  CameraManager* rig = nullptr;
  MTP::StatesManager* sm = nullptr;
  MTP::InputHadler* input = nullptr;
};

TEST_F(InputHadlerTest, InitialisationBuildsTheCharacterAndPutsItsFormAway) {
  EXPECT_TRUE(input->isInit);
  EXPECT_TRUE(sm->initialised());
  EXPECT_EQ(MTP::InputHadler::Instance(), input);
}

TEST_F(InputHadlerTest, AimAndCrouchLatchAndFiringNeedsAimMode) {
  engine.input().SetButton(InputSource::Script, "Fire1", true);
  Tick();
  EXPECT_TRUE(input->fireInput);
  EXPECT_FALSE(sm->states.isShooting);
  Press("Fire2");
  EXPECT_TRUE(sm->states.isAiming);
  Tick();
  EXPECT_TRUE(sm->states.isShooting);
  Press("Fire2");
  EXPECT_FALSE(sm->states.isAiming);
  EXPECT_FALSE(sm->states.isShooting);
  Press("Jump");
  Tick(3);
  EXPECT_TRUE(sm->states.isCrouching);
  engine.input().SetButton(InputSource::Script, "Fire3", true);
  Tick();
  EXPECT_TRUE(sm->states.isRunning);
  engine.input().SetButton(InputSource::Script, "Fire3", false);
  Tick();
  EXPECT_FALSE(sm->states.isRunning);
}

TEST_F(InputHadlerTest, TheMoveRecordIsFlatAndRelativeToTheRigWithADiagonalOfOne) {
  Press("Fire2");  // aiming keeps the rig's look as the facing
  rig->transform()->SetRotation(Math::Euler(30, 90, 0));  // looking right and down
  Axis(1, 1);
  Tick();
  EXPECT_FLOAT_EQ(sm->inp.moveAmount, 1);
  EXPECT_FLOAT_EQ(sm->inp.moveDirection.y, 0);
  EXPECT_NEAR(glm::length(sm->inp.moveDirection), 1, 1e-5f);
  const Vector3 flatForward = Math::Normalized(Vector3(rig->transform()->forward().x, 0, rig->transform()->forward().z));
  // The pitched forward axis keeps only its horizontal cos 30 before the sum is normalised.
  const float c = std::cos(glm::radians(30.0f));
  EXPECT_NEAR(glm::dot(sm->inp.moveDirection, flatForward), c / std::sqrt(c * c + 1), 1e-3f);
  EXPECT_LT(sm->inp.rotateDirection.y, -0.4f);  // keeps the downward look
  Axis(0, 0);
  Tick();
  EXPECT_EQ(sm->inp.moveDirection, Vector3(0.0f));
}

TEST_F(InputHadlerTest, OnTheGroundTheRobotCoversItsStatesSpeedThroughThePhysicsStep) {
  struct Case {
    const char* name;
    const char* modeButton;  // pressed once before walking, nullptr for none
    const char* heldButton;
    float speed;
  };
  const Case cases[] = {
      {"walking", nullptr, nullptr, 2},
      {"running", nullptr, "Fire3", 6},
      {"aiming", "Fire2", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.modeButton) Press(c.modeButton);
    if (c.heldButton) engine.input().SetButton(InputSource::Script, c.heldButton, true);
    Axis(0, 1);
    Tick(10);
    ASSERT_TRUE(sm->states.onGround);
    const Vector3 start = sm->transform()->position();
    Tick(50);  // one second of physics steps
    const Vector3 moved = sm->transform()->position() - start;
    EXPECT_NEAR(glm::length(Vector3(moved.x, 0, moved.z)), c.speed, 0.01f);
    const Vector3 v = sm->rigid->velocity();
    EXPECT_NEAR(glm::length(Vector3(v.x, 0, v.z)), c.speed, 0.01f) << "measured after the step";
    Axis(0, 0);
    if (c.heldButton) engine.input().SetButton(InputSource::Script, c.heldButton, false);
    if (c.modeButton) Press(c.modeButton);
    Tick(20);
  }
}

TEST_F(InputHadlerTest, TheAimPointIsWhereTheCameraRayHitsOrThirtyUnitsOut) {
  Tick();
  const Transform& cam = *rig->cameraTrans;
  EXPECT_NEAR(glm::length(sm->inp.aimPosition - (cam.position() + cam.forward() * 30.0f)), 0, 1e-3f);
  GameObject* wall = Make("Wall");
  wall->transform()->SetPosition(cam.position() + cam.forward() * 10.5f);
  wall->transform()->SetRotation(cam.rotation());
  wall->AddComponent<BoxCollider>()->SetSize({6, 6, 1});
  Tick(2);
  EXPECT_NEAR(glm::length(sm->inp.aimPosition - rig->cameraTrans->position()), 10, 1e-2f);
}

TEST_F(InputHadlerTest, FlightTakesOffOnlyFromTheGroundAndAlwaysLands) {
  Tick(3);
  input->FlyBtnPress();
  EXPECT_TRUE(input->flyInput);
  Tick();
  EXPECT_EQ(sm->curState, MTP::CharStates::flying);
  EXPECT_TRUE(sm->states.isFlying);
  input->FlyBtnPress();
  EXPECT_FALSE(input->flyInput);

  sm->transform()->SetPosition({0, 3, 0});
  input->FlyBtnPress();
  EXPECT_FALSE(input->flyInput);
}

TEST_F(InputHadlerTest, WeaponSwitchingNeedsAnotherGunAndNoAim) {
  const auto main = sm->weaponManager.mainWeapon;
  const auto secondary = sm->weaponManager.secondaryWeapon;
  input->SwitchMainWeapon();  // already current
  EXPECT_EQ(sm->weaponManager.curWeapon, main);
  input->SwitchSecondaryWeapon();
  EXPECT_EQ(sm->weaponManager.curWeapon, secondary);
  EXPECT_FALSE(main->modelInstance->activeSelf());
  EXPECT_TRUE(secondary->modelInstance->activeSelf());
  Tick();
  EXPECT_EQ(sm->anim->GetInteger("weaponType"), 2);
  EXPECT_TRUE(sm->anim->GetCurrentAnimatorStateInfo(0).IsName("Switch"));
  Press("Fire2");
  input->SwitchMainWeapon();
  EXPECT_EQ(sm->weaponManager.curWeapon, secondary);
}

TEST_F(InputHadlerTest, DeathHappensOnceDropsTheGunAndLosesTheLevel) {
  Tick();
  LogCapture log;
  input->Die();
  input->Die();
  EXPECT_EQ(log.Count("Death"), 1);
  EXPECT_TRUE(sm->states.isDead);
  EXPECT_TRUE(sm->animHook->disable_m_hand);
  EXPECT_TRUE(sm->animHook->disable_o_hand);
  EXPECT_TRUE(GameManager::Instance().IsLoose());
  GameObject* dropped = sm->weaponManager.curWeapon->wHook->gameObject();
  EXPECT_EQ(dropped->transform()->parent(), nullptr);
  EXPECT_NE(dropped->GetComponent<Rigidbody>(), nullptr);
  EXPECT_TRUE(sm->anim->GetCurrentAnimatorStateInfo(0).IsName("Death"));
  EXPECT_FLOAT_EQ(sm->anim->GetLayerWeight(1), 0);
}

TEST_F(InputHadlerTest, ADeadRobotTakesNoInputAndItsDroppedGunFiresNothing) {
  GameObject* wall = Make("Wall");
  wall->transform()->SetPosition({0, 1, 4});
  wall->AddComponent<BoxCollider>()->SetSize({20, 6, 1});
  auto* wallHealth = wall->AddComponent<Health>();
  // Walking while aiming and firing, then killed with every control still held.
  Press("Fire2");
  engine.input().SetButton(InputSource::Script, "Fire1", true);
  Axis(0.5f, 1);
  Tick(10);
  ASSERT_LT(sm->weaponManager.curWeapon->curAmmo, 30) << "firing while alive";
  input->Die();
  Tick();
  const int ammo = sm->weaponManager.curWeapon->curAmmo;
  const float health = wallHealth->currentHealth;
  const Vector3 fallen = sm->transform()->position();
  Press("Fire2");  // neither does a fresh toggle, the fly button nor a switch reach it
  Press("Jump");
  input->FlyBtnPress();
  input->SwitchSecondaryWeapon();
  Tick(60);
  EXPECT_EQ(sm->weaponManager.curWeapon->curAmmo, ammo);
  EXPECT_FLOAT_EQ(wallHealth->currentHealth, health);
  EXPECT_FALSE(sm->states.isShooting);
  EXPECT_FALSE(sm->states.isAiming);
  EXPECT_FALSE(sm->states.isCrouching);
  EXPECT_EQ(sm->curState, MTP::CharStates::normal);
  EXPECT_EQ(sm->weaponManager.curWeapon, sm->weaponManager.mainWeapon);
  EXPECT_FLOAT_EQ(sm->inp.moveAmount, 0);
  EXPECT_EQ(sm->inp.moveDirection, Vector3(0.0f));
  // It brakes to a stop within its standing drag's reach instead of walking on at 2 units a second.
  const Vector3 moved = sm->transform()->position() - fallen;
  EXPECT_LT(glm::length(Vector3(moved.x, 0, moved.z)), 0.6f);
  const Vector3 v = sm->rigid->velocity();
  EXPECT_LT(glm::length(Vector3(v.x, 0, v.z)), 0.05f);
  engine.input().SetButton(InputSource::Script, "Fire1", false);
}

TEST_F(InputHadlerTest, NothingIsReadOrTickedWhileTheGameIsPaused) {
  Time::SetTimeScale(0);
  Axis(0, 1);
  Press("Fire2");
  Tick(3);
  EXPECT_FALSE(input->aimInput);
  EXPECT_FLOAT_EQ(sm->inp.moveAmount, 0);
  Time::SetTimeScale(1);
  Tick();
  EXPECT_FLOAT_EQ(sm->inp.moveAmount, 1);
}

TEST_F(InputHadlerTest, AReviveGivesTheGunBackToTheHandAndTheControlsBackToTheRobot) {
  Tick();
  GameObject* gun = sm->weaponManager.curWeapon->wHook->gameObject();
  Transform* holder = gun->transform()->parent();
  const Vector3 inHand = gun->transform()->localPosition();
  input->Revive();  // alive: nothing to come back from
  EXPECT_EQ(gun->transform()->parent(), holder);

  input->Die();
  Tick(30);  // the gun lies on the floor
  input->Revive();
  Tick();
  EXPECT_FALSE(input->isdeath);
  EXPECT_FALSE(sm->states.isDead);
  EXPECT_FALSE(sm->animHook->disable_m_hand);
  EXPECT_FALSE(sm->animHook->disable_o_hand);
  EXPECT_EQ(gun->transform()->parent(), holder);
  EXPECT_LT(glm::length(gun->transform()->localPosition() - inHand), 1e-4f);
  EXPECT_EQ(gun->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(gun->GetComponentInChildren<BoxCollider>(true), nullptr);
  EXPECT_TRUE(sm->anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FLOAT_EQ(sm->anim->GetLayerWeight(1), 0);  // the aim layer's own starting weight

  // It reads the controls again: aim, then fire in aim mode.
  Press("Fire2");
  EXPECT_TRUE(sm->states.isAiming);
  engine.input().SetButton(InputSource::Script, "Fire1", true);
  Tick(10);
  EXPECT_LT(sm->weaponManager.curWeapon->curAmmo, 30);
  engine.input().SetButton(InputSource::Script, "Fire1", false);
  // A second death is a death again.
  input->Die();
  EXPECT_TRUE(input->isdeath);
}

}  // namespace
}  // namespace shooter_test

// The simple robot controller: its default and named movement states, the ground ray and what it
// changes (drag, the extra fall, no steering in the air), camera-relative movement and turning,
// the aim toggle (hub flag, cross-hair, camera and movement state), and its death and revive.

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "player/hub_fixture.h"
#include "player/tps_controller.h"

namespace hub_test {
namespace {

class TpsTest : public HubTest {
 protected:
  TpsTest() {
    GameObject* floor = Make("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    bike->SetActive(false);  // the robot is the active form here
    rig->target = nullptr;  // and the rig looks along +z
    rig->transform()->SetRotation(Quat::identity);
  }

  /// The robot form at `at`, driven by a TPSController with `states`, after its first frame.
  TPSController* Robot(const Vector3& at, std::vector<CharStates> states = {}) {
    GameObject* form = Make("TpsRobot", player);
    form->SetActive(false);
    form->transform()->SetPosition(at);
    form->AddComponent<Animator>()->SetController(Resources::Load<AnimatorController>("TpsRobot"));
    auto* capsule = form->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.3f);
    body = form->AddComponent<Rigidbody>();
    body->SetFreezeRotation(true);
    auto* tps = form->AddComponent<TPSController>();
    tps->charStates = std::move(states);
    form->SetActive(true);
    Tick();
    return tps;
  }
  void Press(const char* button) {
    engine.input().SetButton(InputSource::Script, button, true);
    Tick();
    engine.input().SetButton(InputSource::Script, button, false);
    Tick();
  }
  void Axis(float h, float v) {
    engine.input().SetAxis(InputSource::Script, "Horizontal", h);
    engine.input().SetAxis(InputSource::Script, "Vertical", v);
  }

  Rigidbody* body = nullptr;
};

TEST_F(TpsTest, WithoutStatesItMovesAtNineAndTurnsAtTenAndAnUnknownStateChangesNothing) {
  TPSController* tps = Robot({0, 0, 0});
  EXPECT_EQ(tps->activeStateID, "Normal");
  EXPECT_FLOAT_EQ(tps->currentState.moveSpeed, 9);
  EXPECT_FLOAT_EQ(tps->currentState.turnSpeed, 10);
  tps->ChangeState("Aiming");  // no such state: the speeds stay
  Press("Fire2");
  EXPECT_TRUE(tps->aiming);
  EXPECT_EQ(tps->activeStateID, "Normal");
  EXPECT_FLOAT_EQ(tps->currentState.moveSpeed, 9);
}

TEST_F(TpsTest, TheAimToggleSwitchesTheHubTheCrossHairTheCameraAndTheSpeeds) {
  TPSController* tps = Robot({0, 0, 0}, {{"Normal", 3, 5, 0}, {"Aiming", 1.5f, 8, 0}});
  EXPECT_FLOAT_EQ(tps->currentState.moveSpeed, 3);
  struct Step {
    bool aiming;
    const char* state;
    float speed;
  };
  for (const Step& step : {Step{true, "Aiming", 1.5f}, Step{false, "Normal", 3}}) {
    Press("Fire2");
    EXPECT_EQ(hub->aiming, step.aiming);
    EXPECT_EQ(tps->aiming, step.aiming);
    EXPECT_EQ(crossHair->activeSelf(), step.aiming);
    EXPECT_EQ(rig->activeStateID, step.state);
    EXPECT_EQ(tps->activeStateID, step.state);
    EXPECT_FLOAT_EQ(tps->currentState.moveSpeed, step.speed);
  }
}

TEST_F(TpsTest, TheGroundRayDecidesDragTheExtraFallAndWhetherTheStickSteers) {
  struct Case {
    const char* name;
    float height;  // of the robot's origin above the floor's top
    bool grounded;
  };
  const Case cases[] = {
      {"standing on the floor: the ray just reaches it", 0, true},
      {"a hair above: the ray ends short of the floor", 0.05f, false},
      {"half a unit up", 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPSController* tps = Robot({0, c.height, 0});
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(0.0f));
    Axis(1, 0);
    Tick(2);  // the push of the first frame reaches the body in the next physics step
    EXPECT_EQ(tps->grounded, c.grounded);
    EXPECT_FLOAT_EQ(body->drag(), c.grounded ? 10 : 0);
    if (c.grounded) {
      EXPECT_GT(body->velocity().x, 0);  // the stick pushes along the camera's right
    } else {
      EXPECT_FLOAT_EQ(body->velocity().x, 0);  // the stick does nothing in the air
      EXPECT_NEAR(body->velocity().y, -0.6f, 1e-4f);  // two frames' extra fall, gravity off
    }
    Axis(0, 0);
    Destroy(tps->gameObject());
    Tick();
  }
}

TEST_F(TpsTest, ItMovesRelativeToTheCameraAndTurnsTowardItsMovement) {
  TPSController* tps = Robot({0, 0, 0});
  Animator* anim = tps->GetComponent<Animator>();
  Axis(1, 0);  // the camera looks along +z, so right is +x
  Seconds(0.3f);
  EXPECT_GT(tps->transform()->position().x, 0.5f);
  EXPECT_NEAR(tps->transform()->position().z, 0, 0.05f);
  EXPECT_GT(tps->transform()->eulerAngles().y, 80);  // turned toward +x (yaw 90)
  EXPECT_GT(anim->GetFloat("forward"), 0.7f);  // damped toward 1
  EXPECT_EQ(tps->playerState, TPSController::State::moving);

  Axis(0, 0);
  Tick();
  EXPECT_EQ(tps->playerState, TPSController::State::idle);
  const float yaw = tps->transform()->eulerAngles().y;
  Seconds(0.25f);
  EXPECT_TRUE(tps->grounded);
  EXPECT_NEAR(tps->transform()->eulerAngles().y, yaw, 0.01f);  // no input: no turning
  EXPECT_LT(anim->GetFloat("forward"), 0.5f);                   // damped toward 0
}

TEST_F(TpsTest, ItsDeathLosesTheLevelAndItsReviveBringsItBackWithFullHealth) {
  TPSController* tps = Robot({0, 0, 0});
  Animator* anim = tps->GetComponent<Animator>();
  health->TakeDamage(500);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  Tick();
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Death"));

  tps->Revive();
  Tick();
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Locomotion"));
  EXPECT_FALSE(health->isDead);
  EXPECT_FLOAT_EQ(health->CurrentHealth(), 100);
}

}  // namespace
}  // namespace hub_test

// The player's forms in the shipped gameplay scene, level 1 (no countdown): the bike at the start
// with the vehicle camera, the transform button turning it into the shooter robot with the
// player's camera, the mouse turning that camera only while the robot is out, and a death in
// either form losing the level while the revive brings that form back to life.

#include <gtest/gtest.h>

#include "camera/camera_manager.h"
#include "core/game_manager.h"
#include "integration/gameplay_scene.h"
#include "player/character.h"
#include "player/hook.h"
#include "player/health.h"
#include "player/health_interfaces.h"
#include "player/set_cam_script.h"
#include "shooter/input_hadler.h"
#include "shooter/states_manager.h"

namespace {


class PlayerForms : public GamePlayScene {
 protected:
  /// Level 1 under way: the intro over, the opening instruction closed, the cool-down run out.
  void Play() {
    PlayLevel(1);
    hub = Character::Instance();
    ASSERT_TRUE(hub);
    rig = Get<CameraManager>("/CameraRig");
    ASSERT_TRUE(rig);
  }
  void BecomeTheRobot() {
    Click("/HUD/BikeControls/TransformButton");
    Seconds(1.6f);
    ASSERT_TRUE(Active("/Player/Robot"));
  }
  /// Degrees the rig turns about y in `seconds` with "Mouse X" held at `x`.
  float YawTurnedBy(float x, float seconds) {
    const float before = rig->transform()->eulerAngles().y;
    engine_->input().SetAxis(InputSource::Script, "Mouse X", x);
    Seconds(seconds);
    engine_->input().SetAxis(InputSource::Script, "Mouse X", 0);
    return rig->transform()->eulerAngles().y - before;
  }
  void KillThePlayer() {
    hub->myHealth->TakeDamage(hub->myHealth->CurrentHealth());
    Seconds(2.1f);
    ASSERT_EQ(level->levelState, LevelState::Lost);
  }
  void Revive() {
    Click("/Dialogs/LevelFailed/ReviveButton");
    Seconds(1.1f);
    ASSERT_EQ(level->levelState, LevelState::Playing);
  }

  Character* hub = nullptr;
  CameraManager* rig = nullptr;
};

TEST_F(PlayerForms, TheBikeStartsAndTheTransformButtonBringsOutTheRobotWithThePlayersCamera) {
  Play();
  EXPECT_TRUE(Active("/Player/Bike"));
  EXPECT_FALSE(Active("/Player/Robot"));
  EXPECT_TRUE(Active("/HUD/BikeControls"));
  EXPECT_EQ(rig->activeStateID, "Truck");
  ASSERT_TRUE(rig->target);  // the bike's own camera anchor
  EXPECT_TRUE(rig->target->GetComponent<SetCamScript>());
  EXPECT_TRUE(rig->target->IsChildOf(*At("/Player/Bike")->transform()));

  Click("/HUD/BikeControls/TransformButton");
  // The clip plays where the bike was, the camera on the model's anchor at road level (so the
  // whole model shows); the robot already counts as the form.
  EXPECT_TRUE(Active("/Player/CarTransformation"));
  EXPECT_FALSE(Active("/Player/Bike"));
  EXPECT_FALSE(Active("/HUD/BikeControls"));
  EXPECT_EQ(rig->target.get(), At("/Player/CarTransformation/CameraAnchor")->transform());
  EXPECT_NEAR(rig->target->position().y, At("/Player/CarTransformation")->transform()->position().y - 1.6f, 1e-4f);
  EXPECT_EQ(hub->currentController.get(), At("/Player/Robot"));
  EXPECT_EQ(hub->activeControllerIndex, 1);

  Seconds(1.6f);
  EXPECT_FALSE(Active("/Player/CarTransformation"));
  EXPECT_TRUE(Active("/Player/Robot"));
  EXPECT_TRUE(Active("/HUD/RobotControls"));
  EXPECT_EQ(rig->activeStateID, "Normal");
  EXPECT_TRUE(rig->isController);
  EXPECT_FALSE(rig->isSmoothFollow);
  EXPECT_EQ(rig->target.get(), At("/Player/Robot/CameraAnchor")->transform());
  ASSERT_TRUE(Get<MTP::StatesManager>("/Player/Robot")->initialised());
}

TEST_F(PlayerForms, TheMouseTurnsTheCameraWhileTheRobotIsOutAndNotOnTheBike) {
  Play();
  EXPECT_NEAR(YawTurnedBy(5, 0.5f), 0, 0.01f);  // the vehicle camera chases the bike's heading
  BecomeTheRobot();
  EXPECT_GT(YawTurnedBy(5, 0.5f), 5);
  EXPECT_GT(rig->lookAngle, 5);
}

TEST_F(PlayerForms, ADeathOnTheBikeLosesTheLevelAndTheReviveLeavesItAlive) {
  Play();
  // The bike form's tow hook answers its death.
  ASSERT_NE(Get<Hook>("/Player/Bike"), nullptr);
  KillThePlayer();
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_TRUE(hub->myHealth->isDead);
  ASSERT_TRUE(hub->canTransform);
  hub->ChangeToCarTransfomer(1);
  EXPECT_TRUE(Active("/Player/Bike"));  // no transformation while dead
  EXPECT_FALSE(Active("/Player/CarTransformation"));

  Revive();
  EXPECT_FALSE(hub->myHealth->isDead);
  EXPECT_FLOAT_EQ(hub->myHealth->CurrentHealth(), hub->myHealth->StartingHealth());
  EXPECT_TRUE(Active("/Player/Bike"));
  Seconds(3.1f);
  Click("/HUD/BikeControls/TransformButton");
  Seconds(1.6f);
  EXPECT_TRUE(Active("/Player/Robot"));  // alive again, it transforms
}

TEST_F(PlayerForms, ADeathAsTheRobotLosesTheLevelAndTheReviveGivesItBackTheControls) {
  Play();
  BecomeTheRobot();
  auto* shooter = Get<MTP::InputHadler>("/Player/Robot");
  KillThePlayer();
  EXPECT_TRUE(shooter->isdeath);
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");

  Revive();
  EXPECT_FALSE(shooter->isdeath);
  EXPECT_FALSE(shooter->states->states.isDead);
  EXPECT_FALSE(hub->myHealth->isDead);
  EXPECT_FLOAT_EQ(hub->myHealth->CurrentHealth(), 100);
  // The controls reach the robot again: the aim button aims, and the camera follows.
  engine_->input().SetButton(InputSource::Script, "Fire2", true);
  Seconds(0.04f);
  engine_->input().SetButton(InputSource::Script, "Fire2", false);
  Seconds(0.04f);
  EXPECT_TRUE(shooter->states->states.isAiming);
  EXPECT_EQ(rig->activeStateID, "Aiming");
  EXPECT_TRUE(Active("/HUD/FireButton"));
  // Its gun is back in its hand.
  const auto& gun = shooter->states->weaponManager.curWeapon;
  ASSERT_TRUE(gun && gun->modelInstance);
  EXPECT_TRUE(gun->modelInstance->transform()->IsChildOf(*At("/Player/Robot")->transform()));
}

}  // namespace
